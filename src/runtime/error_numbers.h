#pragma once

#include <cerrno>

// The error numbers the failure codes are told apart by. A C library without the three that
// only some systems have (the Windows one) gets stand-ins for them, past every system's own
// numbers (which none of its calls returns, nor its strerror names), so that the platform can
// still report a missing medium or a quota.
inline constexpr int kFirstStandInError = 1000;
// A device's write fault, which no C library has a number for.
inline constexpr int kDeviceFaultError = kFirstStandInError;
#ifndef EDQUOT
#define EDQUOT 1001
#endif
#ifndef ENOMEDIUM
#define ENOMEDIUM 1002
#endif
#ifndef EMEDIUMTYPE
#define EMEDIUMTYPE 1003
#endif
