// The constants, types and variables pages: each declaration with its description lines.
#ifndef KAVRIN2A_HTML_PAGES_H_
#define KAVRIN2A_HTML_PAGES_H_

#include "model/document.h"
#include "runtime/failure.h"

struct PAGEWRITER;  // html/blocks.h

// Each stages its page with W; a page that cannot be staged is the failed operation given back.
FAILURE WRITECONSTSPAGE(const DOCUMENT& D, PAGEWRITER& W);  // "consts.htm"
FAILURE WRITETYPESPAGE(const DOCUMENT& D, PAGEWRITER& W);   // "types.htm": normal, record types
FAILURE WRITEVARSPAGE(const DOCUMENT& D, PAGEWRITER& W);    // "vars.htm"

#endif  // KAVRIN2A_HTML_PAGES_H_
