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

FAILURE CREATEHTML(const DOCUMENT& D, STAGER& STAGE) {
  // Every page name is checked before the first page is composed, by one listing of the folder
  // where it tells enough.
  const std::vector<std::string> PAGES = PAGESOF(D);
  STAGE.LISTFORCHECKS(PAGES.size());
  // An object page never takes the place of a fixed page: such a name is refused as invalid.
  const std::size_t OBJECTPAGES = PAGES.size() - D.DOC.UOBJECTS;
  for (std::size_t I = 0; I < PAGES.size(); ++I) {
    if (I >= OBJECTPAGES && FIXEDPAGE(PAGES[I])) return FILEFAILURE("create", PAGES[I], EINVAL);
    if (auto F = CHECKPAGENAME(STAGE, PAGES[I]); F) return F;
  }
  PAGEWRITER W(STAGE);
  // The bar is the same on every content page but for the page's own entry.
  PREPARENAVBAR(D, W);
  if (auto F = WRITEINDEX(D, W); F) return F;
  if (auto F = WRITEOVERVIEW(D, W); F) return F;
  if (auto F = WRITEUNITPAGE(D, W); F) return F;
  if (HASCONSTS(D))
    if (auto F = WRITECONSTSPAGE(D, W); F) return F;
  if (HASTYPES(D))
    if (auto F = WRITETYPESPAGE(D, W); F) return F;
  if (HASVARS(D))
    if (auto F = WRITEVARSPAGE(D, W); F) return F;
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I)
    if (auto F = WRITEOBJECTPAGE(D, W, I); F) return F;
  return FAILURE{};
}

