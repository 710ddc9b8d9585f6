// The constants, types and variables pages: each declaration with its description lines.
#ifndef KAVRIN2A_HTML_PAGES_H_
#define KAVRIN2A_HTML_PAGES_H_

#include "model/document.h"

struct PAGEWRITER;  // html/blocks.h

// Each writes its page with W.
void WRITECONSTSPAGE(const DOCUMENT& D, PAGEWRITER& W);  // "consts.htm"
void WRITETYPESPAGE(const DOCUMENT& D, PAGEWRITER& W);   // "types.htm": normal, then record types
void WRITEVARSPAGE(const DOCUMENT& D, PAGEWRITER& W);    // "vars.htm"

#endif  // KAVRIN2A_HTML_PAGES_H_
