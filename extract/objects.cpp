// Object types: one pass over the interface for the object headers and their members.

#include "driver/documentation.h"

bool DOCUMENTATION::GETOBJECTS() { return false; }
