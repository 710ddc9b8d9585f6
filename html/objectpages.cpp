// One page per object type.

#include "html/site.h"

void DOCUMENTATION::WRITEOBJECTPAGE(int) {}
