// The blocks that every page shares, and the page file itself.

#include "html/blocks.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "runtime/replace.h"

// Makes room for N more bytes. Doubling keeps copies rare, and FILL + N covers one large addition:
// with ROOM 16384, FILL 16000 and N 20000 the new room is 36000, not 32768.
void PAGEBUFFER::GROW(std::size_t N) {
  // New room is only taken, not filled: it is touched as the page grows into it.
  ROOM = std::max({2 * ROOM, FILL + N, std::size_t{16384}});
  std::unique_ptr<char[]> MORE(new char[ROOM]);
  if (FILL > 0) std::memcpy(MORE.get(), STORE.get(), FILL);
  STORE = std::move(MORE);
}


void OPENPAGE(PAGE& P, const std::string& NAME) {
  P.NAME = NAME;
  P.TEXT.CLEAR();
}

// Hands the finished text to the stager under the page's name; PUTPAGESINPLACE later puts the
// staged pages in place. OPERATION comes back naming the step that failed, for the message.
FAILURE CLOSEPAGE(PAGE& P) {
  std::string_view OPERATION;
  if (int ERR = P.STAGE.STAGEFILE(P.NAME, P.TEXT.VIEW(), OPERATION))
    return FILEFAILURE(OPERATION, P.NAME, ERR);
  return FAILURE{};
}

FAILURE CHECKPAGENAME(STAGER& STAGE, const std::string& NAME) {
  // The length 3 is given because the set itself holds a NUL, at which a plain C string would end.
  // A name with a separator or NUL is refused before the stager sees it.
  if (NAME.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    return FILEFAILURE("create", NAME, EINVAL);
  if (int ERR = STAGE.CHECKNEWNAME(NAME)) return FILEFAILURE("create", NAME, ERR);
  return FAILURE{};
}

FAILURE PUTPAGESINPLACE(STAGER& STAGE) {
  std::string FAILED;
  if (int ERR = STAGE.PUTSTAGEDINPLACE(FAILED)) return FILEFAILURE("create", FAILED, ERR);
  return FAILURE{};
}

// Only the three declaration entries depend on the document; any other entry counts as present.
bool PRESENT(const DOCUMENT& D, int SELECT) {
  switch (SELECT) {
    case SELECTCONSTS: return HASCONSTS(D);
    case SELECTTYPES: return HASTYPES(D);
    case SELECTVARS: return HASVARS(D);
    default: return true;
  }
}

// Needs both a constant to show and the document's switch for them; the two tests below follow the
// same rule.
bool HASCONSTS(const DOCUMENT& D) { return D.DOC.GLOBALCONSTS > 0 && D.CONSTINFO; }
bool HASTYPES(const DOCUMENT& D) { return D.DOC.NORMALTYPES + D.DOC.RECORDTYPES > 0 && D.TYPEINFO; }
bool HASVARS(const DOCUMENT& D) { return D.DOC.GLOBALVARS > 0 && D.VARINFO; }

void PAGEHEAD(const DOCUMENT&, PAGE& P, std::string_view N) {
  PUT(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: ");
  PUT(P, N);
  ENDLINE(P, "</TITLE></HEAD>");
  ENDLINE(P, "<BODY>");
}

namespace {

// One entry of the bar: the target is TARGET followed by SUFFIX.
void NAVENTRY(const DOCUMENT& D, PAGEBUFFER& OUT, bool SELECTED, std::string_view TARGET,
              std::string_view SUFFIX, std::string_view LABEL) {
  OUT.ADD("<TD bgcolor=\"");
  OUT.ADDAS(VIEW(SELECTED ? D.BARSELECT : D.BARBACK), ESCAPING::ATTRIBUTE);
  OUT.ADD("\"><A HREF=\"");
  // Each value is escaped for the place it stands in: colour as attribute, target as link, label
  // as text.
  OUT.ADDAS(TARGET, ESCAPING::LINK);
  OUT.ADD(SUFFIX);
  OUT.ADD("\" target=\"sub\"><font color=\"white\">");
  OUT.ADDAS(LABEL, ESCAPING::TEXT);
  OUT.ADD("</FONT></A></TD>\r\n");
}

// The entry SELECT (a fixed one, or the object of that position) alone.
void ONEENTRY(const DOCUMENT& D, PAGEBUFFER& OUT, int SELECT, bool SELECTED) {
  for (const ENTRY& E : FIXEDENTRIES)
    if (E.SELECT == SELECT) NAVENTRY(D, OUT, SELECTED, E.TARGET, "", E.LABEL);
  // From 1 on, SELECT is a position in UOBJECT, and the object's name serves as both link target
  // and label.
  if (SELECT >= 1) {
    const std::string_view NAME = VIEW(D.DOC.UOBJECT[SELECT].OBJECTNAME);
    NAVENTRY(D, OUT, SELECTED, NAME, ".htm", NAME);
  }
}

// The whole bar with the entry SELECTED selected, and where each entry stands when SPANS is given.
void COMPOSEBAR(const DOCUMENT& D, PAGEBUFFER& OUT, int SELECTED, std::vector<BARSPAN>* SPANS) {
  OUT.ADD("<TABLE bgcolor=\"");
  OUT.ADDAS(VIEW(D.BARBACK), ESCAPING::ATTRIBUTE);
  OUT.ADD("\" border=\"0\"><TR>\r\n");
  auto ADD = [&](int SELECT) {
    // Spans are offsets into OUT, so they fit the cached bytes only because PREPARENAVBAR clears
    // the buffer first.
    const std::size_t FROM = OUT.FILL;
    ONEENTRY(D, OUT, SELECT, SELECT == SELECTED);
    if (SPANS != nullptr) SPANS->push_back(BARSPAN{SELECT, FROM, OUT.FILL});
  };
  for (const ENTRY& E : FIXEDENTRIES)
    if (PRESENT(D, E.SELECT)) ADD(E.SELECT);
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) ADD(I);
  OUT.ADD("</TR></TABLE><BR>\r\n");
}

}  // namespace

// Composes the bar once with nothing selected, for NAVBAR to reuse. The cache is known by the
// document's address alone, so a change to the document's entries or bar colours calls for
// preparing it again.
void PREPARENAVBAR(const DOCUMENT& D, PAGEWRITER& W) {
  NAVBARCACHE& BAR = W.BAR;
  BAR.BYTES.CLEAR();
  BAR.SPANS.clear();
  COMPOSEBAR(D, BAR.BYTES, 0, &BAR.SPANS);  // no entry is 0
  BAR.FOR = &D;
}

// Selecting an entry changes only that entry's own bytes, so the cached bar is copied around it.
// With a span from 100 to 220, bytes 0 to 99 are copied, the entry is written anew as selected,
// and the rest follows from byte 220. Without a cache for this document the bar is composed in
// full.
void NAVBAR(const DOCUMENT& D, PAGE& P, int SELECTED) {
  const NAVBARCACHE& BAR = P.BAR;
  if (BAR.FOR != &D) {
    COMPOSEBAR(D, P.TEXT, SELECTED, nullptr);
    return;
  }
  for (const BARSPAN& S : BAR.SPANS) {
    if (S.SELECT != SELECTED) continue;
    P.TEXT.ADD(BAR.BYTES.VIEW().substr(0, S.FROM));
    ONEENTRY(D, P.TEXT, SELECTED, true);
    P.TEXT.ADD(BAR.BYTES.VIEW().substr(S.TO));
    return;
  }
  // No span belongs to SELECTED, so the bar goes out with nothing selected.
  P.TEXT.ADD(BAR.BYTES.VIEW());
}

void HEADINGBAR(const DOCUMENT& D, PAGE& P, std::string_view T) {
  PUT(P, "<TABLE width=\"100%\" bgcolor=\"");
  PUTATTRIBUTE(P, VIEW(D.MAINBACK));
  PUT(P, {"\"><TR><TD><FONT size=\"+3\">", T, "</FONT></TD></TR></TABLE>\r\n"});
}

void PAGEFOOT(PAGE& P) {
  PUT(P, "<HR><I>");
  PUT(P, CREDIT);
  ENDLINE(P, "</I></BODY></HTML>");
}

// Starts the page afresh and writes everything above its body; the caller adds the body and then
// calls ENDPAGE, which adds the foot and stages the page.
void BEGINPAGE(const DOCUMENT& D, PAGE& P, const std::string& FILE, std::string_view NAME,
               int SELECTED, std::string_view TITLE) {
  OPENPAGE(P, FILE);
  PAGEHEAD(D, P, NAME);
  NAVBAR(D, P, SELECTED);
  HEADINGBAR(D, P, TITLE);
}

FAILURE ENDPAGE(PAGE& P) {
  PAGEFOOT(P);
  return CLOSEPAGE(P);
}

// A leading "-" is a marker, not text: "-old" gives a cross in colour C followed by "old". An
// empty line counts as unmarked.
void MARKERLINE(const DOCUMENT& D, PAGE& P, std::string_view L, const STRING& C) {
  const bool MARKED = !L.empty() && L[0] == '-';
  if (MARKED) {
    PUT(P, "\t<FONT color=\"");
    PUTATTRIBUTE(P, VIEW(C));
    // Byte D7 is the multiplication sign in Latin-1 and Windows-1252. Both branches stop inside an
    // open color attribute, which the description colour below completes.
    PUT(P, "\"><B>\xD7</B></FONT><FONT color=\"");
  } else {
    PUT(P, "\t<B> </B> <FONT color=\"");
  }
  PUTATTRIBUTE(P, VIEW(D.DESCFORE));
  PUT(P, {"\">", MARKED ? L.substr(1) : L, "</FONT>\r\n"});
}

