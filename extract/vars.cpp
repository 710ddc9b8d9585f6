// Global variables: each "{V" block with the declaration that follows it.

#include "driver/documentation.h"

bool DOCUMENTATION::GETGLOBALVARS() { return false; }
