#pragma once

#include <string>

// The processor model, the number of cores and the kernel, on one line.
std::string machineDescription();
