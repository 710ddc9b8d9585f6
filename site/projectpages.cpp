// The units, names, hierarchy and coverage pages.

#include "site/projectpages.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "config/settings.h"
#include "config/tini.h"
#include "html/escape.h"
#include "model/records.h"
#include "runtime/ascii.h"
#include "site/pageaddress.h"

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

// The qualified name of a declaration as the parts it is made of, without making it: its owner
// and "." (none for a declaration that is no member), then its own name.
struct NAMEPARTS {
  std::string_view PART[3];
};

NAMEPARTS PARTSOF(const UNITRESULT& R, const SITEDECLARATION& D) {
  const std::string_view OWNER = R.OWNEROF(D);
  if (OWNER.empty()) return NAMEPARTS{{R.NAMEOF(D), {}, {}}};
  return NAMEPARTS{{OWNER, ".", R.NAMEOF(D)}};
}

// How the qualified names A and B compare byte by byte in small letters: below 0, 0 or above.
int COMPAREBLIND(const NAMEPARTS& A, const NAMEPARTS& B) {
  int PA = 0, PB = 0;
  std::size_t IA = 0, IB = 0;
  for (;;) {
    while (PA < 3 && IA == A.PART[PA].size()) ++PA, IA = 0;
    while (PB < 3 && IB == B.PART[PB].size()) ++PB, IB = 0;
    if (PA == 3 || PB == 3) return (PA == 3 ? 0 : 1) - (PB == 3 ? 0 : 1);
    const auto CA = static_cast<unsigned char>(SMALLLETTER(A.PART[PA][IA++]));
    const auto CB = static_cast<unsigned char>(SMALLLETTER(B.PART[PB][IB++]));
    if (CA != CB) return CA < CB ? -1 : 1;
  }
}

}  // namespace

std::vector<DECLREF> NAMESORDER(const std::vector<UNITRESULT>& RESULTS) {
  std::vector<DECLREF> ORDER;
  for (std::size_t I = 0; I < RESULTS.size(); ++I) {
    if (RESULTS[I].AT != OUTCOME::COMPLETED) continue;
    for (std::size_t J = 0; J < RESULTS[I].DECLARATIONS.size(); ++J)
      if (RESULTS[I].DECLARATIONS[J].DOCUMENTED) ORDER.push_back(DECLREF{I, J});
  }
  const auto PARTS = [&](const DECLREF& E) {
    return PARTSOF(RESULTS[E.UNIT], RESULTS[E.UNIT].DECLARATIONS[E.DECL]);
  };
  const auto KIND = [&](const DECLREF& E) {
    return RESULTS[E.UNIT].DECLARATIONS[E.DECL].KIND;
  };
  // The units stand in byte order of their paths already.
  std::sort(ORDER.begin(), ORDER.end(), [&](const DECLREF& A, const DECLREF& B) {
    if (const int C = COMPAREBLIND(PARTS(A), PARTS(B))) return C < 0;
    if (KIND(A) != KIND(B)) return KIND(A) < KIND(B);
    return A.UNIT != B.UNIT ? A.UNIT < B.UNIT : A.DECL < B.DECL;
  });
  // A kind, owner and name that one unit documents more than once is one entry, its first.
  const auto SAME = [&](const DECLREF& A, const DECLREF& B) {
    return A.UNIT == B.UNIT && KIND(A) == KIND(B) && COMPAREBLIND(PARTS(A), PARTS(B)) == 0;
  };
  ORDER.erase(std::unique(ORDER.begin(), ORDER.end(), SAME), ORDER.end());
  return ORDER;
}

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
  return "<style>\n" + COLOURRULES(PALETTEOF(C)) +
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
         DARKSTYLE(C, COLOURRULES(DARKPALETTE())) + "</style>\n";
}

// The head of the page THIS (0 to 3), its navigation bar and the start of its content with its
// heading.
std::string HEAD(int THIS, const PAGECOLOURS& C) {
  std::string S = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                  "<title>";
  S += PAGETITLES[THIS];
  S += "</title>\n" + STYLE(C) + PAGESCRIPT("") + "</head>\n<body>\n";
  S += "<nav class=\"kavrin-pagebar\" aria-label=\"project pages\">";
  for (int I = 0; I < 4; ++I) {
    if (I == THIS)
      S += std::string("<b>") + PAGETITLES[I] + "</b>";
    else
      S += std::string("<a href=\"") + PAGEFILES[I] + "\">" + PAGETITLES[I] + "</a>";
  }
  S += "</nav>\n<main>\n<h1>";
  S += PAGETITLES[THIS];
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

// The entry of a name in the names page's bar of initials: its first letter in upper case, "_",
// or "…" for a name that begins with any other byte.
std::string INITIALOF(std::string_view NAME) {
  const char C = NAME.empty() ? '\0' : NAME.front();
  if (C >= 'a' && C <= 'z') return std::string(1, static_cast<char>(C - 32));
  if ((C >= 'A' && C <= 'Z') || C == '_') return std::string(1, C);
  return "…";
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

void UNITSPAGE(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
               const PAGECOLOURS& C, PAGEOUT& S) {
  S += HEAD(0, C);
  S += "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th><th>source</th>"
       "<th>constants</th><th>types</th><th>variables</th><th>object types</th><th>hints</th>"
       "<th>warnings</th><th>documented / declared</th><th>documented</th></tr>\n";
  COVERED TOTAL;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const UNIT& U = UNITS[I];
    const UNITRESULT& R = RESULTS[I];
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
    COVERED UNIT;
    UNIT.ADD(R);
    TOTAL.ADD(R);
    S += UNIT.CELLS() + "</tr>\n";
  }
  S += "<tr><td colspan=\"8\">total</td>" + TOTAL.CELLS() + "</tr>\n</table>\n</div>\n";
  S += "<p>Constants, types, variables and object types count the entries of the unit's own "
       "pages, one for each tag block however many names it declares. Documented / declared "
       "counts the declarations of the unit's interface that a tag can document one by one, the "
       "fields, constructors, destructors and methods of object types included: those that a tag "
       "documents, of all of them.</p>\n";
  S += FOOT;
}

// The anchor of the first row of the initial INITIAL in the names page.
std::string INITIALANCHOR(const std::string& INITIAL) {
  return "kavrin-initial-" + (INITIAL == "…" ? "other" : INITIAL);
}

void NAMESPAGE(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
               const PAGECOLOURS& C, PAGEOUT& S) {
  const std::vector<DECLREF> ORDER = NAMESORDER(RESULTS);
  // Over JUMPROWS rows a bar of initial letters leads to the first row of each.
  constexpr std::size_t JUMPROWS = 200;
  const bool JUMPS = ORDER.size() > JUMPROWS;
  const auto INITIALAT = [&](const DECLREF& E) {
    return INITIALOF(QUALIFIED(RESULTS[E.UNIT], RESULTS[E.UNIT].DECLARATIONS[E.DECL]));
  };
  S += HEAD(1, C);
  std::string LAST;
  if (JUMPS) {
    std::string BAR;
    for (const DECLREF& E : ORDER) {
      const std::string INITIAL = INITIALAT(E);
      if (INITIAL == LAST) continue;
      BAR += "<a href=\"#" + INITIALANCHOR(INITIAL) + "\">" + INITIAL + "</a> ";
      LAST = INITIAL;
    }
    BAR.pop_back();
    S += "<p class=\"kavrin-initials\">" + BAR + "</p>\n";
    LAST.clear();
  }
  S += "<table border=\"1\">\n<tr><th>name</th><th>kind</th><th>unit</th></tr>\n";
  for (const DECLREF& E : ORDER) {
    const UNIT& U = UNITS[E.UNIT];
    const UNITRESULT& R = RESULTS[E.UNIT];
    const SITEDECLARATION& D = R.DECLARATIONS[E.DECL];
    S += "<tr";
    if (JUMPS) {
      const std::string INITIAL = INITIALAT(E);
      if (INITIAL != LAST) S += " id=\"" + INITIALANCHOR(INITIAL) + "\"";
      LAST = INITIAL;
    }
    S += ">" + CELL(LINKED(QUALIFIED(R, D), FRAMEDPAGEOF(U, R, std::string(R.PAGEOF(D))))) +
         CELL(KINDNAMEOF(D.KIND)) +
         CELL(LINKED(UNITNAMEOF(U, R), PAGEOF(U, R, "index.htm"))) + "</tr>\n";
  }
  S += "</table>\n";
  S += FOOT;
}

// About the height in pixels of a unit's part of the coverage page with ROWS rows: its heading,
// the table's head and its rows.
std::size_t UNITHEIGHT(std::size_t ROWS) { return 40 + 22 * (ROWS + 1); }

void COVERAGEPAGE(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                  const PAGECOLOURS& C, PAGEOUT& S) {
  S += HEAD(3, C);
  bool ANY = false;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const UNITRESULT& R = RESULTS[I];
    std::string ROWS;
    std::size_t COUNT = 0;
    for (const SITEDECLARATION& D : R.DECLARATIONS)
      if (!D.DOCUMENTED) {
        ROWS += "<tr>" + CELL(KINDNAMEOF(D.KIND)) +
                CELL(PAGETEXT(QUALIFIED(R, D))) + CELL(std::to_string(D.LINE)) + "</tr>\n";
        ++COUNT;
      }
    if (ROWS.empty()) continue;
    ANY = true;
    // A browser lays out a unit's part only when it comes into view, which keeps a page of
    // hundreds of thousands of rows quick to open; until then it stands in for the height of its
    // rows.
    S += "<div class=\"kavrin-unit\" style=\"contain-intrinsic-size:auto " +
         std::to_string(UNITHEIGHT(COUNT)) + "px\">\n";
    S += "<h2>" + LINKED(UNITNAMEOF(UNITS[I], R), PAGEOF(UNITS[I], R, "index.htm")) + "</h2>\n";
    S += "<table border=\"1\">\n<tr><th>kind</th><th>name</th><th>line</th></tr>\n" + ROWS +
         "</table>\n</div>\n";
  }
  if (!ANY) S += "<p>every declaration is documented</p>\n";
  if (std::any_of(RESULTS.begin(), RESULTS.end(),
                  [](const UNITRESULT& R) { return !R.STRAYTAGS.empty(); })) {
    S += "<h2>Tags that document no declaration</h2>\n<table border=\"1\">\n"
         "<tr><th>unit</th><th>tag of</th><th>line</th></tr>\n";
    for (std::size_t I = 0; I < UNITS.size(); ++I)
      for (const STRAYTAG& T : RESULTS[I].STRAYTAGS)
        S += "<tr>" +
             CELL(LINKED(UNITNAMEOF(UNITS[I], RESULTS[I]),
                         PAGEOF(UNITS[I], RESULTS[I], "index.htm"))) +
             CELL(KINDNAMEOF(T.KIND)) +
             CELL(std::to_string(T.LINE)) + "</tr>\n";
    S += "</table>\n";
  }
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

void WRITEPROJECTPAGE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                      const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C,
                      PAGEOUT& OUT) {
  if (NAME == PAGEFILES[0]) UNITSPAGE(UNITS, RESULTS, C, OUT);
  if (NAME == PAGEFILES[1]) NAMESPAGE(UNITS, RESULTS, C, OUT);
  if (NAME == PAGEFILES[2]) HIERARCHYPAGE(UNITS, RESULTS, C, OUT);
  if (NAME == PAGEFILES[3]) COVERAGEPAGE(UNITS, RESULTS, C, OUT);
}

PROJECTPAGES MAKEPROJECTPAGES(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C) {
  PROJECTPAGES PAGES;
  std::string* const TO[] = {&PAGES.UNITS, &PAGES.NAMES, &PAGES.HIERARCHY, &PAGES.COVERAGE};
  for (int I = 0; I < 4; ++I)
    *TO[I] = GATHERED(
        [&](PAGEOUT& OUT) { WRITEPROJECTPAGE(PAGEFILES[I], UNITS, RESULTS, C, OUT); });
  return PAGES;
}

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
