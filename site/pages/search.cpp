// The search code and its data, in parts.

#include "site/pages/search.h"

#include <map>
#include <set>

#include "site/pages/assets.h"
#include "site/pages/indexjson.h"
#include "site/pages/projectpages.h"

namespace {

// The kinds the parts name, in the order of their numbers, and each one's place within a group
// of results: types 0, constants and variables 1, members and routines 2.
constexpr const char* KINDS[] = {"constant",    "type",       "variable", "object type",
                                 "field",       "constructor", "destructor", "method",
                                 "procedure",   "function",   "operator", "property",
                                 "record",      "interface"};
constexpr int PLACES[] = {1, 0, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0};

// The number of the kind named KIND, or that of "method" for one the table does not know.
int KINDNUMBER(std::string_view KIND) {
  for (int I = 0; I < static_cast<int>(std::size(KINDS)); ++I)
    if (KIND == KINDS[I]) return I;
  return 7;
}

// Whether S is all UTF-8.
bool WHOLEUTF8(std::string_view S) {
  while (!S.empty()) {
    const std::size_t N = UTF8LENGTH(S);
    if (N == 0) return false;
    S.remove_prefix(N);
  }
  return true;
}

// The place of TEXT in the table of distinct texts, from 1, or 0 for an empty TEXT.
std::uint32_t PLACEIN(std::map<std::string, std::uint32_t>& PLACES,
                      std::vector<std::string>& TABLE, const std::string& TEXT) {
  if (TEXT.empty()) return 0;
  const auto [AT, NEW] = PLACES.emplace(TEXT, static_cast<std::uint32_t>(TABLE.size() + 1));
  if (NEW) TABLE.push_back(TEXT);
  return AT->second;
}

// The JSON strings of V joined by commas.
void TEXTS(PAGEOUT& S, const std::vector<std::string>& V) {
  for (std::size_t I = 0; I < V.size(); ++I) {
    if (I > 0) S += ',';
    S += JSONTEXT(V[I]);
  }
}

// Writes the part of the rows FROM..TO, the part numbered K.
void WRITEPART(const PROJECTDATA& P, std::size_t K, std::size_t FROM, std::size_t TO, PAGEOUT& S) {
  std::vector<std::string> OWNERNAMES, FRAMESETS;
  std::map<std::string, std::uint32_t> OWNERPLACE, FRAMESETPLACE;
  std::string OWNERS, UNITS, PAGES, ANCHORS, COMMENTS, KINDCHARS, DOCUMENTED;
  S += "KAVRIN2APART(" + std::to_string(K) + ", {\"names\": [";
  for (std::size_t I = FROM; I < TO; ++I) {
    const NAMEROW R = P.ROW(I);
    const std::string AT = std::to_string(I - FROM);
    const char* const COMMA = I > FROM ? "," : "";
    S += COMMA;
    S += JSONTEXT(R.NAME);
    OWNERS += COMMA + std::to_string(PLACEIN(OWNERPLACE, OWNERNAMES, std::string(R.OWNER)));
    UNITS += COMMA + std::to_string(R.UNIT);
    KINDCHARS += static_cast<char>('0' + KINDNUMBER(R.KIND));
    DOCUMENTED += R.DOCUMENTED ? '1' : '0';
    PAGES += COMMA + std::to_string(R.TAGPAGE ? PLACEIN(FRAMESETPLACE, FRAMESETS, R.TARGET) : 0);
    // An anchor that the name alone does not give: a number, or a name that is not all UTF-8.
    const std::size_t HASH = R.TARGET.find('#');
    if (!R.TAGPAGE && HASH != std::string::npos &&
        (R.TARGET.find('-', HASH) != std::string::npos || !WHOLEUTF8(R.OWNER) ||
         !WHOLEUTF8(R.NAME)))
      ANCHORS += (ANCHORS.empty() ? "" : ",") + AT + "," + JSONTEXT(R.TARGET.substr(HASH + 1));
    if (!R.COMMENT.empty())
      COMMENTS += (COMMENTS.empty() ? "" : ",") + AT + "," + JSONTEXT(R.COMMENT);
  }
  S += "],\n\"ownernames\": [";
  TEXTS(S, OWNERNAMES);
  S += "],\n\"owners\": [" + OWNERS + "],\n\"kinds\": \"" + KINDCHARS + "\",\n\"units\": [" +
       UNITS + "],\n\"documented\": \"" + DOCUMENTED + "\",\n\"framesets\": [";
  TEXTS(S, FRAMESETS);
  S += "],\n\"pages\": [" + PAGES + "],\n\"anchors\": [" + ANCHORS + "],\n\"comments\": [" +
       COMMENTS + "]});\n";
}

// Writes the include files the units read, each with the first unit in the site's order that
// reads it: a file that is also a unit's own source is that unit's.
void WRITEINCLUDES(const PROJECTDATA& P, PAGEOUT& S) {
  std::set<std::string_view> OWN;
  for (const UNITRESULT& R : P.RESULTS)
    if (!R.SOURCENAMES.empty()) OWN.insert(R.SOURCENAMES.front());
  std::set<std::string_view> DONE;
  S += "{";
  for (std::size_t I = 0; I < P.UNITS.size(); ++I) {
    const std::vector<std::string>& NAMES = P.RESULTS[I].SOURCENAMES;
    if (!P.UNITS[I].REFUSED.empty()) continue;
    for (std::size_t K = 1; K < NAMES.size(); ++K) {
      if (NAMES[K].empty() || OWN.count(NAMES[K]) > 0 || !DONE.insert(NAMES[K]).second) continue;
      S += DONE.size() > 1 ? ",\n" : "\n";
      S += JSONTEXT(NAMES[K]) + ": " + std::to_string(I);
    }
  }
  S += "}";
}

}  // namespace

std::vector<SEARCHPART> SEARCHPARTS(const PROJECTDATA& P) {
  std::vector<SEARCHPART> PARTS;
  for (const NAMESPAGE& G :
       SPLITNAMES(P.ROWS.size(), [&](std::size_t I) { return P.PARTS(I); }, SEARCHPARTROWS))
    PARTS.push_back({G.FROM, G.FROM + G.COUNT, G.INITIAL, G.PREFIXES,
                     "kavrin2a-search/" + G.FILE + ".js"});
  return PARTS;
}


void WRITEDATASCRIPT(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS, PAGEOUT& S) {
  S += "var KAVRIN2ADATA = {\"version\": 2,\n\"units\": [";
  for (std::size_t I = 0; I < P.UNITS.size(); ++I) {
    S += I > 0 ? ",\n" : "\n";
    const UNIT& U = P.UNITS[I];
    const std::string& NAME = P.RESULTS[I].UNITNAME;
    S += "{\"name\": " + JSONTEXT(NAME.empty() ? U.REL : NAME) + ", \"api\": " +
         (U.REFUSED.empty() ? JSONTEXT(LINKTARGET(APIPAGEOF(U.REL))) : std::string("null")) +
         "}";
  }
  S += "],\n\"kinds\": [";
  for (std::size_t I = 0; I < std::size(KINDS); ++I)
    S += std::string(I > 0 ? "," : "") + "\"" + KINDS[I] + "\"";
  S += "],\n\"places\": [";
  for (std::size_t I = 0; I < std::size(PLACES); ++I)
    S += (I > 0 ? "," : "") + std::to_string(PLACES[I]);
  S += "],\n\"parts\": [";
  for (std::size_t I = 0; I < PARTS.size(); ++I)
    S += std::string(I > 0 ? ",\n" : "\n") + "{\"initial\": " + JSONTEXT(PARTS[I].INITIAL) +
         ", \"prefixes\": " + JSONTEXT(PARTS[I].PREFIXES) +
         ", \"script\": " + JSONTEXT(PARTS[I].SCRIPT) +
         ", \"count\": " + std::to_string(PARTS[I].TO - PARTS[I].FROM) + "}";
  S += "],\n\"count\": " + std::to_string(P.ROWS.size()) + ",\n\"includes\": ";
  WRITEINCLUDES(P, S);
  S += "};\n";
}

void WRITESEARCHPART(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS, std::size_t K,
                     PAGEOUT& OUT) {
  WRITEPART(P, K, PARTS[K].FROM, PARTS[K].TO, OUT);
}

namespace {

// Whether the initial I may begin a longer one: empty, or a single byte outside ASCII.
bool OPENINITIAL(const std::string& I) {
  return I.empty() || (I.size() == 1 && static_cast<unsigned char>(I[0]) >= 0x80);
}

// Marks in AGAIN the names pages of P that TOUCHED's initials may change: their own, the pages
// next to them, and those next to where an initial's pages are gone.
void NAMESPAGESAGAIN(const PROJECTDATA& P, const std::map<std::string, long>& TOUCHED,
                     std::vector<bool>& AGAIN) {
  const std::vector<NAMESPAGE>& G = P.NAMESPAGES;
  const auto BETWEEN = [&](const std::string* LOW, const std::string* HIGH) {
    const auto AT = LOW == nullptr ? TOUCHED.begin() : TOUCHED.upper_bound(*LOW);
    return AT != TOUCHED.end() && (HIGH == nullptr || AT->first < *HIGH);
  };
  for (std::size_t K = 0; K < G.size(); ++K) {
    if (TOUCHED.count(G[K].INITIAL) == 0) continue;
    AGAIN[K] = true;
    if (K > 0) AGAIN[K - 1] = true;
    if (K + 1 < G.size()) AGAIN[K + 1] = true;
  }
  for (std::size_t K = 0; K <= G.size() && !G.empty(); ++K) {
    const std::string* LOW = K > 0 ? &G[K - 1].INITIAL : nullptr;
    const std::string* HIGH = K < G.size() ? &G[K].INITIAL : nullptr;
    if ((LOW != nullptr && HIGH != nullptr && *LOW == *HIGH) || !BETWEEN(LOW, HIGH)) continue;
    if (K > 0) AGAIN[K - 1] = true;
    if (K < G.size()) AGAIN[K] = true;
  }
}

// Marks in AGAIN, from FIRST on, the search parts that TOUCHED's initials may change: their own,
// and every part after one whose initial may now have another number of parts (TOUCHED gives
// each initial's rows now less those before).
void PARTSAGAIN(const std::vector<SEARCHPART>& PARTS, const std::map<std::string, long>& TOUCHED,
                std::size_t FIRST, std::vector<bool>& AGAIN) {
  std::map<std::string, std::pair<long, long>> NOW;  // each initial's parts and rows
  for (const SEARCHPART& T : PARTS) {
    auto& [COUNT, ROWS] = NOW[T.INITIAL];
    ++COUNT;
    ROWS += static_cast<long>(T.TO - T.FROM);
  }
  const std::string* SHIFT = nullptr;  // the first initial whose parts may be more or fewer
  for (const auto& [INITIAL, MORE] : TOUCHED) {
    const auto AT = NOW.find(INITIAL);
    const long COUNT = AT == NOW.end() ? 0 : AT->second.first;
    const long WAS = (AT == NOW.end() ? 0 : AT->second.second) - MORE;
    const long WASCOUNT = WAS <= 0 ? 0 : WAS <= static_cast<long>(SEARCHPARTROWS) ? 1 : -1;
    if (WASCOUNT != COUNT || COUNT > 1) {
      SHIFT = &INITIAL;
      break;
    }
  }
  for (std::size_t K = 0; K < PARTS.size(); ++K)
    if (TOUCHED.count(PARTS[K].INITIAL) > 0 || (SHIFT != nullptr && PARTS[K].INITIAL >= *SHIFT))
      AGAIN[FIRST + K] = true;
}

// The initials of the rows of the units CHANGED, before and now: in TOUCHED those whose rows are
// others, by name or kind, each with its rows now less those before; in SAME those whose rows are
// the same, whose pages and parts are split as they were.
void TOUCHEDINITIALS(const PROJECTDATA& P, const std::vector<CHANGEDRESULT>& CHANGED,
                     std::map<std::string, long>& TOUCHED, std::set<std::string>& SAME) {
  std::map<std::string, std::vector<std::string>> WAS, IS;
  for (const CHANGEDRESULT& C : CHANGED)
    for (const auto& [TO, R] : {std::pair{&WAS, C.WAS}, std::pair{&IS, &P.RESULTS[C.UNIT]}})
      for (auto& [INITIAL, KEYS] : ROWKEYS(P.UNITS[C.UNIT], *R)) {
        std::vector<std::string>& ALL = (*TO)[INITIAL];
        ALL.insert(ALL.end(), KEYS.begin(), KEYS.end());
      }
  std::set<std::string> INITIALS;
  for (auto* M : {&WAS, &IS})
    for (auto& [INITIAL, KEYS] : *M) {
      std::sort(KEYS.begin(), KEYS.end());
      INITIALS.insert(INITIAL);
    }
  for (const std::string& INITIAL : INITIALS) {
    const std::vector<std::string>& BEFORE = WAS[INITIAL];
    const std::vector<std::string>& NOW = IS[INITIAL];
    if (BEFORE == NOW)
      SAME.insert(INITIAL);
    else
      TOUCHED[INITIAL] = static_cast<long>(NOW.size()) - static_cast<long>(BEFORE.size());
  }
}

// Marks in AGAIN the names pages, and from FIRST on the search parts, of the initials SAME that
// hold a row of a unit that CHANGED marks.
void ROWSAGAIN(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
               const std::set<std::string>& SAME, const std::vector<bool>& CHANGED,
               std::size_t FIRST, std::vector<bool>& AGAIN) {
  for (std::size_t K = 0; K < P.NAMESPAGES.size(); ++K) {
    const NAMESPAGE& G = P.NAMESPAGES[K];
    if (SAME.count(G.INITIAL) == 0) continue;
    for (std::size_t I = G.FROM; I < G.FROM + G.COUNT && !AGAIN[K]; ++I)
      AGAIN[K] = CHANGED[P.ROWS[P.LISTED[I]].UNIT];
  }
  for (std::size_t K = 0; K < PARTS.size(); ++K) {
    if (SAME.count(PARTS[K].INITIAL) == 0) continue;
    for (std::size_t I = PARTS[K].FROM; I < PARTS[K].TO && !AGAIN[FIRST + K]; ++I)
      AGAIN[FIRST + K] = CHANGED[P.ROWS[I].UNIT];
  }
}

}  // namespace

std::vector<bool> FILESAGAIN(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                             const std::vector<CHANGEDRESULT>& CHANGED) {
  std::vector<std::size_t> COVERAGE(P.UNITS.size(), std::string::npos);
  std::size_t COUNT = P.NAMESPAGES.size();
  for (std::size_t I = 0; I < P.UNITS.size(); ++I)
    if (!COVERAGEPAGEOF(P.UNITS[I]).empty()) COVERAGE[I] = COUNT++;
  std::map<std::string, long> TOUCHED;
  std::set<std::string> SAME;
  TOUCHEDINITIALS(P, CHANGED, TOUCHED, SAME);
  bool OPEN = false;
  for (const auto& [INITIAL, MORE] : TOUCHED) OPEN = OPEN || OPENINITIAL(INITIAL);
  for (const std::string& INITIAL : SAME) OPEN = OPEN || OPENINITIAL(INITIAL);
  for (const NAMESPAGE& G : P.NAMESPAGES) OPEN = OPEN || OPENINITIAL(G.INITIAL);
  for (const SEARCHPART& T : PARTS) OPEN = OPEN || OPENINITIAL(T.INITIAL);
  std::vector<bool> AGAIN(COUNT + PARTS.size(), OPEN);
  if (OPEN) return AGAIN;
  NAMESPAGESAGAIN(P, TOUCHED, AGAIN);
  std::vector<bool> MARKED(P.UNITS.size(), false);
  for (const CHANGEDRESULT& C : CHANGED) {
    MARKED[C.UNIT] = true;
    if (COVERAGE[C.UNIT] != std::string::npos) AGAIN[COVERAGE[C.UNIT]] = true;
  }
  PARTSAGAIN(PARTS, TOUCHED, COUNT, AGAIN);
  ROWSAGAIN(P, PARTS, SAME, MARKED, COUNT, AGAIN);
  return AGAIN;
}

std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  const PROJECTDATA P = MAKEPROJECT(UNITS, RESULTS);
  return GATHERED([&](PAGEOUT& OUT) { WRITEDATASCRIPT(P, SEARCHPARTS(P), OUT); });
}
