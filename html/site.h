// The frameset, the overview and the unit page.
#ifndef KAVRIN2A_HTML_SITE_H_
#define KAVRIN2A_HTML_SITE_H_

#include "model/document.h"
#include "runtime/failure.h"

struct PAGEWRITER;  // html/blocks.h

// Each stages its page with W; a page that cannot be staged is the failed operation given back.
// "index.htm": the frameset of the overview and the content frame.
FAILURE WRITEINDEX(const DOCUMENT& D, PAGEWRITER& W);
// "all.htm": the unit's name and a link to every content page.
FAILURE WRITEOVERVIEW(const DOCUMENT& D, PAGEWRITER& W);
// "unit.htm": the unit name, the used units and the unit history.
FAILURE WRITEUNITPAGE(const DOCUMENT& D, PAGEWRITER& W);

#endif  // KAVRIN2A_HTML_SITE_H_
