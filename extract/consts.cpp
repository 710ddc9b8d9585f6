// Global constants: each "{S" block with the declaration that follows it.

#include "driver/documentation.h"

bool DOCUMENTATION::GETGLOBALCONSTS() { return false; }
