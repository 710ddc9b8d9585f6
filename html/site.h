// The frameset, the overview and the unit page.
#ifndef KAVRIN2A_HTML_SITE_H_
#define KAVRIN2A_HTML_SITE_H_

#include "model/document.h"

struct PAGEWRITER;  // html/blocks.h

// Each writes its page with W.
// "index.htm": the frameset of the overview and the content frame.
void WRITEINDEX(const DOCUMENT& D, PAGEWRITER& W);
// "all.htm": the unit's name and a link to every content page.
void WRITEOVERVIEW(const DOCUMENT& D, PAGEWRITER& W);
// "unit.htm": the unit name, the used units and the unit history.
void WRITEUNITPAGE(const DOCUMENT& D, PAGEWRITER& W);

#endif  // KAVRIN2A_HTML_SITE_H_
