#pragma once

#include <cerrno>

// The error numbers the failure codes are told apart by. A C library without the three that
// only some systems have (the Windows one) gets Linux's numbers for them, which none of its
// calls returns, so that the platform can still report a missing medium or a quota.
#ifndef EDQUOT
#define EDQUOT 122
#endif
#ifndef ENOMEDIUM
#define ENOMEDIUM 123
#endif
#ifndef EMEDIUMTYPE
#define EMEDIUMTYPE 124
#endif
// A device's write fault, which no C library has a number for: one past every system's own,
// which none of their calls returns.
inline constexpr int kDeviceFaultError = 1000;
