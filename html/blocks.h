// What every page shares: the page file, the page head and foot, the navigation bar, the heading
// bar and the marker form of description lines. Page lines are written whole, never cut.
#ifndef KAVRIN2A_HTML_BLOCKS_H_
#define KAVRIN2A_HTML_BLOCKS_H_

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/escape.h"
#include "model/document.h"
#include "runtime/failure.h"
#include "model/records.h"
#include "runtime/replace.h"

// Bytes put together piece by piece in one buffer that grows and is kept: most pieces are short,
// and many are known when the program is compiled, so adding one is only a copy.
struct PAGEBUFFER {
  std::unique_ptr<char[]> STORE;  // ROOM bytes, of which FILL are used
  std::size_t ROOM = 0;
  std::size_t FILL = 0;

  void ADD(std::string_view S) {
    if (S.empty()) return;  // an empty view may have no bytes at all
    if (S.size() > ROOM - FILL) GROW(S.size());
    std::memcpy(STORE.get() + FILL, S.data(), S.size());
    FILL += S.size();
  }
  // Adds the pieces one after the other, with one look at the room for all of them.
  void ADDALL(std::initializer_list<std::string_view> PIECES) {
    std::size_t N = 0;
    for (const std::string_view S : PIECES) N += S.size();
    if (N > ROOM - FILL) GROW(N);
    char* AT = STORE.get() + FILL;
    for (const std::string_view S : PIECES) {
      if (!S.empty()) std::memcpy(AT, S.data(), S.size());
      AT += S.size();
    }
    FILL += N;
  }
  // Adds S as the place E writes it (html/escape.h): a text without special bytes in one piece.
  void ADDAS(std::string_view S, ESCAPING E) {
    ESCAPEPIECES(S, E, [this](std::string_view PIECE) { ADD(PIECE); });
  }
  std::string_view VIEW() const { return {STORE.get(), FILL}; }
  void CLEAR() { FILL = 0; }
  // Makes room for N more bytes.
  void GROW(std::size_t N);
};

// Where the entry SELECT stands in a composed navigation bar.
struct BARSPAN {
  int SELECT;
  std::size_t FROM, TO;
};

// The navigation bar of the pages being written, composed once with no entry selected
// (PREPARENAVBAR); each page puts its own entry, selected, in place of the plain one.
struct NAVBARCACHE {
  const DOCUMENT* FOR = nullptr;
  PAGEBUFFER BYTES;
  std::vector<BARSPAN> SPANS;
};

// What writes the pages of one run: the stager that takes them, the one buffer in which each
// page in turn is composed, and the bar they share.
struct PAGEWRITER {
  STAGER& STAGE;
  PAGEBUFFER BYTES;
  NAVBARCACHE BAR;
  explicit PAGEWRITER(STAGER& S) : STAGE(S) {}
};

// The page being composed with a writer: its name and its bytes so far. Pages are composed one at
// a time in memory and staged whole when closed; they are put in place together once every page
// is staged (runtime/replace.h).
struct PAGE {
  std::string NAME;
  PAGEBUFFER& TEXT;
  STAGER& STAGE;
  const NAVBARCACHE& BAR;
  explicit PAGE(PAGEWRITER& W) : TEXT(W.BYTES), STAGE(W.STAGE), BAR(W.BAR) {}
};

// Starts the page NAME, empty.
void OPENPAGE(PAGE& P, const std::string& NAME);
// Writes a piece of a line; ENDLINE writes the piece, if any, and CR LF.
inline void PUT(PAGE& P, std::string_view S) { P.TEXT.ADD(S); }
inline void PUT(PAGE& P, const STRING& S) { PUT(P, VIEW(S)); }
inline void PUT(PAGE& P, std::initializer_list<std::string_view> PIECES) { P.TEXT.ADDALL(PIECES); }
inline void ENDLINE(PAGE& P, std::string_view S = {}) { P.TEXT.ADDALL({S, "\r\n"}); }
// Writes a text taken from the source (a name, a declaration, a source line) as page text, and
// a setting as a quoted attribute value. Descriptions are written with PUT: their markup is the
// author's.
inline void PUTTEXT(PAGE& P, std::string_view S) { P.TEXT.ADDAS(S, ESCAPING::TEXT); }
inline void PUTATTRIBUTE(PAGE& P, std::string_view S) { P.TEXT.ADDAS(S, ESCAPING::ATTRIBUTE); }
// Stages the finished page; a page that cannot be created or written is the failed operation.
FAILURE CLOSEPAGE(PAGE& P);

// Checks a page name before anything is written: one that holds "/", "\" or a NUL byte is
// refused as invalid, so no page is ever written anywhere else, and so is one that names a
// directory or that the file system refuses; a refused name is a failed create.
FAILURE CHECKPAGENAME(STAGER& STAGE, const std::string& NAME);
// Puts every staged page in place; one that cannot be put in place is a failed create.
FAILURE PUTPAGESINPLACE(STAGER& STAGE);

// The entry of the navigation bar that is the page's own: one of the fixed entries, or the
// object of that position (1 .. UOBJECTS).
constexpr int SELECTUNIT = -1;
constexpr int SELECTCONSTS = -2;
constexpr int SELECTTYPES = -3;
constexpr int SELECTVARS = -4;

// The fixed entries of the site with their labels and targets, in site order.
struct ENTRY {
  int SELECT;
  const char* LABEL;
  const char* TARGET;
};
inline constexpr ENTRY FIXEDENTRIES[] = {
    {SELECTUNIT, "Unit Information", "unit.htm"},
    {SELECTCONSTS, "Global Constants", "consts.htm"},
    {SELECTTYPES, "Types", "types.htm"},
    {SELECTVARS, "Variables", "vars.htm"},
};
// Whether the fixed entry SELECT is present.
bool PRESENT(const DOCUMENT& D, int SELECT);

// Whether the constants, types and variables entries are present (and their pages written).
bool HASCONSTS(const DOCUMENT& D);
bool HASTYPES(const DOCUMENT& D);
bool HASVARS(const DOCUMENT& D);

// The credit at the foot of the pages.
inline constexpr std::string_view CREDIT = "generated by Ruvela Software's Kavrin2a";

// The two head lines of a content page with the page name N, page text as it stands.
void PAGEHEAD(const DOCUMENT& D, PAGE& P, std::string_view N);
// The navigation bar with the entry SELECTED in BARSELECT.
void NAVBAR(const DOCUMENT& D, PAGE& P, int SELECTED);
// While the pages of D are written with W, the bar is composed once (PREPARENAVBAR) and each
// page puts its own entry in. D must not change in between.
void PREPARENAVBAR(const DOCUMENT& D, PAGEWRITER& W);
// One heading bar with the title T.
void HEADINGBAR(const DOCUMENT& D, PAGE& P, std::string_view T);
void PAGEFOOT(PAGE& P);
// Opens the content page FILE and writes its head with the page name NAME, the navigation bar
// with SELECTED and the heading bar TITLE; ENDPAGE writes the foot and closes it, answering as
// CLOSEPAGE.
void BEGINPAGE(const DOCUMENT& D, PAGE& P, const std::string& FILE, std::string_view NAME,
               int SELECTED, std::string_view TITLE);
FAILURE ENDPAGE(PAGE& P);
// A tab and one description line L in marker form: a line beginning with "-" gets the marker
// in colour C in place of the hyphen.
void MARKERLINE(const DOCUMENT& D, PAGE& P, std::string_view L, const STRING& C);

#endif  // KAVRIN2A_HTML_BLOCKS_H_
