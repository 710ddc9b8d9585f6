// The pages of a run in their order: names checked first, then each page composed and staged,
// then all put in place.

#include "html/createhtml.h"

#include <string>

#include "html/blocks.h"
#include "html/objectpages.h"
#include "html/pages.h"
#include "html/site.h"
#include "runtime/replace.h"

void CREATEHTML(const DOCUMENT& D) {
  // Every page name is checked before the first page is composed, by one listing of the folder
  // where it tells enough.
  LISTFORCHECKS(3u + HASCONSTS(D) + HASTYPES(D) + HASVARS(D) + D.DOC.UOBJECTS);
  CHECKPAGENAME("index.htm");
  CHECKPAGENAME("all.htm");
  CHECKPAGENAME("unit.htm");
  if (HASCONSTS(D)) CHECKPAGENAME("consts.htm");
  if (HASTYPES(D)) CHECKPAGENAME("types.htm");
  if (HASVARS(D)) CHECKPAGENAME("vars.htm");
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I)
    CHECKPAGENAME(std::string(VIEW(D.DOC.UOBJECT[I].OBJECTNAME)) + ".htm");
  // The bar is the same on every content page but for the page's own entry.
  struct BARFORTHISRUN {
    explicit BARFORTHISRUN(const DOCUMENT& D) { PREPARENAVBAR(D); }
    ~BARFORTHISRUN() { FORGETNAVBAR(); }
  } BAR(D);
  WRITEINDEX(D);
  WRITEOVERVIEW(D);
  WRITEUNITPAGE(D);
  if (HASCONSTS(D)) WRITECONSTSPAGE(D);
  if (HASTYPES(D)) WRITETYPESPAGE(D);
  if (HASVARS(D)) WRITEVARSPAGE(D);
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) WRITEOBJECTPAGE(D, I);
  PUTPAGESINPLACE();
}

