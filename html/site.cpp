// The frameset, the overview and the unit page.

#include "html/site.h"

#include "html/blocks.h"

// Writes the frameset, the link list shown in its left frame and the unit page shown first in its
// right one. Each function composes its page in the writer's one shared buffer, so a page has to
// be closed before the next is opened. The links of the list name the frame "sub" as their target,
// so a click changes the content and leaves the list standing.
FAILURE WRITEINDEX(const DOCUMENT&, PAGEWRITER& W) {
  PAGE P(W);
  OPENPAGE(P, "index.htm");
  ENDLINE(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: index</TITLE></HEAD>");
  ENDLINE(P,
          "<FRAMESET COLS=\"20%,80%\"><FRAME SRC=\"all.htm\" name=\"main\"/><FRAME SRC=\"unit.htm\" "
          "name=\"sub\"/></FRAMESET></HTML>");
  return CLOSEPAGE(P);
}

FAILURE WRITEOVERVIEW(const DOCUMENT& D, PAGEWRITER& W) {
  PAGE P(W);
  OPENPAGE(P, "all.htm");
  ENDLINE(P, "<HTML><HEAD><TITLE>Ruvela Software's Kavrin: overview</TITLE></HEAD>");
  PUT(P, "<TABLE width=\"100%\" bgcolor=\"");
  PUTATTRIBUTE(P, VIEW(D.BARBACK));
  PUT(P, "\"><TR><TD><CENTER><B><FONT size=\"+2\" color=\"black\">Unit ");
  PUTTEXT(P, VIEW(D.DOC.UNITNAME));
  ENDLINE(P, "</FONT></B></CENTER></TD></TR></TABLE>");
  for (const ENTRY& E : FIXEDENTRIES) {
    if (!PRESENT(D, E.SELECT)) continue;
    PUT(P, "<CENTER><A HREF=\"");
    PUT(P, E.TARGET);
    PUT(P, "\" target=\"sub\">");
    PUT(P, E.LABEL);
    ENDLINE(P, "</A></CENTER>");
  }
  for (int I = 1; I <= D.DOC.UOBJECTS; ++I) {
    const std::string_view NAME = VIEW(D.DOC.UOBJECT[I].OBJECTNAME);
    PUT(P, "<CENTER><A HREF=\"");
    // Escaped as a link, since a "#" left plain would end the path there; "%23" leads back to the
    // file name, which holds the name unescaped.
    P.TEXT.ADDAS(NAME, ESCAPING::LINK);
    PUT(P, ".htm\" target=\"sub\">Object ");
    PUTTEXT(P, NAME);
    ENDLINE(P, "</A></CENTER>");
  }
  PUT(P, "<HR><I>");
  PUT(P, CREDIT);
  ENDLINE(P, "</I></HTML>");
  return CLOSEPAGE(P);
}

FAILURE WRITEUNITPAGE(const DOCUMENT& D, PAGEWRITER& W) {
  PAGE P(W);
  BEGINPAGE(D, P, "unit.htm", "unit information", SELECTUNIT, "Unit Information");
  PUT(P, "<BR><CODE><PRE>unit name:\t<FONT color=\"");
  PUTATTRIBUTE(P, VIEW(D.DESCFORE));
  PUT(P, "\">");
  PUTTEXT(P, VIEW(D.DOC.UNITNAME));
  ENDLINE(P, "</FONT></PRE></CODE>");
  if (D.DOC.USESUNITS > 0) {
    for (int I = 1; I <= D.DOC.USESUNITS; ++I) {
      // Later rows put as many blanks as the label has characters before the tab, so the unit
      // names line up.
      PUT(P, I == 1 ? "<BR><CODE><PRE>used units:\t<FONT color=\"" : "<BR><CODE><PRE>           \t<FONT color=\"");
      PUTATTRIBUTE(P, VIEW(D.DESCFORE));
      PUT(P, "\">");
      PUTTEXT(P, TEXTOF(D.DOC.USESUNIT[I]));
      ENDLINE(P, "</FONT>");
    }
    ENDLINE(P, "</PRE></CODE>");
  }
  if (D.DOC.UNITHISTORY.LINES > 0) {
    ENDLINE(P, "<BR><CODE>unit history:</CODE><PRE>");
    // MARKERLINE takes its colour as a STRING, so the literal is converted once for all lines.
    const STRING MARKER = STR("#33CC66");
    for (int J = 1; J <= D.DOC.UNITHISTORY.LINES; ++J)
      MARKERLINE(D, P, TEXTOF(D.DOC.UNITHISTORY.LINE[J]), MARKER);
    ENDLINE(P, "</PRE>");
  }
  return ENDPAGE(P);
}
