// The constants, types and variables pages.

#include "html/site.h"

void DOCUMENTATION::WRITECONSTSPAGE() {}
void DOCUMENTATION::WRITETYPESPAGE() {}
void DOCUMENTATION::WRITEVARSPAGE() {}
