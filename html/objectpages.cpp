// One page per object type: description, ancestor, fields and the routine blocks.

#include "html/objectpages.h"

#include <string>

#include "html/blocks.h"

namespace {

// The header row of a table with name, type and description columns; ATTRIBUTES are the
// table's own.
void TABLEHEAD(PAGE& P, std::string_view ATTRIBUTES) {
  PUT(P, "<TABLE ");
  PUT(P, ATTRIBUTES);
  ENDLINE(P, "><TR><TH>field name</TH><TH>field type</TH><TH>description</TH></TR>");
}

// One table row: NAME in NAMECOLOUR and TYPE in TYPECOLOUR as page text, DESCRIPTION in
// DESCFORE as written.
void TABLEROW(const DOCUMENT& D, PAGE& P, std::string_view NAMECOLOUR, std::string_view NAME,
              std::string_view TYPECOLOUR, std::string_view TYPE, std::string_view DESCRIPTION) {
  PUT(P, "<TR><TD><FONT color=\"");
  PUTATTRIBUTE(P, NAMECOLOUR);
  PUT(P, "\">");
  PUTTEXT(P, NAME);
  PUT(P, "</FONT></TD><TD><FONT color=\"");
  PUTATTRIBUTE(P, TYPECOLOUR);
  PUT(P, "\">");
  PUTTEXT(P, TYPE);
  PUT(P, "</FONT></TD><TD><FONT color=\"");
  PUTATTRIBUTE(P, VIEW(D.DESCFORE));
  PUT(P, {"\">", DESCRIPTION, "</FONT></TD></TR>\r\n"});
}

// How the routine blocks of one kind are shown.
struct ROUTINESHOWN {
  std::string_view TITLE;
  std::string_view TYPECOLOUR;  // of the parameter types
  bool RESULTROW;               // a result type gets its own row
};

// The declaration, the table of parameters and result, and the description lines of R.
void ROUTINEBLOCK(const DOCUMENT& D, PAGE& P, const METHODDESC& R, const ROUTINESHOWN& SHOWN) {
  PUT(P, "<BR><CODE><FONT size=\"+1\">");
  PUTTEXT(P, VIEW(R.EXPRESSION));
  ENDLINE(P, "</FONT></CODE><BR>");
  if (R.ARGS > 0 || !R.RETURN_TYP.EMPTY()) {
    TABLEHEAD(P, "width=\"100%\" border=\"1\"");
    for (int K = 1; K <= R.ARGS; ++K)
      TABLEROW(D, P, "black", TEXTOF(R.ARG_EX[K]), SHOWN.TYPECOLOUR, TEXTOF(R.ARG_TYP[K]),
               TEXTOF(R.ARG[K]));
    if (SHOWN.RESULTROW && !R.RETURN_TYP.EMPTY())
      TABLEROW(D, P, "green", "RETURN", VIEW(D.FIELDTYPE), VIEW(R.RETURN_TYP), VIEW(R.RETURN));
    ENDLINE(P, "</TABLE>");
  }
  ENDLINE(P, "<PRE>");
  for (int K = 1; K <= R.LINES; ++K) MARKERLINE(D, P, TEXTOF(R.LINE[K]), D.MAINBACK);
  ENDLINE(P, "</PRE>");
}

// The section of one kind of routine; none of them, no section.
template <int N>
void ROUTINESECTION(const DOCUMENT& D, PAGE& P, const SLICE<METHODDESC, N>& R, int COUNT,
                    const ROUTINESHOWN& SHOWN) {
  if (COUNT == 0) return;
  ENDLINE(P, "<BR>");
  HEADINGBAR(D, P, SHOWN.TITLE);
  for (int J = 1; J <= COUNT; ++J) ROUTINEBLOCK(D, P, R[J], SHOWN);
}

}  // namespace

FAILURE WRITEOBJECTPAGE(const DOCUMENT& D, PAGEWRITER& W, int I) {
  const OBJECT_RECORD& O = D.DOC.UOBJECT[I];
  const std::string NAME(VIEW(O.OBJECTNAME));
  PAGE P(W);
  // The file name is the object's name whole, as the links have it.
  BEGINPAGE(D, P, NAME + ".htm", "object " + ESCAPED(NAME, ESCAPING::TEXT), I,
            "Main Object Information");
  if (O.OBJECTDESC.LINES > 0) {
    PUT(P, "<FONT color=");
    P.TEXT.ADDAS(VIEW(D.DESCFORE), ESCAPING::BARE);  // the one value without quotes
    ENDLINE(P, "><PRE>");
    for (int J = 1; J <= O.OBJECTDESC.LINES; ++J) ENDLINE(P, TEXTOF(O.OBJECTDESC.LINE[J]));
    ENDLINE(P, "</PRE></FONT>");
  }
  if (!O.INHERITEDNAME.EMPTY()) {
    ENDLINE(P, "<BR>");
    HEADINGBAR(D, P, "Inherited");
    for (int J = 1; J <= O.INHERITEDDESC.LINES; ++J) {
      PUT(P, "<FONT color=\"");
      PUTATTRIBUTE(P, VIEW(D.DESCFORE));
      PUT(P, "\">");
      PUT(P, TEXTOF(O.INHERITEDDESC.LINE[J]));
      ENDLINE(P, "</FONT><BR>");
    }
  }
  if (O.FS > 0) {
    ENDLINE(P, "<BR>");
    HEADINGBAR(D, P, "Fields");
    TABLEHEAD(P, "border=\"1\" width=\"100%\"");
    for (int J = 1; J <= O.FS; ++J) {
      const FIELDDESC& F = O.F[J];
      // Only the first description line of a field is shown.
      TABLEROW(D, P, "black", VIEW(F.NAME), "#AA00EE", VIEW(F.TYP),
               F.LINES > 0 ? TEXTOF(F.LINE[1]) : "");
    }
    ENDLINE(P, "</TABLE>");
  }
  ROUTINESECTION(D, P, O.C, O.CS, {"Constructor(s)", "#AA00EE", false});
  ROUTINESECTION(D, P, O.D, O.DS, {"Destructor(s)", VIEW(D.FIELDTYPE), false});
  ROUTINESECTION(D, P, O.M, O.MS, {"Method(s)", VIEW(D.FIELDTYPE), true});
  ENDLINE(P, "<BR>");
  return ENDPAGE(P);
}
