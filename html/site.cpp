// The frameset, the overview, the unit page and the blocks that all content pages share.

#include "html/site.h"

#include <cerrno>

#include "runtime/process.h"
#include "runtime/replace.h"

namespace {

// The fixed entries of the site with their labels and targets, in site order.
struct ENTRY {
  int SELECT;
  const char* LABEL;
  const char* TARGET;
};
constexpr ENTRY FIXEDENTRIES[] = {
    {SELECTUNIT, "Unit Information", "unit.htm"},
    {SELECTCONSTS, "Global Constants", "consts.htm"},
    {SELECTTYPES, "Types", "types.htm"},
    {SELECTVARS, "Variables", "vars.htm"},
};

bool PRESENT(const DOCUMENTATION& D, int SELECT) {
  switch (SELECT) {
    case SELECTCONSTS: return HASCONSTS(D);
    case SELECTTYPES: return HASTYPES(D);
    case SELECTVARS: return HASVARS(D);
    default: return true;
  }
}

}  // namespace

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

bool HASCONSTS(const DOCUMENTATION& D) { return D.DOC.GLOBALCONSTS > 0 && D.CONSTINFO; }
bool HASTYPES(const DOCUMENTATION& D) { return D.DOC.NORMALTYPES + D.DOC.RECORDTYPES > 0 && D.TYPEINFO; }
bool HASVARS(const DOCUMENTATION& D) { return D.DOC.GLOBALVARS > 0 && D.VARINFO; }

void PAGEHEAD(const DOCUMENTATION&, PAGE& P, std::string_view N) {
  PUT(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: ");
  PUT(P, N);
  ENDLINE(P, "</TITLE></HEAD>");
  ENDLINE(P, "<BODY>");
}

void NAVBAR(const DOCUMENTATION& D, PAGE& P, int SELECTED) {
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

void HEADINGBAR(const DOCUMENTATION& D, PAGE& P, std::string_view T) {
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

void BEGINPAGE(const DOCUMENTATION& D, PAGE& P, const std::string& FILE, std::string_view NAME,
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

void MARKERLINE(const DOCUMENTATION& D, PAGE& P, std::string_view L, const STRING& C) {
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

void DOCUMENTATION::CREATEHTML() {
  // Every page name is checked before the first page is composed.
  CHECKPAGENAME("index.htm");
  CHECKPAGENAME("all.htm");
  CHECKPAGENAME("unit.htm");
  if (HASCONSTS(*this)) CHECKPAGENAME("consts.htm");
  if (HASTYPES(*this)) CHECKPAGENAME("types.htm");
  if (HASVARS(*this)) CHECKPAGENAME("vars.htm");
  for (int I = 1; I <= DOC.UOBJECTS; ++I)
    CHECKPAGENAME(std::string(VIEW(DOC.UOBJECT[I].OBJECTNAME)) + ".htm");
  WRITEINDEX();
  WRITEOVERVIEW();
  WRITEUNITPAGE();
  if (HASCONSTS(*this)) WRITECONSTSPAGE();
  if (HASTYPES(*this)) WRITETYPESPAGE();
  if (HASVARS(*this)) WRITEVARSPAGE();
  for (int I = 1; I <= DOC.UOBJECTS; ++I) WRITEOBJECTPAGE(I);
  PUTPAGESINPLACE();
}

void DOCUMENTATION::WRITEINDEX() {
  PAGE P;
  OPENPAGE(P, "index.htm");
  ENDLINE(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: index</TITLE></HEAD>");
  ENDLINE(P,
          "<FRAMESET COLS=\"20%,80%\"><FRAME SRC=\"all.htm\" name=\"main\"/><FRAME SRC=\"unit.htm\" "
          "name=\"sub\"/></FRAMESET></HTML>");
  CLOSEPAGE(P);
}

void DOCUMENTATION::WRITEOVERVIEW() {
  PAGE P;
  OPENPAGE(P, "all.htm");
  ENDLINE(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: overview</TITLE></HEAD>");
  PUT(P, "<TABLE width=\"100%\" bgcolor=\"");
  PUT(P, BARBACK);
  PUT(P, "\"><TR><TD><CENTER><B><FONT size=\"+2\" color=\"black\">Unit ");
  PUT(P, DOC.UNITNAME);
  ENDLINE(P, "</FONT></B></CENTER></TD></TR></TABLE>");
  for (const ENTRY& E : FIXEDENTRIES) {
    if (!PRESENT(*this, E.SELECT)) continue;
    PUT(P, "<CENTER><A HREF=\"");
    PUT(P, E.TARGET);
    PUT(P, "\" target=\"sub\">");
    PUT(P, E.LABEL);
    ENDLINE(P, "</A></CENTER>");
  }
  for (int I = 1; I <= DOC.UOBJECTS; ++I) {
    PUT(P, "<CENTER><A HREF=\"");
    PUT(P, DOC.UOBJECT[I].OBJECTNAME);
    PUT(P, ".htm\" target=\"sub\">Object ");
    PUT(P, DOC.UOBJECT[I].OBJECTNAME);
    ENDLINE(P, "</A></CENTER>");
  }
  PUT(P, "<HR><I>");
  PUT(P, CREDIT);
  ENDLINE(P, "</I></HTML>");
  CLOSEPAGE(P);
}

void DOCUMENTATION::WRITEUNITPAGE() {
  PAGE P;
  BEGINPAGE(*this, P, "unit.htm", "unit information", SELECTUNIT, "Unit Information");
  PUT(P, "<BR><CODE><PRE>unit name:\t<FONT color=\"");
  PUT(P, DESCFORE);
  PUT(P, "\">");
  PUT(P, DOC.UNITNAME);
  ENDLINE(P, "</FONT></PRE></CODE>");
  if (DOC.USESUNITS > 0) {
    for (int I = 1; I <= DOC.USESUNITS; ++I) {
      PUT(P, I == 1 ? "<BR><CODE><PRE>used units:\t<FONT color=\"" : "<BR><CODE><PRE>           \t<FONT color=\"");
      PUT(P, DESCFORE);
      PUT(P, "\">");
      PUT(P, TEXTOF(DOC.USESUNIT[I]));
      ENDLINE(P, "</FONT>");
    }
    ENDLINE(P, "</PRE></CODE>");
  }
  if (DOC.UNITHISTORY.LINES > 0) {
    ENDLINE(P, "<BR><CODE>unit history:</CODE><PRE>");
    const STRING MARKER = STR("#33CC66");
    for (int J = 1; J <= DOC.UNITHISTORY.LINES; ++J)
      MARKERLINE(*this, P, TEXTOF(DOC.UNITHISTORY.LINE[J]), MARKER);
    ENDLINE(P, "</PRE>");
  }
  ENDPAGE(P);
}
