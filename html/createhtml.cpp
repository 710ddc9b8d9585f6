// The pages of a run in their order: names checked first, then each page composed and staged,
// then all put in place.

#include "html/createhtml.h"

#include <string>

#include "html/blocks.h"
#include "html/objectpages.h"
#include "html/pages.h"
#include "html/site.h"
#include "runtime/replace.h"

void CREATEHTML(const DOCUMENT& D, std::span<char> COMPOSEROOM, std::span<char> COMPAREROOM) {
  // The bar takes the last quarter of the room for composing, the pages the rest; both are given
  // back however the writing ends.
  const std::size_t BARROOM = COMPOSEROOM.size() / 4;
  struct LENT {
    LENT(std::span<char> PAGES, std::span<char> OLD) {
      LENDPAGEROOM(PAGES);
      LENDCOMPAREROOM(OLD);
    }
    ~LENT() {
      LENDPAGEROOM({});
      LENDCOMPAREROOM({});
    }
  } ROOMS(COMPOSEROOM.first(COMPOSEROOM.size() - BARROOM), COMPAREROOM);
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
    BARFORTHISRUN(const DOCUMENT& D, std::span<char> ROOM) { PREPARENAVBAR(D, ROOM); }
    ~BARFORTHISRUN() { FORGETNAVBAR(); }
  } BAR(D, COMPOSEROOM.last(BARROOM));
  WRITEINDEX(D);
  WRITEOVERVIEW(D);
  WRITEUNITPAGE(D);
  if (HASCONSTS(D)) WRITECONSTSPAGE(D);
  if (HASTYPES(D)) WRITETYPESPAGE(D);
  if (HASVARS(D)) WRITEVARSPAGE(D);
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) WRITEOBJECTPAGE(D, I);
  PUTPAGESINPLACE();
}

