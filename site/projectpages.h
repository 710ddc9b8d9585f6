// The project pages of the site: the units, every documented name, and the object types by
// ancestor. They declare UTF-8: every text is shown with each byte that is not part of UTF-8,
// and each control character, as U+FFFD, and escaped for HTML; links percent-encode every byte
// of a path but letters, digits, "-", ".", "_", "~" and "/".
#ifndef KAVRIN2A_SITE_PROJECTPAGES_H_
#define KAVRIN2A_SITE_PROJECTPAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/site.h"

// The colours of the settings that the project pages take.
struct PAGECOLOURS {
  std::string MAINBACK;   // the page
  std::string BARBACK;    // the navigation bar
  std::string BARSELECT;  // the bar's entry of the page itself
};

// The colours that the settings file of the bytes SETTINGS gives, as a unit's run reads them from
// that file: empty where it sets none.
PAGECOLOURS COLOURSOF(std::string_view SETTINGS);

// The three pages for UNITS and their RESULTS (at the same places), as bytes.
// The hierarchy lists each root with the types below it depth first, in unit order. Its lists
// nest at most 200 levels, the roots standing at the first: a type at the 200th level is
// shown without its children, and once its root's item is closed a root-level item
// "(continued from NAME)", NAME that type's name as page text, holds them, nesting again up to
// the 200th level. The items that go on from a root follow it, before the next root, in the
// order in which their types are shown, those that go on from them included. Types whose
// ancestors go round in a cycle that no root reaches are shown after the roots, each cycle from
// the type where the climb from its first type in unit order comes round, and cut where it
// comes round to that type again.
struct PROJECTPAGES {
  std::string INDEX;      // "index.htm": one row per unit
  std::string NAMES;      // "names.htm": every documented name, sorted case-blind
  std::string HIERARCHY;  // "hierarchy.htm": the object types as a tree by ancestor
};
PROJECTPAGES MAKEPROJECTPAGES(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C);

#endif  // KAVRIN2A_SITE_PROJECTPAGES_H_
