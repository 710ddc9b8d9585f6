// The API page of a unit: its head, then its declarations by section, members under their
// owners.

#include "site/pages/apipage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "html/escape.h"
#include "pascal/lexer.h"
#include "runtime/ascii.h"
#include "site/pages/codepage.h"
#include "site/pages/projectpages.h"

namespace {

// The sections of the page in their order, with the anchors of their headings. None can be an
// entry's: a name holds no "-", and in an entry's anchor only "operator" and the name of a
// repeat are followed by one ("operator-add", "Max-2").
enum SECTION { CONSTANTS, TYPES, VARIABLES, OBJECTTYPES, RECORDS, ROUTINES, OTHERS, SECTIONS };
constexpr const char* SECTIONTITLES[SECTIONS] = {
    "Constants", "Types", "Variables", "Object types", "Records and interfaces", "Routines",
    "Other members"};
constexpr const char* SECTIONANCHORS[SECTIONS] = {
    "kavrin-constants", "kavrin-types",   "kavrin-variables", "kavrin-objecttypes",
    "kavrin-records",   "kavrin-routines", "kavrin-others"};

bool BLANK(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }

// Whether the text of a type, after the "=" that follows its name, begins with the words of a
// record, an interface or a helper.
bool RECORDHEAD(std::string_view TEXT) {
  const std::size_t EQUALS = TEXT.find('=');
  if (EQUALS == std::string_view::npos) return false;
  std::string_view REST = TEXT.substr(EQUALS + 1);
  const auto WORD = [&]() {
    while (!REST.empty() && BLANK(REST.front())) REST.remove_prefix(1);
    std::size_t N = 0;
    while (N < REST.size() && NAMEBYTE(REST[N])) ++N;
    const std::string W = SMALLLETTERS(REST.substr(0, N));
    REST.remove_prefix(N);
    return W;
  };
  const std::string FIRST = WORD();
  if (FIRST == "packed" || FIRST == "bitpacked") return WORD() == "record";
  if (FIRST == "interface" || FIRST == "dispinterface") return true;
  if (FIRST == "record" || FIRST == "type" || FIRST == "class")
    return WORD() == "helper" || FIRST == "record";
  return false;
}

// The section of an entry of the unit's own.
SECTION SECTIONOF(const APIHEAD& E, bool HASMEMBERS) {
  if (E.KIND == "constant") return CONSTANTS;
  if (E.KIND == "type") return HASMEMBERS || E.RECORD ? RECORDS : TYPES;
  if (E.KIND == "variable" || E.KIND == "field" || E.KIND == "property") return VARIABLES;
  if (E.KIND == "object type") return OBJECTTYPES;
  return ROUTINES;
}

std::string_view FIRSTNAMEOF(std::string_view OWNER) { return OWNER.substr(0, OWNER.find('.')); }

using HEADSOURCE = std::function<APIHEAD(std::size_t K)>;
using ENTRYSOURCE = std::function<APIENTRY(std::size_t K)>;

// Where the entries stand: those of each section, and the members of each entry, in source order,
// four bytes an entry.
struct PLACES {
  std::vector<std::uint32_t> IN[SECTIONS];
  std::vector<std::uint32_t> FIRST;  // entry I's members are MEMBERS[FIRST[I]] to [FIRST[I + 1]]
  std::vector<std::uint32_t> MEMBERS;
  std::span<const std::uint32_t> MEMBERSOF(std::size_t I) const {
    return std::span<const std::uint32_t>(MEMBERS).subspan(FIRST[I], FIRST[I + 1] - FIRST[I]);
  }
};

// Each entry of the unit's own with its members, and its section; the members that have no owner
// here stand in the last section.
PLACES PLACESOF(std::size_t N, const HEADSOURCE& HEADAT) {
  constexpr std::uint32_t NONE = UINT32_MAX;
  PLACES P;
  std::vector<std::uint32_t> OWNEROF(N, NONE);  // of a member that has its owner here
  std::vector<std::uint8_t> SECTIONIN(N, OTHERS);  // of the unit's own, as if without members
  std::map<std::string_view, std::uint32_t> LASTOWNER;
  P.FIRST.assign(N + 1, 0);
  for (std::uint32_t I = 0; I < N; ++I) {
    const APIHEAD E = HEADAT(I);
    if (E.OWNER.empty()) {
      LASTOWNER[E.NAME] = I;
      SECTIONIN[I] = static_cast<std::uint8_t>(SECTIONOF(E, false));
      continue;
    }
    const auto AT = LASTOWNER.find(FIRSTNAMEOF(E.OWNER));
    if (AT == LASTOWNER.end()) {
      P.IN[OTHERS].push_back(I);
    } else {
      OWNEROF[I] = AT->second;
      ++P.FIRST[AT->second + 1];
    }
  }
  for (std::size_t I = 0; I < N; ++I) P.FIRST[I + 1] += P.FIRST[I];
  P.MEMBERS.resize(P.FIRST[N]);
  std::vector<std::uint32_t> FILLED(P.FIRST.begin(), P.FIRST.end() - 1);
  for (std::uint32_t I = 0; I < N; ++I) {
    if (OWNEROF[I] != NONE) {
      P.MEMBERS[FILLED[OWNEROF[I]]++] = I;
    } else if (SECTIONIN[I] != OTHERS) {
      // A type with members is a record's.
      const bool RECORD = SECTIONIN[I] == TYPES && P.FIRST[I + 1] > P.FIRST[I];
      P.IN[RECORD ? std::uint8_t{RECORDS} : SECTIONIN[I]].push_back(I);
    }
  }
  return P;
}

// Whether an address starts at the front of S: "http://" or "https://".
std::size_t SCHEMEAT(std::string_view S) {
  if (S.starts_with("http://")) return 7;
  if (S.starts_with("https://")) return 8;
  return 0;
}

// The length of the address at the front of S, which begins with a scheme of SCHEME bytes; 0
// where nothing follows the scheme.
std::size_t ADDRESSLENGTH(std::string_view S, std::size_t SCHEME) {
  std::size_t N = SCHEME;
  while (N < S.size()) {
    const auto C = static_cast<unsigned char>(S[N]);
    if (C <= 0x20 || C == 0x7F || C == '<' || C == '>' || C == '"') break;
    ++N;
  }
  const std::string_view WHOLE = S.substr(0, N);
  std::ptrdiff_t OPENS = std::count(WHOLE.begin(), WHOLE.end(), '(');
  std::ptrdiff_t CLOSES = std::count(WHOLE.begin(), WHOLE.end(), ')');
  for (; N > SCHEME; --N) {
    const char LAST = S[N - 1];
    if (LAST == ')' && OPENS < CLOSES)
      --CLOSES;
    else if (std::string_view(".,;:!?'").find(LAST) == std::string_view::npos)
      return N;
  }
  return 0;
}

// One line of a comment as page text, tabs as blanks, its addresses linked.
void COMMENTLINE(PAGEOUT& OUT, std::string_view LINE) {
  std::string S(LINE);
  for (char& C : S)
    if (C == '\t') C = ' ';
  std::string_view REST = S;
  std::size_t FROM = 0, AT = 0;
  while ((AT = REST.find("http", AT)) != std::string_view::npos) {
    const std::size_t SCHEME = SCHEMEAT(REST.substr(AT));
    const bool STARTS = AT == 0 || !NAMEBYTE(REST[AT - 1]);
    const std::size_t N = SCHEME > 0 && STARTS ? ADDRESSLENGTH(REST.substr(AT), SCHEME) : 0;
    if (N == 0) {
      ++AT;
      continue;
    }
    const std::string_view ADDRESS = REST.substr(AT, N);
    OUT += PAGETEXT(REST.substr(FROM, AT - FROM));
    OUT += "<a href=" + ATTRIBUTEVALUE(PAGETEXT(ADDRESS)) + ">" + PAGETEXT(ADDRESS) + "</a>";
    FROM = AT += N;
  }
  OUT += PAGETEXT(REST.substr(FROM));
}

// A plain-text comment as paragraphs: a paragraph for each run of lines that are not blank, each
// ended by what follows it.
void COMMENTBLOCK(PAGEOUT& OUT, std::string_view TEXT) {
  bool OPEN = false;
  for (std::size_t AT = 0; AT <= TEXT.size();) {
    const std::size_t END = std::min(TEXT.find('\n', AT), TEXT.size());
    std::string_view LINE = TEXT.substr(AT, END - AT);
    AT = END + 1;
    if (!LINE.empty() && LINE.back() == '\r') LINE.remove_suffix(1);
    if (LINE.find_first_not_of(" \t") == std::string_view::npos) {
      if (OPEN) OUT += "\n";
      OPEN = false;
      continue;
    }
    OUT += OPEN ? "\n" : "<p>";
    OPEN = true;
    COMMENTLINE(OUT, LINE);
  }
  if (OPEN) OUT += "\n";
}

// The declaration text of E in its box, its resolved names linked.
void DECLARATIONBOX(PAGEOUT& OUT, const APIENTRY& E) {
  OUT += "<pre>";
  std::size_t AT = 0;
  for (const APILINK& L : E.LINKS) {
    if (L.FROM < AT || L.FROM >= L.TO || L.TO > E.TEXT.size()) continue;
    CODEINTO(OUT, std::string_view(E.TEXT).substr(AT, L.FROM - AT));
    OUT += "<a href=" + ATTRIBUTEVALUE(ENTRYTARGET(L.TARGET)) + ">";
    CODEINTO(OUT, std::string_view(E.TEXT).substr(L.FROM, L.TO - L.FROM));
    OUT += "</a>";
    AT = L.TO;
  }
  CODEINTO(OUT, std::string_view(E.TEXT).substr(AT));
  OUT += "</pre>\n";
}

// The line under an entry: its tag page, its line in the source and its include file, a
// paragraph ended by what follows it.
void WHEREOF(PAGEOUT& OUT, const APIENTRY& E) {
  std::string S;
  const auto ADD = [&](const std::string& PIECE) {
    S += S.empty() ? "" : " \xC2\xB7 ";
    S += PIECE;
  };
  if (!E.TAGPAGE.empty())
    ADD("<a href=" + ATTRIBUTEVALUE(LINKTARGET(E.TAGPAGE)) + ">documented</a>");
  const std::string LINE = E.LINE > 0 ? "line " + std::to_string(E.LINE) : "source";
  if (!E.SOURCE.empty())
    ADD("<a href=" + ATTRIBUTEVALUE(ENTRYTARGET(E.SOURCE)) + ">" + LINE + "</a>");
  else if (E.LINE > 0)
    ADD(LINE);
  if (!E.FILE.empty()) ADD("from " + PAGETEXT(E.FILE));
  if (!S.empty()) OUT += "<p>" + S + "\n";
}

// An entry as a heading of LEVEL, which holds its anchor, with its kind and LABEL, then its text,
// comment and where it is; its members, when it has any, follow in a box of their own.
void ENTRY(PAGEOUT& OUT, const APIENTRY& E, std::string_view LABEL, char LEVEL,
           std::span<const std::uint32_t> MEMBERS, const HEADSOURCE& HEADAT,
           const ENTRYSOURCE& ENTRYAT) {
  OUT += "<h";
  OUT += LEVEL;
  OUT += " id=" + ATTRIBUTEVALUE(PAGETEXT(E.ANCHOR)) + "><i>";
  OUT += PAGETEXT(E.VISIBILITY.empty() ? E.KIND : E.VISIBILITY + " " + E.KIND);
  OUT += "</i> " + PAGETEXT(LABEL) + "</h";
  OUT += LEVEL;
  OUT += ">\n";
  DECLARATIONBOX(OUT, E);
  if (!E.TAGDESCRIPTION.empty())
    OUT += "<div>" + E.TAGDESCRIPTION + "</div>\n";
  else if (!E.COMMENT.empty())
    COMMENTBLOCK(OUT, E.COMMENT);
  WHEREOF(OUT, E);
  if (!MEMBERS.empty()) {
    OUT += "<div class=kavrin-members>\n";
    for (const std::uint32_t K : MEMBERS) {
      // A member of a nested type is named from below its outermost owner.
      const APIHEAD HEAD = HEADAT(K);
      const std::size_t DOT = HEAD.OWNER.find('.');
      const std::string NAMED = DOT == std::string_view::npos
                                    ? std::string(HEAD.NAME)
                                    : std::string(HEAD.OWNER.substr(DOT + 1)) + "." +
                                          std::string(HEAD.NAME);
      ENTRY(OUT, ENTRYAT(K), NAMED, '4', {}, HEADAT, ENTRYAT);
    }
    OUT += "</div>\n";
  }
}

// The unit's name, the notice of a fatal end, its comment, source, used units and notes.
void UNITHEAD(PAGEOUT& OUT, const APIUNITPAGE& U) {
  OUT += "<h1>" + PAGETEXT(U.UNITNAME) + "</h1>\n";
  if (!U.FATAL.empty())
    OUT += "<p class=\"kavrin-fatal\"><strong>Note:</strong> the documentation of this unit "
           "ended on a fatal diagnostic: " + PAGETEXT(U.FATAL) + ". This page comes from the "
           "site's own reading of the source.</p>\n";
  if (!U.COMMENT.empty()) COMMENTBLOCK(OUT, U.COMMENT);
  OUT += "<p>Source: ";
  OUT += U.SOURCEPAGE.empty()
             ? PAGETEXT(U.PATH)
             : "<a href=\"" + LINKTARGET(U.SOURCEPAGE) + "\">" + PAGETEXT(U.PATH) + "</a>";
  OUT += "</p>\n";
  if (!U.USES.empty()) {
    OUT += "<p>Uses: ";
    for (std::size_t I = 0; I < U.USES.size(); ++I) {
      const APIUSE& USE = U.USES[I];
      if (I > 0) OUT += ", ";
      OUT += USE.TARGET.empty() ? PAGETEXT(USE.NAME)
                                : "<a href=\"" + LINKTARGET(USE.TARGET) + "\">" +
                                      PAGETEXT(USE.NAME) + "</a>";
    }
    OUT += "</p>\n";
  }
  if (!U.NOTES.empty()) {
    OUT += "<ul class=\"kavrin-notes\">\n";
    for (const std::string& NOTE : U.NOTES) OUT += "<li>" + PAGETEXT(NOTE) + "</li>\n";
    OUT += "</ul>\n";
  }
}

}  // namespace

bool RECORDTEXT(std::string_view TEXT) { return RECORDHEAD(TEXT); }

void WRITEAPIPAGE(const APIUNITPAGE& U, const PAGECOLOURS& C, PAGEOUT& OUT) {
  const auto HEADAT = [&](std::size_t K) {
    const APIENTRY& E = U.ENTRIES[K];
    return APIHEAD{E.KIND, E.NAME, E.OWNER, E.KIND == "type" && RECORDHEAD(E.TEXT)};
  };
  WRITEAPIPAGE(U, U.ENTRIES.size(), HEADAT, [&](std::size_t K) { return U.ENTRIES[K]; }, C, OUT);
}

void WRITEAPIPAGE(const APIUNITPAGE& U, std::size_t N, const HEADSOURCE& HEADAT,
                  const ENTRYSOURCE& ENTRYAT, const PAGECOLOURS&, PAGEOUT& OUT) {
  const PLACES AT = PLACESOF(N, HEADAT);
  CODEPAGEHEAD(OUT, U.ROOT, U.UNITNAME + " (API)");
  UNITHEAD(OUT, U);
  std::string CONTENTS;
  for (int S = 0; S < SECTIONS; ++S)
    if (!AT.IN[S].empty())
      CONTENTS += std::string("<li><a href=\"#") + SECTIONANCHORS[S] + "\">" + SECTIONTITLES[S] +
                  "</a></li>\n";
  if (!CONTENTS.empty())
    OUT += "<nav aria-label=\"contents\">\n<ul>\n" + CONTENTS + "</ul>\n</nav>\n";
  for (int S = 0; S < SECTIONS; ++S) {
    if (AT.IN[S].empty()) continue;
    OUT += std::string("<h2 id=\"") + SECTIONANCHORS[S] + "\">" + SECTIONTITLES[S] + "</h2>\n";
    for (const std::uint32_t I : AT.IN[S]) {
      const APIENTRY E = ENTRYAT(I);
      ENTRY(OUT, E, S == OTHERS ? E.OWNER + "." + E.NAME : E.NAME, '3', AT.MEMBERSOF(I), HEADAT,
            ENTRYAT);
    }
  }
  OUT += CODEPAGEFOOT;
}
