// The units, names, hierarchy and coverage pages.

#include "site/pages/projectpages.h"

#include <algorithm>
#include <map>
#include <utility>
#include <string_view>

#include "config/settings.h"
#include "config/tini.h"
#include "pascal/reader.h"
#include "html/escape.h"
#include "model/records.h"
#include "runtime/ascii.h"
#include "site/pages/pageaddress.h"

std::size_t UTF8LENGTH(std::string_view S) {
  const auto B = [&](std::size_t I) { return static_cast<unsigned char>(S[I]); };
  const unsigned char C = B(0);
  std::size_t N = 0;
  unsigned char LOW = 0x80, HIGH = 0xBF;  // the range of the second byte
  if (C < 0x80) return 1;
  if (C >= 0xC2 && C <= 0xDF)
    N = 2;
  else if (C >= 0xE0 && C <= 0xEF)
    N = 3;
  else if (C >= 0xF0 && C <= 0xF4)
    N = 4;
  else
    return 0;
  if (C == 0xE0) LOW = 0xA0;
  if (C == 0xED) HIGH = 0x9F;
  if (C == 0xF0) LOW = 0x90;
  if (C == 0xF4) HIGH = 0x8F;
  if (S.size() < N || B(1) < LOW || B(1) > HIGH) return 0;
  for (std::size_t I = 2; I < N; ++I)
    if (B(I) < 0x80 || B(I) > 0xBF) return 0;
  return N;
}

std::string PAGETEXT(std::string_view TEXT) {
  std::string S;
  while (!TEXT.empty()) {
    const std::size_t N = UTF8LENGTH(TEXT);
    const auto C = static_cast<unsigned char>(TEXT[0]);
    const bool CONTROL = C < 0x20 || C == 0x7F ||
                         (N == 2 && C == 0xC2 && static_cast<unsigned char>(TEXT[1]) < 0xA0);
    if (N == 0 || CONTROL)
      S += "\xEF\xBF\xBD";
    else
      ESCAPEINTO(S, TEXT.substr(0, N), ESCAPING::ATTRIBUTE);  // fit for an attribute value too
    TEXT.remove_prefix(N == 0 ? 1 : N);
  }
  return S;
}

std::string LINKTARGET(std::string_view PATH) { return ESCAPED(PATH, ESCAPING::PATH); }

std::string QUALIFIED(const UNITRESULT& R, const SITEDECLARATION& D) {
  std::string S(R.OWNEROF(D));
  if (!S.empty()) S += '.';
  return S += R.NAMEOF(D);
}

std::string FRAMEDPAGE(const std::string& REL, const std::string& PAGE) {
  return std::string(FRAMESFOLDER) + "/" + REL + "/" + PAGE;
}

bool FRAMEABLE(const std::string& REL, const std::string& PAGE) {
  constexpr std::size_t LONGESTPATH = 4095;  // the bytes of a path that one call takes
  return FRAMESFOLDER.size() + REL.size() + PAGE.size() + 2 <= LONGESTPATH;
}

std::string FRAMEDLINK(const std::string& REL, const std::string& PAGE) {
  return FRAMEABLE(REL, PAGE) ? FRAMEDPAGE(REL, PAGE) : REL + "/index.htm";
}

namespace {

std::string FOLDED(std::string_view S) { return SMALLLETTERS(S); }

}  // namespace

namespace {

// TEXT, linked to PATH when there is one.
std::string LINKED(std::string_view TEXT, const std::string& PATH) {
  if (PATH.empty()) return PAGETEXT(TEXT);
  return "<a href=\"" + LINKTARGET(PATH) + "\">" + PAGETEXT(TEXT) + "</a>";
}

constexpr const char* PAGETITLES[] = {"Units", "Names", "Object types", "Coverage"};
constexpr const char* PAGEFILES[] = {"units.htm", "names.htm", "hierarchy.htm", "coverage.htm"};

// The rules that colour a project page: text and links on the page, in the bar, on its entry of
// the page itself and on the heading bars, each in the colour the palette P gives it there.
std::string COLOURRULES(const PAGEPALETTE& P) {
  const std::string PT = HEXOF(P.PAGETEXT), BT = HEXOF(P.BARTEXT), HT = HEXOF(P.HEADINGTEXT);
  return "body{background:" + HEXOF(P.PAGE) + ";color:" + PT + "}\n"
         "a,a:visited{color:" + PT + "}\n"
         ".kavrin-pagebar{background:" + HEXOF(P.BAR) + ";color:" + BT + "}\n"
         ".kavrin-pagebar a,.kavrin-pagebar a:visited{color:" + BT + "}\n"
         ".kavrin-pagebar b{background:" + HEXOF(P.SELECT) + ";color:" + HEXOF(P.SELECTTEXT) +
         "}\n"
         "h1,h2,th{background:" + HEXOF(P.HEADING) + ";color:" + HT + "}\n"
         "h2 a,h2 a:visited{color:" + HT + "}\n";
}

// The style of a project page: its colours, and the dark ones a reader may prefer. Long names
// break anywhere so that the page fits a phone's width; the units' table scrolls in a box of its
// own and so does the hierarchy. Inside the shell the page leaves out its bar.
std::string STYLE(const PAGECOLOURS& C) {
  return COLOURRULES(PALETTEOF(C)) +
         "body{margin:0;overflow-wrap:anywhere}\n"
         ".kavrin-pagebar{padding:4px}\n"
         ".kavrin-pagebar a,.kavrin-pagebar b{margin-right:1em}\n"
         ".kavrin-pagebar b{padding:0 4px}\n"
         "h1,h2,th{padding:2px 4px}\n"
         "h1,h2{margin:0 0 8px 0}\n"
         ".kavrin-wide{overflow-x:auto}\n"
         ".kavrin-wide table{overflow-wrap:normal}\n"
         "@media (max-width:600px){td,th{min-width:5.5em}}\n"
         "html.kavrin-framed .kavrin-pagebar{display:none}\n"
         ".kavrin-unit{content-visibility:auto}\n" +
         DARKSTYLE(C, COLOURRULES(DARKPALETTE()));
}

// The head of a project page of the section THIS (0 to 3) standing ROOT below the site's folder,
// with the title TITLE (none: the section's), its navigation bar and the start of its content
// with its heading. The section's own entry of the bar is marked on its first page, a link on the
// pages below it. A page with a BASE, a folder below the site's, takes it as the base of its
// links, which are then written from there. Its style is the site's style sheet PROJECTSTYLENAME,
// which holds the colours.
std::string HEAD(int THIS, const PAGECOLOURS&, const std::string& ROOT = "",
                 const std::string& TITLE = "", std::string_view BASE = {}) {
  const std::string SHOWN = TITLE.empty() ? std::string(PAGETITLES[THIS]) : TITLE;
  std::string UP = BASE.empty() ? ROOT : "";
  for (const char C : BASE) UP += C == '/' ? "../" : "";
  std::string S = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  if (!BASE.empty()) S += "<base href=\"" + ROOT + std::string(BASE) + "\">\n";
  S += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  S += SHOWN;
  S += "</title>\n" + STYLELINK(UP, PROJECTSTYLENAME) + PAGESCRIPT(UP) + "</head>\n<body>\n";
  S += "<nav class=\"kavrin-pagebar\" aria-label=\"project pages\">";
  for (int I = 0; I < 4; ++I) {
    if (I == THIS && ROOT.empty())
      S += std::string("<b>") + PAGETITLES[I] + "</b>";
    else
      S += "<a href=\"" + UP + PAGEFILES[I] + "\">" + PAGETITLES[I] + "</a>";
  }
  S += "</nav>\n<main>\n<h1>";
  S += SHOWN;
  S += "</h1>\n";
  return S;
}

constexpr std::string_view FOOT = "</main>\n</body>\n</html>\n";

std::string UNITNAMEOF(const UNIT& U, const UNITRESULT& R) {
  return R.UNITNAME.empty() ? U.REL : R.UNITNAME;
}

// Where a page of the unit is, when the unit's pages are written.
std::string PAGEOF(const UNIT& U, const UNITRESULT& R, const std::string& PAGE) {
  return R.AT == OUTCOME::COMPLETED && !PAGE.empty() ? U.REL + "/" + PAGE : std::string();
}

// The frameset that shows a page of the unit inside its frames, when the unit's pages are
// written.
std::string FRAMEDPAGEOF(const UNIT& U, const UNITRESULT& R, const std::string& PAGE) {
  return R.AT == OUTCOME::COMPLETED && !PAGE.empty() ? FRAMEDLINK(U.REL, PAGE) : std::string();
}

std::string CELL(const std::string& S) { return "<td>" + S + "</td>"; }

// The link "API" to the API page of the unit U from a page ROOT below the site's folder; none
// for a unit refused before it was read.
std::string APILINK(const UNIT& U, const std::string& ROOT) {
  if (!U.REFUSED.empty()) return "";
  return "<a href=\"" + ROOT + LINKTARGET(APIPAGEOF(U.REL)) + "\">API</a>";
}

// The documented and the counted declarations of a result.
struct COVERED {
  std::uint64_t DOCUMENTED = 0, DECLARED = 0;
  void ADD(const UNITRESULT& R) {
    DECLARED += R.DECLARATIONS.size();
    for (const SITEDECLARATION& D : R.DECLARATIONS) DOCUMENTED += D.DOCUMENTED ? 1 : 0;
  }
  // "documented / declared" and the share documented with one decimal, rounded half up; no
  // share for nothing counted.
  std::string CELLS() const {
    std::string SHARE;
    if (DECLARED > 0) {
      const std::uint64_t TENTHS = (DOCUMENTED * 2000 + DECLARED) / (2 * DECLARED);
      SHARE = std::to_string(TENTHS / 10) + "." + std::to_string(TENTHS % 10) + "%";
    }
    return "<td>" + std::to_string(DOCUMENTED) + " / " + std::to_string(DECLARED) + "</td><td>" +
           SHARE + "</td>";
  }
};

// The folder part of a unit's folder REL: up to its last "/", "." for the top of the site.
std::string FOLDEROF(const std::string& REL) {
  const std::size_t AT = REL.rfind('/');
  return AT == std::string::npos ? "." : REL.substr(0, AT);
}

// The units by folder: each folder with the places of its units, the folders in the order of
// their first units.
std::vector<std::pair<std::string, std::vector<std::size_t>>> BYFOLDER(
    const std::vector<UNIT>& UNITS) {
  std::vector<std::pair<std::string, std::vector<std::size_t>>> FOLDERS;
  std::map<std::string, std::size_t> AT;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const std::string F = FOLDEROF(UNITS[I].REL);
    const auto [IT, NEW] = AT.emplace(F, FOLDERS.size());
    if (NEW) FOLDERS.push_back({F, {}});
    FOLDERS[IT->second].second.push_back(I);
  }
  return FOLDERS;
}

// The start of a folder's part of a page with ROWS rows in its table: a browser lays it out only
// when it comes into view, which keeps a page of thousands of units quick to open; until then it
// stands in for about the height of its heading and rows.
std::string FOLDERHEADING(const std::string& FOLDER, std::size_t ROWS) {
  return "<div class=\"kavrin-unit\" style=\"contain-intrinsic-size:auto " +
         std::to_string(40 + 22 * (ROWS + 1)) + "px\">\n<h2>" + PAGETEXT(FOLDER) + "</h2>\n";
}

// The whole project's totals: its units and what they document of what they declare.
std::string TOTALTABLE(std::size_t UNITS, const COVERED& TOTAL) {
  return "<h2>Total</h2>\n<table border=\"1\">\n<tr><th>units</th><th>documented / declared</th>"
         "<th>documented</th></tr>\n<tr><td>" + std::to_string(UNITS) + "</td>" + TOTAL.CELLS() +
         "</tr>\n</table>\n";
}

void UNITSPAGE(const PROJECTDATA& P, const PAGECOLOURS& C, PAGEOUT& S) {
  S += HEAD(0, C);
  COVERED TOTAL;
  for (const auto& [FOLDER, PLACES] : BYFOLDER(P.UNITS)) {
    S += FOLDERHEADING(FOLDER, PLACES.size() + 1);
    S += "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th><th>source</th>"
         "<th>constants</th><th>types</th><th>variables</th><th>object types</th><th>hints</th>"
         "<th>warnings</th><th>documented / declared</th><th>documented</th><th>API</th></tr>\n";
    COVERED INFOLDER;
    for (const std::size_t I : PLACES) {
      const UNIT& U = P.UNITS[I];
      const UNITRESULT& R = P.RESULTS[I];
      S += "<tr>" + CELL(LINKED(UNITNAMEOF(U, R), PAGEOF(U, R, "index.htm"))) +
           CELL(PAGETEXT(U.PATH));
      if (R.AT == OUTCOME::COMPLETED) {
        for (const std::uint32_t N : {R.CONSTS, R.TYPES, R.VARS, R.OBJECTS, R.HINTS, R.WARNINGS})
          S += CELL(std::to_string(N));
      } else {
        std::string WHY = "failed: " + R.FAILURE;
        if (R.AT == OUTCOME::FATAL && !R.DIAGNOSTICS.empty())
          WHY = "fatal: " + R.DIAGNOSTICS.back().TEXT + " at line " +
                std::to_string(R.DIAGNOSTICS.back().LINE);
        S += "<td colspan=\"6\">" + PAGETEXT(WHY) + "</td>";
      }
      COVERED ONE;
      ONE.ADD(R);
      INFOLDER.ADD(R);
      TOTAL.ADD(R);
      S += ONE.CELLS() + CELL(APILINK(U, "")) + "</tr>\n";
    }
    S += "<tr><td colspan=\"8\">total</td>" + INFOLDER.CELLS() + "<td></td></tr>\n</table>\n"
         "</div>\n</div>\n";
  }
  S += TOTALTABLE(P.UNITS.size(), TOTAL);
  S += "<p>Constants, types, variables and object types count the entries of the unit's own "
       "pages, one for each tag block however many names it declares. Documented / declared "
       "counts the declarations of the unit's interface that a tag can document one by one, the "
       "fields, constructors, destructors and methods of object types included: those that a tag "
       "documents, of all of them.</p>\n";
  S += FOOT;
}

// The names pages' folder and the way up from it.
constexpr std::string_view NAMESFOLDER = "kavrin2a-names/";

// The names index: each names page with the prefixes it covers, its first and last name and how
// many it lists, under the initial its names begin with.
void NAMESINDEXPAGE(const PROJECTDATA& P, const PAGECOLOURS& C, PAGEOUT& S) {
  S += HEAD(1, C);
  S += "<p>" + std::to_string(P.LISTED.size()) + " names on " +
       std::to_string(P.NAMESPAGES.size()) + (P.NAMESPAGES.size() == 1 ? " page" : " pages") +
       ", every declaration but operators, sorted case-blind.</p>\n";
  if (!P.NAMESPAGES.empty())
    S += "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>names</th><th>from</th>"
         "<th>to</th><th>count</th></tr>\n";
  for (const NAMESPAGE& G : P.NAMESPAGES) {
    S += "<tr>" + CELL(LINKED(G.PREFIXES, std::string(NAMESFOLDER) + G.FILE + ".htm")) +
         CELL(PAGETEXT(QUALIFIEDNAME(P.ROW(P.LISTED[G.FROM])))) +
         CELL(PAGETEXT(QUALIFIEDNAME(P.ROW(P.LISTED[G.FROM + G.COUNT - 1])))) +
         CELL(std::to_string(G.COUNT)) + "</tr>\n";
  }
  if (!P.NAMESPAGES.empty()) S += "</table>\n</div>\n";
  S += FOOT;
}

// Where the unit of a row leads from the site's folder: its own frameset when its pages are
// written, else its API page; and the unit's name linked there from a page ROOT below it.
std::string UNITTARGET(const PROJECTDATA& P, std::uint32_t I) {
  const UNIT& U = P.UNITS[I];
  return P.RESULTS[I].AT == OUTCOME::COMPLETED ? LINKTARGET(U.REL + "/index.htm")
                                               : LINKTARGET(APIPAGEOF(U.REL));
}
std::string UNITLINK(const PROJECTDATA& P, std::uint32_t I, const std::string& ROOT) {
  return "<a href=\"" + ROOT + UNITTARGET(P, I) + "\">" +
         PAGETEXT(UNITNAMEOF(P.UNITS[I], P.RESULTS[I])) + "</a>";
}

// The folder of the API pages, which most names lead into: the base of the names pages' links.
constexpr std::string_view APIFOLDER = "kavrin2a-api/";

// TARGET, a link target from the site's folder, as the names pages write it from APIFOLDER.
std::string FROMAPIFOLDER(const std::string& TARGET) {
  if (TARGET.starts_with(APIFOLDER)) return ATTRIBUTEVALUE(TARGET.substr(APIFOLDER.size()));
  return ATTRIBUTEVALUE("../" + TARGET);
}

// The names page K: its rows, each name linked to where it leads, with its kind and unit, and
// links to the pages before and after it. Its links are written from the folder of the API
// pages, its base, and its rows leave out the end tags that their next row implies.
void NAMESPARTPAGE(const PROJECTDATA& P, std::size_t K, const PAGECOLOURS& C, PAGEOUT& S) {
  const NAMESPAGE& G = P.NAMESPAGES[K];
  const std::string HERE = "../" + std::string(NAMESFOLDER);
  S += HEAD(1, C, "../", "Names: " + PAGETEXT(G.PREFIXES), APIFOLDER);
  S += "<nav class=\"kavrin-pages\" aria-label=\"names pages\"><a href=\"../names.htm\">"
       "all names</a>";
  if (K > 0)
    S += " <a href=\"" + HERE + P.NAMESPAGES[K - 1].FILE + ".htm\">previous: " +
         PAGETEXT(P.NAMESPAGES[K - 1].PREFIXES) + "</a>";
  if (K + 1 < P.NAMESPAGES.size())
    S += " <a href=\"" + HERE + P.NAMESPAGES[K + 1].FILE + ".htm\">next: " +
         PAGETEXT(P.NAMESPAGES[K + 1].PREFIXES) + "</a>";
  S += "</nav>\n<table border=\"1\">\n<tr><th>name</th><th>kind</th><th>unit</th></tr>\n";
  for (std::size_t I = G.FROM; I < G.FROM + G.COUNT; ++I) {
    const NAMEROW R = P.ROW(P.LISTED[I]);
    S += "<tr><td><a href=" + FROMAPIFOLDER(R.TARGET) + ">" + PAGETEXT(QUALIFIEDNAME(R)) +
         "</a><td>" + std::string(R.KIND) + "<td><a href=" + FROMAPIFOLDER(UNITTARGET(P, R.UNIT)) +
         ">" + PAGETEXT(UNITNAMEOF(P.UNITS[R.UNIT], P.RESULTS[R.UNIT])) + "</a>\n";
  }
  S += "</table>\n";
  S += FOOT;
}

// The way up from the page of the unit folder REL in FOLDER to the site's folder.
std::string ROOTOF(const std::string& REL) {
  std::string UP = "../";
  for (const char C : REL)
    if (C == '/') UP += "../";
  return UP;
}

// The coverage page of unit I: its undocumented declarations and its tags that document none.
void UNITCOVERAGEPAGE(const PROJECTDATA& P, std::size_t I, const PAGECOLOURS& C, PAGEOUT& S) {
  const UNIT& U = P.UNITS[I];
  const UNITRESULT& R = P.RESULTS[I];
  const std::string ROOT = ROOTOF(U.REL);
  S += HEAD(3, C, ROOT, "Coverage: " + PAGETEXT(UNITNAMEOF(U, R)));
  COVERED THIS;
  THIS.ADD(R);
  S += "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th><th>source</th>"
       "<th>documented / declared</th><th>documented</th><th>API</th></tr>\n<tr>" +
       CELL(UNITLINK(P, static_cast<std::uint32_t>(I), ROOT)) + CELL(PAGETEXT(U.PATH)) +
       THIS.CELLS() + CELL(APILINK(U, ROOT)) + "</tr>\n</table>\n</div>\n";
  if (THIS.DOCUMENTED == THIS.DECLARED) {
    S += "<p>every declaration is documented</p>\n";
  } else {
    S += "<h2>Undocumented declarations</h2>\n<table border=\"1\">\n"
         "<tr><th>kind</th><th>name</th><th>line</th></tr>\n";
    for (const SITEDECLARATION& D : R.DECLARATIONS)
      if (!D.DOCUMENTED)
        S += "<tr>" + CELL(KINDNAMEOF(D.KIND)) + CELL(PAGETEXT(QUALIFIED(R, D))) +
             CELL(std::to_string(D.LINE)) + "</tr>\n";
    S += "</table>\n";
  }
  if (!R.STRAYTAGS.empty()) {
    S += "<h2>Tags that document no declaration</h2>\n<table border=\"1\">\n"
         "<tr><th>tag of</th><th>line</th></tr>\n";
    for (const STRAYTAG& T : R.STRAYTAGS)
      S += "<tr>" + CELL(KINDNAMEOF(T.KIND)) + CELL(std::to_string(T.LINE)) + "</tr>\n";
    S += "</table>\n";
  }
  S += FOOT;
}

// The coverage summary: by folder, each unit with what it documents of what it declares, how
// many it leaves undocumented and how many tags document nothing, linked to its own page.
void COVERAGEPAGE(const PROJECTDATA& P, const PAGECOLOURS& C, PAGEOUT& S) {
  S += HEAD(3, C);
  COVERED TOTAL;
  for (const auto& [FOLDER, PLACES] : BYFOLDER(P.UNITS)) {
    S += FOLDERHEADING(FOLDER, PLACES.size() + 1);
    S += "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th>"
         "<th>documented / declared</th><th>documented</th><th>undocumented</th>"
         "<th>stray tags</th><th>API</th></tr>\n";
    COVERED INFOLDER;
    for (const std::size_t I : PLACES) {
      const UNIT& U = P.UNITS[I];
      const UNITRESULT& R = P.RESULTS[I];
      COVERED ONE;
      ONE.ADD(R);
      INFOLDER.ADD(R);
      TOTAL.ADD(R);
      const std::string PAGE = COVERAGEPAGEOF(U);
      S += "<tr>" + CELL(LINKED(UNITNAMEOF(U, R), PAGE)) +
           ONE.CELLS() + CELL(std::to_string(ONE.DECLARED - ONE.DOCUMENTED)) +
           CELL(std::to_string(R.STRAYTAGS.size())) + CELL(APILINK(U, "")) + "</tr>\n";
    }
    S += "<tr><td>total</td>" + INFOLDER.CELLS() + "<td>" +
         std::to_string(INFOLDER.DECLARED - INFOLDER.DOCUMENTED) +
         "</td><td></td><td></td></tr>\n</table>\n</div>\n</div>\n";
  }
  S += TOTALTABLE(P.UNITS.size(), TOTAL);
  S += FOOT;
}

// The deepest level of the hierarchy's nesting, the roots standing at the first.
constexpr std::size_t MAXLEVELS = 200;

// The object types of the project as a forest: each type under the first type of its ancestor's
// name in unit order, a type without ancestor a root, and an ancestor documented nowhere an
// unlinked root of the types that name it. The walks keep their own stacks, which never grow
// past the page's nesting, so no chain or cycle of ancestors, however long, runs them deeper.
struct FOREST {
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  struct NODE {
    const OBJECTTYPE* TYPE;     // the object type, or null for an ancestor documented nowhere
    const std::string* NAME;    // the ancestor's name as first written, for one documented nowhere
    std::size_t UNIT;           // the object type's unit
    std::size_t PARENT = NONE;  // the object type of the ancestor's name
    std::size_t FIRSTCHILD = NONE, LASTCHILD = NONE, NEXTSIBLING = NONE;  // in unit order
    bool SHOWN = false;
  };
  const std::vector<UNIT>& UNITS;
  const std::vector<UNITRESULT>& RESULTS;
  std::vector<NODE> NODES;  // the object types in unit order, then the unknown ancestors
  std::vector<std::size_t> ROOTS;
  PAGEOUT& TEXT;

  void ADDCHILD(std::size_t PARENT, std::size_t CHILD) {
    NODE& P = NODES[PARENT];
    (P.FIRSTCHILD == NONE ? P.FIRSTCHILD : NODES[P.LASTCHILD].NEXTSIBLING) = CHILD;
    P.LASTCHILD = CHILD;
  }

  // The child K or the first of its later siblings that is not shown yet, or NONE: a cycle is
  // cut where it comes round.
  std::size_t UNSHOWN(std::size_t K) const {
    while (K != NONE && NODES[K].SHOWN) K = NODES[K].NEXTSIBLING;
    return K;
  }

  // Marks node I shown and starts its item.
  void OPENITEM(std::size_t I) {
    NODE& N = NODES[I];
    N.SHOWN = true;
    TEXT += "<li>";
    if (N.TYPE == nullptr) {
      TEXT += PAGETEXT(*N.NAME);
      return;
    }
    const UNIT& U = UNITS[N.UNIT];
    const UNITRESULT& R = RESULTS[N.UNIT];
    TEXT += LINKED(N.TYPE->NAME, FRAMEDPAGEOF(U, R, N.TYPE->PAGE)) + " (" +
            LINKED(UNITNAMEOF(U, R), PAGEOF(U, R, "index.htm")) + ")";
  }

  // Closes the item of node TOP, a root-level item whose text is written up to its label, with
  // the list of every node below TOP not shown yet, depth first in unit order. A type at the
  // deepest level is shown without its children; it joins CUT when some of them are not shown.
  void SHOWBELOW(std::size_t TOP, std::vector<std::size_t>& CUT) {
    struct FRAME {
      std::size_t NEXT;  // the child looked at next
      bool OPEN;         // whether the list of children is open
    };
    std::vector<FRAME> STACK{{NODES[TOP].FIRSTCHILD, false}};  // a frame for each level open
    while (!STACK.empty()) {
      const std::size_t K = UNSHOWN(STACK.back().NEXT);
      if (K == NONE) {
        TEXT += STACK.back().OPEN ? "</ul></li>\n" : "</li>\n";
        STACK.pop_back();
        continue;
      }
      STACK.back().NEXT = NODES[K].NEXTSIBLING;
      if (!STACK.back().OPEN) TEXT += "\n<ul>\n";
      STACK.back().OPEN = true;
      OPENITEM(K);
      if (STACK.size() + 1 < MAXLEVELS) {
        STACK.push_back({NODES[K].FIRSTCHILD, false});
        continue;
      }
      if (UNSHOWN(NODES[K].FIRSTCHILD) != NONE) CUT.push_back(K);
      TEXT += "</li>\n";
    }
  }

  // Shows node I as a root with every node below it not shown yet, and after it the items that
  // go on below its types at the deepest level, theirs included, in the order of those types.
  void SHOWTREE(std::size_t I) {
    std::vector<std::size_t> CUT;
    OPENITEM(I);
    SHOWBELOW(I, CUT);
    for (std::size_t K = 0; K < CUT.size(); ++K) {
      TEXT += "<li>(continued from " + PAGETEXT(NODES[CUT[K]].TYPE->NAME) + ")";
      SHOWBELOW(CUT[K], CUT);
    }
  }
};

void HIERARCHYPAGE(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                   const PAGECOLOURS& C, PAGEOUT& OUT) {
  FOREST F{UNITS, RESULTS, {}, {}, OUT};
  std::map<std::string, std::size_t> FIRST;  // folded name: the first type of that name
  for (std::size_t I = 0; I < RESULTS.size(); ++I)
    for (const OBJECTTYPE& O : RESULTS[I].OBJECTTYPES) {
      FIRST.emplace(FOLDED(O.NAME), F.NODES.size());
      F.NODES.push_back({&O, nullptr, I});
    }
  const std::size_t TYPES = F.NODES.size();
  std::map<std::string, std::size_t> UNKNOWN;  // folded ancestor: its root
  for (std::size_t I = 0; I < TYPES; ++I) {
    const std::string& ANCESTOR = F.NODES[I].TYPE->ANCESTOR;
    if (ANCESTOR.empty()) {
      F.ROOTS.push_back(I);
      continue;
    }
    const std::string KEY = FOLDED(ANCESTOR);
    auto AT = FIRST.find(KEY);
    if (AT != FIRST.end()) {
      F.ADDCHILD(AT->second, I);
      F.NODES[I].PARENT = AT->second;
      continue;
    }
    auto [ROOT, NEW] = UNKNOWN.emplace(KEY, F.NODES.size());
    if (NEW) {
      F.NODES.push_back({nullptr, &ANCESTOR, 0});
      F.ROOTS.push_back(ROOT->second);
    }
    F.ADDCHILD(ROOT->second, I);
  }
  F.TEXT += HEAD(2, C) + "<div class=\"kavrin-wide\">\n<ul>\n";
  for (const std::size_t R : F.ROOTS) F.SHOWTREE(R);
  // Types whose ancestors go round in a cycle hang from no root: the cycle is shown from the
  // type where the climb from the first of them comes round. A climb passes types not shown
  // yet only, and the tree shown after it holds all of them, so no type is climbed twice and the
  // marks of one climb never meet another.
  std::vector<bool> CLIMBED(TYPES, false);
  for (std::size_t I = 0; I < TYPES; ++I) {
    if (F.NODES[I].SHOWN) continue;
    std::size_t J = I;
    while (!CLIMBED[J] && F.NODES[J].PARENT != FOREST::NONE) {
      CLIMBED[J] = true;
      J = F.NODES[J].PARENT;
    }
    F.SHOWTREE(J);
  }
  F.TEXT += "</ul>\n</div>\n";
  F.TEXT += FOOT;
}

}  // namespace

std::string COVERAGEPAGEOF(const UNIT& U) {
  constexpr std::size_t LONGESTPATH = 4095, LONGESTNAME = 255;  // what one call takes
  const std::string PATH = "kavrin2a-coverage/" + U.REL + ".htm";
  if (!U.REFUSED.empty() || PATH.size() > LONGESTPATH) return "";
  if (PATH.size() - PATH.rfind('/') - 1 > LONGESTNAME) return "";
  return PATH;
}

PROJECTDATA MAKEPROJECT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  return MAKEPROJECT(UNITS, RESULTS, NAMEORDER(UNITS, RESULTS));
}

PROJECTDATA MAKEPROJECT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                        std::vector<NAMEREF> ORDER) {
  PROJECTDATA P{UNITS, RESULTS, std::move(ORDER), {}, {}};
  P.LISTED = LISTEDROWS(P.ROWS, static_cast<std::uint8_t>(PASCALKIND::OPERATOR));
  P.NAMESPAGES = SPLITNAMES(
      P.LISTED.size(), [&](std::size_t I) { return P.PARTS(P.LISTED[I]); }, NAMESPAGEROWS);
  return P;
}

std::vector<PROJECTFILE> PROJECTFILES(const PROJECTDATA& P, const PAGECOLOURS& C) {
  std::vector<PROJECTFILE> FILES;
  for (std::size_t K = 0; K < P.NAMESPAGES.size(); ++K)
    FILES.push_back({std::string(NAMESFOLDER) + P.NAMESPAGES[K].FILE + ".htm",
                     [&P, &C, K](PAGEOUT& OUT) { NAMESPARTPAGE(P, K, C, OUT); }});
  for (std::size_t I = 0; I < P.UNITS.size(); ++I)
    if (std::string PAGE = COVERAGEPAGEOF(P.UNITS[I]); !PAGE.empty())
      FILES.push_back(
          {std::move(PAGE), [&P, &C, I](PAGEOUT& OUT) { UNITCOVERAGEPAGE(P, I, C, OUT); }});
  return FILES;
}

void WRITEPROJECTPAGE(std::string_view NAME, const PROJECTDATA& P, const PAGECOLOURS& C,
                      PAGEOUT& OUT) {
  if (NAME == PAGEFILES[0]) UNITSPAGE(P, C, OUT);
  if (NAME == PAGEFILES[1]) NAMESINDEXPAGE(P, C, OUT);
  if (NAME == PAGEFILES[2]) HIERARCHYPAGE(P.UNITS, P.RESULTS, C, OUT);
  if (NAME == PAGEFILES[3]) COVERAGEPAGE(P, C, OUT);
}

void WRITEPROJECTPAGE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                      const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C,
                      PAGEOUT& OUT) {
  WRITEPROJECTPAGE(NAME, MAKEPROJECT(UNITS, RESULTS), C, OUT);
}

PROJECTPAGES MAKEPROJECTPAGES(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C) {
  const PROJECTDATA P = MAKEPROJECT(UNITS, RESULTS);
  PROJECTPAGES PAGES;
  std::string* const TO[] = {&PAGES.UNITS, &PAGES.NAMES, &PAGES.HIERARCHY, &PAGES.COVERAGE};
  for (int I = 0; I < 4; ++I)
    *TO[I] = GATHERED([&](PAGEOUT& OUT) { WRITEPROJECTPAGE(PAGEFILES[I], P, C, OUT); });
  for (const PROJECTFILE& F : PROJECTFILES(P, C)) PAGES.MORE.push_back({F.NAME, GATHERED(F.WRITE)});
  return PAGES;
}

std::string PROJECTSTYLE(const PAGECOLOURS& C) { return STYLE(C); }

PAGECOLOURS COLOURSOF(std::string_view SETTINGS) {
  INIFILE INI{};
  INI.INITBYTES(SETTINGS);
  PAGECOLOURS C;
  FORSETTINGS(
      INI,
      [](bool COMMON, const STRING& KEY, const STRING& VALUE, void* TO) {
        PAGECOLOURS& C = *static_cast<PAGECOLOURS*>(TO);
        if (COMMON) return;
        if (KEY == "MAINBACK") C.MAINBACK = STDSTR(VALUE);
        if (KEY == "BARBACK") C.BARBACK = STDSTR(VALUE);
        if (KEY == "BARSELECT") C.BARSELECT = STDSTR(VALUE);
        if (KEY == "DESC") C.DESCFORE = STDSTR(VALUE);
      },
      &C);
  INI.DONE();
  return C;
}
