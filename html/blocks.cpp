// The blocks that every page shares, and the page file itself.

#include "html/blocks.h"

#include <cerrno>

#include "runtime/process.h"
#include "runtime/replace.h"

namespace {
// The bytes of the page being composed; one buffer serves every page of the run.
std::string& PAGEBYTES() {
  static std::string BYTES;
  return BYTES;
}
}  // namespace

PAGE::PAGE() : TEXT(PAGEBYTES()) {}

void OPENPAGE(PAGE& P, const std::string& NAME) {
  P.NAME = NAME;
  P.TEXT.clear();
}

void CLOSEPAGE(PAGE& P) {
  std::string_view OPERATION;
  if (int ERR = STAGEFILE(P.NAME, P.TEXT, OPERATION)) IOFAILURE(OPERATION, P.NAME, ERR);
}

void CHECKPAGENAME(const std::string& NAME) {
  if (NAME.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    IOFAILURE("create", NAME, EINVAL);
  if (int ERR = CHECKNEWNAME(NAME)) IOFAILURE("create", NAME, ERR);
}

void PUTPAGESINPLACE() {
  std::string FAILED;
  if (int ERR = PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", FAILED, ERR);
}

bool PRESENT(const DOCUMENT& D, int SELECT) {
  switch (SELECT) {
    case SELECTCONSTS: return HASCONSTS(D);
    case SELECTTYPES: return HASTYPES(D);
    case SELECTVARS: return HASVARS(D);
    default: return true;
  }
}

bool HASCONSTS(const DOCUMENT& D) { return D.DOC.GLOBALCONSTS > 0 && D.CONSTINFO; }
bool HASTYPES(const DOCUMENT& D) { return D.DOC.NORMALTYPES + D.DOC.RECORDTYPES > 0 && D.TYPEINFO; }
bool HASVARS(const DOCUMENT& D) { return D.DOC.GLOBALVARS > 0 && D.VARINFO; }

void PAGEHEAD(const DOCUMENT&, PAGE& P, std::string_view N) {
  PUT(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: ");
  PUT(P, N);
  ENDLINE(P, "</TITLE></HEAD>");
  ENDLINE(P, "<BODY>");
}

void NAVBAR(const DOCUMENT& D, PAGE& P, int SELECTED) {
  PUT(P, "<TABLE bgcolor=\"");
  PUT(P, D.BARBACK);
  ENDLINE(P, "\" border=\"0\"><TR>");
  auto NAVENTRY = [&](bool SEL, std::string_view TARGET, std::string_view LABEL) {
    PUT(P, "<TD bgcolor=\"");
    PUT(P, SEL ? D.BARSELECT : D.BARBACK);
    PUT(P, "\"><A HREF=\"");
    PUT(P, TARGET);
    PUT(P, "\" target=\"sub\"><font color=\"white\">");
    PUT(P, LABEL);
    ENDLINE(P, "</FONT></A></TD>");
  };
  for (const ENTRY& E : FIXEDENTRIES)
    if (PRESENT(D, E.SELECT)) NAVENTRY(E.SELECT == SELECTED, E.TARGET, E.LABEL);
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) {
    const STRING& NAME = D.DOC.UOBJECT[I].OBJECTNAME;
    NAVENTRY(I == SELECTED, std::string(VIEW(NAME)) + ".htm", VIEW(NAME));
  }
  ENDLINE(P, "</TR></TABLE><BR>");
}

void HEADINGBAR(const DOCUMENT& D, PAGE& P, std::string_view T) {
  PUT(P, "<TABLE width=\"100%\" bgcolor=\"");
  PUT(P, D.MAINBACK);
  PUT(P, "\"><TR><TD><FONT size=\"+3\">");
  PUT(P, T);
  ENDLINE(P, "</FONT></TD></TR></TABLE>");
}

void PAGEFOOT(PAGE& P) {
  PUT(P, "<HR><I>");
  PUT(P, CREDIT);
  ENDLINE(P, "</I></BODY></HTML>");
}

void BEGINPAGE(const DOCUMENT& D, PAGE& P, const std::string& FILE, std::string_view NAME,
               int SELECTED, std::string_view TITLE) {
  OPENPAGE(P, FILE);
  PAGEHEAD(D, P, NAME);
  NAVBAR(D, P, SELECTED);
  HEADINGBAR(D, P, TITLE);
}

void ENDPAGE(PAGE& P) {
  PAGEFOOT(P);
  CLOSEPAGE(P);
}

void MARKERLINE(const DOCUMENT& D, PAGE& P, std::string_view L, const STRING& C) {
  PUT(P, "\t");
  if (!L.empty() && L[0] == '-') {
    PUT(P, "<FONT color=\"");
    PUT(P, C);
    PUT(P, "\"><B>\xD7</B></FONT><FONT color=\"");
    PUT(P, D.DESCFORE);
    PUT(P, "\">");
    PUT(P, L.substr(1));
  } else {
    PUT(P, "<B> </B> <FONT color=\"");
    PUT(P, D.DESCFORE);
    PUT(P, "\">");
    PUT(P, L);
  }
  ENDLINE(P, "</FONT>");
}

