// The unit history: the "{U" block of the interface.

#include "driver/documentation.h"

bool DOCUMENTATION::GETUNITHISTORY() { return false; }
