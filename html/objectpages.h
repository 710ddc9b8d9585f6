// The page of one object type.
#ifndef KAVRIN2A_HTML_OBJECTPAGES_H_
#define KAVRIN2A_HTML_OBJECTPAGES_H_

#include "model/document.h"
#include "runtime/failure.h"

struct PAGEWRITER;  // html/blocks.h

// The page of object I (1 .. UOBJECTS), named after it: description, ancestor, fields and the
// routine blocks of its constructors, destructors and methods; staged with W, answering as
// CLOSEPAGE.
FAILURE WRITEOBJECTPAGE(const DOCUMENT& D, PAGEWRITER& W, int I);

#endif  // KAVRIN2A_HTML_OBJECTPAGES_H_
