// The constants, types and variables pages: each declaration with its description lines.

#include "html/pages.h"

#include <string>
#include <string_view>

#include "html/blocks.h"

namespace {

// One stored description line L in italics, in the description colour; no line break tag.
void DESCLINE(const DOCUMENT& D, PAGE& P, const PSTRING L) {
  PUT(P, "<FONT color=\"");
  PUTATTRIBUTE(P, VIEW(D.DESCFORE));
  PUT(P, "\"><I>");
  PUT(P, TEXTOF(L));
  ENDLINE(P, "</I></FONT>");
}

// A declaration in the constant colour, in a table of its own, and its description lines.
void DECLARATION(const DOCUMENT& D, PAGE& P, const DESC& E) {
  PUT(P, "<TABLE width=\"100%\"><TR><TD><CODE><FONT color=\"");
  PUTATTRIBUTE(P, VIEW(D.CONSTFORE));
  PUT(P, "\">");
  PUTTEXT(P, VIEW(E.EXPRESSION));
  ENDLINE(P, "</FONT></CODE></TD></TR></TABLE>");
  for (int J = 1; J <= E.LINES; ++J) DESCLINE(D, P, E.LINE[J]);
}

// A cell of a field row: the text in the colour C, as page text when CODE, else as written.
void FIELDCELL(PAGE& P, const STRING& C, const PSTRING TEXT, bool CODE) {
  PUT(P, "<TD><FONT color=\"");
  PUTATTRIBUTE(P, VIEW(C));
  PUT(P, "\">");
  if (CODE)
    PUTTEXT(P, TEXTOF(TEXT));
  else
    PUT(P, TEXTOF(TEXT));
  PUT(P, "</FONT></TD>");
}

// A record type: its source lines as they stand, its description and the table of its fields,
// the j-th description beside the j-th declared name and type.
void RECORDTYPE(const DOCUMENT& D, PAGE& P, const RECORDDESC& R) {
  for (int J = 1; J <= R.SLINES; ++J) {
    PUTTEXT(P, TEXTOF(R.SLINE[J]));
    ENDLINE(P);
  }
  for (int J = 1; J <= R.LINES; ++J) DESCLINE(D, P, R.LINE[J]);
  ENDLINE(P,
          "<TABLE border=\"1\" width=\"100%\"><TR><TH>field name</TH><TH>field "
          "type</TH><TH>description</TH></TR>");
  for (int J = 1; J <= R.FIELDS; ++J) {
    PUT(P, "<TR>");
    FIELDCELL(P, D.FIELDNAME, R.FIELD_EX[J], true);
    FIELDCELL(P, D.FIELDTYPE, R.FIELD_TYP[J], true);
    FIELDCELL(P, D.DESCFORE, R.FIELD[J], false);
    ENDLINE(P, "</TR>");
  }
  ENDLINE(P, "</TABLE>");
}

// A page of declarations (constants, variables): ENTRIES[0 .. COUNT - 1], each in a table of its
// own with its description lines.
FAILURE DECLARATIONSPAGE(const DOCUMENT& D, PAGEWRITER& W, const std::string& FILE,
                         std::string_view NAME, int SELECTED, std::string_view TITLE,
                         const DESC* ENTRIES, int COUNT) {
  PAGE P(W);
  BEGINPAGE(D, P, FILE, NAME, SELECTED, TITLE);
  ENDLINE(P, "<BR>");
  for (int I = 0; I < COUNT; ++I) DECLARATION(D, P, ENTRIES[I]);
  return ENDPAGE(P);
}

}  // namespace

FAILURE WRITECONSTSPAGE(const DOCUMENT& D, PAGEWRITER& W) {
  return DECLARATIONSPAGE(D, W, "consts.htm", "global constants", SELECTCONSTS,
                          "Global Constants", D.DOC.GLOBALCONST.AT, D.DOC.GLOBALCONSTS);
}

FAILURE WRITETYPESPAGE(const DOCUMENT& D, PAGEWRITER& W) {
  PAGE P(W);
  // The "Normal Types" heading is written even without normal types.
  BEGINPAGE(D, P, "types.htm", "types", SELECTTYPES, "Normal Types");
  ENDLINE(P, "<BR>");
  for (int I = 1; I <= D.DOC.NORMALTYPES; ++I) {
    const DESC& T = D.DOC.NORMALTYPE[I];
    PUT(P, "<PRE>");
    PUTTEXT(P, VIEW(T.EXPRESSION));
    ENDLINE(P, "</PRE>");
    for (int J = 1; J <= T.LINES; ++J) DESCLINE(D, P, T.LINE[J]);
  }
  PUT(P, "<BR>");
  HEADINGBAR(D, P, "Record Types");  // on the line of the "<BR>", even without records
  ENDLINE(P, "<BR>");
  for (int I = 1; I <= D.DOC.RECORDTYPES; ++I) RECORDTYPE(D, P, D.DOC.RECORDTYPE[I]);
  return ENDPAGE(P);
}

FAILURE WRITEVARSPAGE(const DOCUMENT& D, PAGEWRITER& W) {
  return DECLARATIONSPAGE(D, W, "vars.htm", "global variables", SELECTVARS,
                          "Global Variables", D.DOC.GLOBALVAR.AT, D.DOC.GLOBALVARS);
}
