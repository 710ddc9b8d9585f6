// The search code and its data.

#include "site/search.h"

#include <map>

#include "site/assets.h"
#include "site/indexjson.h"
#include "site/projectpages.h"

namespace {

// The numbers of V joined by commas.
template <typename T>
void NUMBERS(PAGEOUT& S, const std::vector<T>& V) {
  for (std::size_t I = 0; I < V.size(); ++I) {
    if (I > 0) S += ',';
    S += std::to_string(V[I]);
  }
}

// The JSON strings of V joined by commas.
void TEXTS(PAGEOUT& S, const std::vector<std::string>& V) {
  for (std::size_t I = 0; I < V.size(); ++I) {
    if (I > 0) S += ',';
    S += JSONTEXT(V[I]);
  }
}

// The place of TEXT in the table of distinct texts, from 1, or 0 for an empty TEXT.
std::uint32_t PLACEIN(std::map<std::string, std::uint32_t>& PLACES,
                      std::vector<std::string>& TABLE, const std::string& TEXT) {
  if (TEXT.empty()) return 0;
  // The place is worked out from the table's size before the push, and emplace leaves a text
  // already known with its old place. With two texts in the table a new one gets place 3 and is
  // pushed at index 2, so map and table must grow together.
  const auto [AT, NEW] = PLACES.emplace(TEXT, static_cast<std::uint32_t>(TABLE.size() + 1));
  if (NEW) TABLE.push_back(TEXT);
  return AT->second;
}

}  // namespace

// Goes through the declarations once for each array, in the same order, so that one index means
// the same declaration in all of them. RESULTS must hold a result for each unit, at the unit's
// place.
void WRITEDATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                     PAGEOUT& S) {
  // Does DO for every declaration of the project in unit and line order.
  const auto EACH = [&](auto&& DO) {
    for (std::size_t I = 0; I < UNITS.size(); ++I)
      for (const SITEDECLARATION& D : RESULTS[I].DECLARATIONS) DO(I, RESULTS[I], D);
  };
  S += "var KAVRIN2ADATA = {\"version\": 1,\n\"units\": [";
  std::vector<std::size_t> FIRST(UNITS.size());
  std::size_t COUNT = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    // A running sum: units with 3, 0 and 2 declarations get "first" 0, 3 and 3.
    FIRST[I] = COUNT;
    COUNT += RESULTS[I].DECLARATIONS.size();
    S += I > 0 ? ",\n" : "\n";
    S += UNITFIELDSJSON(UNITS[I], RESULTS[I]) + ", \"first\": " + std::to_string(FIRST[I]) +
         ", \"count\": " + std::to_string(RESULTS[I].DECLARATIONS.size()) + "}";
  }
  S += "],\n\"kinds\": \"";
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    // No comma parts the digits, so a kind must stay below 10 to keep one character for each
    // declaration.
    S += static_cast<char>('0' + D.KIND);
  });
  // The names, and the places of the owners and pages in their tables, which follow them.
  S += "\",\n\"names\": [";
  std::vector<std::string> OWNERNAMES, PAGENAMES, FRAMESETS;
  std::vector<std::uint32_t> OWNERS, PAGES;
  OWNERS.reserve(COUNT);
  PAGES.reserve(COUNT);
  std::map<std::string, std::uint32_t> OWNERPLACE, PAGEPLACE;
  EACH([&](std::size_t I, const UNITRESULT& R, const SITEDECLARATION& D) {
    // OWNERS gets an entry for each declaration, 0 included, so it is empty only before the first
    // name.
    if (!OWNERS.empty()) S += ',';
    S += JSONTEXT(R.NAMEOF(D));
    OWNERS.push_back(PLACEIN(OWNERPLACE, OWNERNAMES, std::string(R.OWNEROF(D))));
    const std::string& REL = UNITS[I].REL;
    const std::string PAGE(R.PAGEOF(D));
    const std::size_t KNOWN = PAGENAMES.size();
    // The unit's folder goes in front so that pages of the same name in two units stay apart; no
    // page stays empty and gets 0.
    PAGES.push_back(PLACEIN(PAGEPLACE, PAGENAMES, PAGE.empty() ? "" : REL + "/" + PAGE));
    // The table has grown only when the page is new, which keeps FRAMESETS in step with PAGENAMES,
    // index by index.
    if (PAGENAMES.size() > KNOWN) FRAMESETS.push_back(LINKTARGET(FRAMEDLINK(REL, PAGE)));
  });
  S += "],\n\"ownernames\": [";
  TEXTS(S, OWNERNAMES);
  S += "],\n\"owners\": [";
  NUMBERS(S, OWNERS);
  S += "],\n\"lines\": [";
  bool LATER = false;
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    if (LATER) S += ',';
    LATER = true;
    S += std::to_string(D.LINE);
  });
  S += "],\n\"documented\": \"";
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    S += D.DOCUMENTED ? '1' : '0';
  });
  S += "\",\n\"pagenames\": [";
  TEXTS(S, PAGENAMES);
  S += "],\n\"pages\": [";
  NUMBERS(S, PAGES);
  S += "],\n\"framesets\": [";
  TEXTS(S, FRAMESETS);
  std::vector<std::size_t> RANK;
  for (const DECLREF& E : NAMESORDER(RESULTS)) {
    // Turns a place within a unit into one in the arrays: with FIRST 3, declaration 1 is at 4.
    const std::size_t AT = FIRST[E.UNIT] + E.DECL;
    if (PAGES[AT] != 0) RANK.push_back(AT);
  }
  S += "],\n\"rank\": [";
  NUMBERS(S, RANK);
  S += "]};\n";
}

std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  return GATHERED([&](PAGEOUT& OUT) { WRITEDATASCRIPT(UNITS, RESULTS, OUT); });
}
