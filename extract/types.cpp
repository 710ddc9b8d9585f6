// Types: each "{T" block with the normal or record type declaration that follows it.

#include "driver/documentation.h"

bool DOCUMENTATION::GETTYPES() { return false; }
