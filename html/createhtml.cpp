// The pages of a run in their order: names checked first, then each page composed and staged,
// then all put in place.

#include "html/createhtml.h"

#include <string>

#include "html/blocks.h"
#include "html/objectpages.h"
#include "html/pages.h"
#include "html/site.h"
#include "runtime/replace.h"

void CREATEHTML(const DOCUMENT& D, STAGER& STAGE) {
  // Every page name is checked before the first page is composed, by one listing of the folder
  // where it tells enough.
  STAGE.LISTFORCHECKS(3u + HASCONSTS(D) + HASTYPES(D) + HASVARS(D) + D.DOC.UOBJECTS);
  CHECKPAGENAME(STAGE, "index.htm");
  CHECKPAGENAME(STAGE, "all.htm");
  CHECKPAGENAME(STAGE, "unit.htm");
  if (HASCONSTS(D)) CHECKPAGENAME(STAGE, "consts.htm");
  if (HASTYPES(D)) CHECKPAGENAME(STAGE, "types.htm");
  if (HASVARS(D)) CHECKPAGENAME(STAGE, "vars.htm");
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I)
    CHECKPAGENAME(STAGE, std::string(VIEW(D.DOC.UOBJECT[I].OBJECTNAME)) + ".htm");
  PAGEWRITER W(STAGE);
  // The bar is the same on every content page but for the page's own entry.
  PREPARENAVBAR(D, W);
  WRITEINDEX(D, W);
  WRITEOVERVIEW(D, W);
  WRITEUNITPAGE(D, W);
  if (HASCONSTS(D)) WRITECONSTSPAGE(D, W);
  if (HASTYPES(D)) WRITETYPESPAGE(D, W);
  if (HASVARS(D)) WRITEVARSPAGE(D, W);
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) WRITEOBJECTPAGE(D, W, I);
  PUTPAGESINPLACE(STAGE);
}

