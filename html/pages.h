// The constants, types and variables pages: each declaration with its description lines.
#ifndef KAVRIN2A_HTML_PAGES_H_
#define KAVRIN2A_HTML_PAGES_H_

#include "model/document.h"

void WRITECONSTSPAGE(const DOCUMENT& D);  // "consts.htm"
void WRITETYPESPAGE(const DOCUMENT& D);   // "types.htm": normal types, then record types
void WRITEVARSPAGE(const DOCUMENT& D);    // "vars.htm"

#endif  // KAVRIN2A_HTML_PAGES_H_
