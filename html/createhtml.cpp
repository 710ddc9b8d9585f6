// The pages of a run in their order: names checked first, then each page composed and staged,
// then all put in place.

#include "html/createhtml.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "html/blocks.h"
#include "html/objectpages.h"
#include "html/pages.h"
#include "html/site.h"
#include "runtime/process.h"
#include "runtime/replace.h"

namespace {

// Whether NAME is that of a page written under a fixed name, by this run or not.
bool FIXEDPAGE(std::string_view NAME) {
  if (NAME == "index.htm" || NAME == "all.htm") return true;
  for (const ENTRY& E : FIXEDENTRIES)
    if (NAME == E.TARGET) return true;
  return false;
}

}  // namespace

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
  // An object page never takes the place of a fixed page: such a name is refused as invalid.
  const std::size_t OBJECTPAGES = PAGES.size() - D.DOC.UOBJECTS;
  for (std::size_t I = 0; I < PAGES.size(); ++I) {
    if (I >= OBJECTPAGES && FIXEDPAGE(PAGES[I])) IOFAILURE("create", PAGES[I], EINVAL);
    CHECKPAGENAME(STAGE, PAGES[I]);
  }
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

