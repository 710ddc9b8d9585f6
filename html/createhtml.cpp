// The pages of a run in their order: names checked first, then each page composed and staged,
// then all put in place.

#include "html/createhtml.h"

#include <string>

#include "html/blocks.h"
#include "html/objectpages.h"
#include "html/pages.h"
#include "html/site.h"
#include "runtime/replace.h"

std::vector<std::string> PAGESOF(const DOCUMENT& D) {
  std::vector<std::string> PAGES = {"index.htm", "all.htm", "unit.htm"};
  if (HASCONSTS(D)) PAGES.emplace_back("consts.htm");
  if (HASTYPES(D)) PAGES.emplace_back("types.htm");
  if (HASVARS(D)) PAGES.emplace_back("vars.htm");
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I)
    PAGES.push_back(std::string(VIEW(D.DOC.UOBJECT[I].OBJECTNAME)) + ".htm");
  return PAGES;
}

void CREATEHTML(const DOCUMENT& D, STAGER& STAGE) {
  // Every page name is checked before the first page is composed, by one listing of the folder
  // where it tells enough.
  const std::vector<std::string> PAGES = PAGESOF(D);
  STAGE.LISTFORCHECKS(PAGES.size());
  for (const std::string& PAGE : PAGES) CHECKPAGENAME(STAGE, PAGE);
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

