// Types: each "{T" block with the declaration after it, sorted into normal and record types. A
// record type keeps its source lines, its description and a field table whose descriptions come
// from the block's ">" lines and whose names and types come from the record body.

#include "extract/block.h"
#include "extract/extract.h"
#include "model/useful.h"

namespace {

// Whether T, the first line of a type declaration, declares a record: "RECORD" in any case that
// does not stand in front of the "=", so that a name such as TRecordList does not count.
bool ISRECORD(STRING T) {
  for (int AT = UPOS("RECORD", T); AT > 0 && AT < POS('=', T);
       AT = UPOS("RECORD", T))
    DELETE(T, AT, 6);
  return UPOS("RECORD", T) > 0;
}

// The text of S from FROM up to, not including, its first "}".
STRING UPTOBRACE(const STRING& S, int FROM) { return COPY(S, FROM, POS('}', S) - FROM); }


// The types pass: the block rule with the steps of normal and record types.
struct TYPEREADER : BLOCKREADER {
  using BLOCKREADER::BLOCKREADER;

  EXTRACTION RUN();
  // The normal type whose block starts on line J, with its declaration; gives back the line that
  // holds the declaration's ";". An eleventh normal type is fatal.
  LINEREAD READNORMALTYPE(int J);
  // The record type whose block runs from line J to its closing line C, with the record body
  // from C + 1; gives back the line that ends the record. An eleventh record type is fatal.
  LINEREAD READRECORDTYPE(int J, int C);
  // The record's block: ">" lines become field descriptions, the other lines description lines,
  // texts kept as they stand. The lines before C are normalised in place.
  FATALITY READRECORDBLOCK(int J, int C, RECORDDESC& R);
  // Adds TEXT, found on line I, as one more field description; the 51st is fatal.
  FATALITY ADDRECFIELD(RECORDDESC& R, const STRING& TEXT, int I);
  // Stores the record's source lines from line FROM and the names and types of its field
  // declarations, up to the line that holds "END;" in any case; gives back that line. No such
  // line is the fatal diagnostic "end; expected, but not found".
  LINEREAD READRECORDBODY(int FROM, RECORDDESC& R);
  // How much of line END, which ends the record whose body starts on line FROM, the types page
  // shows: the name and type of a field declared there, when the field table has its row, else
  // nothing (the page shows "end;" in its place).
  int SHOWNOFEND(int FROM, int END, const RECORDDESC& R) const;
};

EXTRACTION TYPEREADER::RUN() {
  bool FOUND = false;
  const int LAST = FLINES;
  for (int I = FLINE.NEXTTAGGED(1, "{T", LAST); I != 0; I = FLINE.NEXTTAGGED(I + 1, "{T", LAST)) {
    const LINEREAD C = FINDCLOSE(I);  // the "}" is looked for before anything is read
    if (C) return C.FATAL;
    const LINEREAD END =
        ISRECORD(LINEAT(C.LINE + 1)) ? READRECORDTYPE(I, C.LINE) : READNORMALTYPE(I);
    if (END) return END.FATAL;
    I = END.LINE;
    FOUND = true;
  }
  return FOUND;
}

LINEREAD TYPEREADER::READNORMALTYPE(int J) {
  if (++DOC.NORMALTYPES > MAXNORMALTYPES)
    return ERROROUT(ERRFATAL, "too many normal types, max. " + CSTR(MAXNORMALTYPES), J);
  DESC& T = DOC.NORMALTYPE[DOC.NORMALTYPES];
  const LINEREAD END = READBLOCK(J, TYPEBLOCK, T.LINES, T.LINE);
  if (END) return END;
  const LINEREAD LAST = TAKEEXPRESSION(END.LINE + 1, T.EXPRESSION);
  if (LAST) return LAST;
  NOTEEXPRESSION(TYPEBLOCK.TAG, J, END.LINE + 1, T.EXPRESSION);
  return LAST;
}

LINEREAD TYPEREADER::READRECORDTYPE(int J, int C) {
  if (++DOC.RECORDTYPES > MAXRECORDTYPES)
    return ERROROUT(ERRFATAL, "too many record types, max. " + CSTR(MAXRECORDTYPES), J);
  RECORDDESC& R = DOC.RECORDTYPE[DOC.RECORDTYPES];
  R.FIELDS = 0;
  R.LINES = 0;
  R.SLINES = 0;
  if (auto F = READRECORDBLOCK(J, C, R); F) return F;
  const LINEREAD END = READRECORDBODY(C + 1, R);
  if (END) return END;
  NOTEBLOCK(TYPEBLOCK.TAG, J, C + 1, END.LINE, SHOWNOFEND(C + 1, END.LINE, R));
  return END;
}

int TYPEREADER::SHOWNOFEND(int FROM, int END, const RECORDDESC& R) const {
  if (END == FROM || POS(':', LINEAT(END)) == 0) return 0;
  int K = 0;  // the field declaration that line END is
  for (int I = FROM + 1; I <= END; ++I) K += POS(':', LINEAT(I)) > 0;
  return K <= R.FIELDS ? FIELDEND(LINEAT(END)) : 0;
}

// The texts of a record's block are kept as they stand, leading blanks included, and no layout
// of the block is hinted at.
FATALITY TYPEREADER::READRECORDBLOCK(int J, int C, RECORDDESC& R) {
  if (C == J)  // tag, text and "}" on one line
    return ADDDESCLINE(R.LINES, R.LINE, UPTOBRACE(FLINE[J], TAGPOS("{T", FLINE[J]) + 2), J);
  for (int I = J; I < C; ++I) {
    D.FLINE.NORMALISE(I);  // in place: the extractors after this one see the normalised line
    const STRING& S = FLINE[I];
    FATALITY F;
    if (POS('>', S) == 1)
      F = ADDRECFIELD(R, COPY(S, 2, MAXSTRING), I);
    else if (I != J)
      F = ADDDESCLINE(R.LINES, R.LINE, S, I);
    else if (!ISONLY("{T", VIEW(S)))
      F = ADDDESCLINE(R.LINES, R.LINE, COPY(S, TAGPOS("{T", S) + 2, MAXSTRING), I);
    if (F) return F;
  }
  const STRING& CLOSING = FLINE[C];
  if (POS('>', CLOSING) == 1) return ADDRECFIELD(R, UPTOBRACE(CLOSING, 2), C);
  if (!ISONLY("}", VIEW(CLOSING))) return ADDDESCLINE(R.LINES, R.LINE, UPTOBRACE(CLOSING, 1), C);
  return FATALITY{};
}

FATALITY TYPEREADER::ADDRECFIELD(RECORDDESC& R, const STRING& TEXT, int I) {
  if (++R.FIELDS > MAXRECFIELDS)
    return ERROROUT(ERRFATAL, "too many record fields, max. " + CSTR(MAXRECFIELDS), I);
  R.FIELD[R.FIELDS] = NEWSTRING(TEXT);
  return FATALITY{};
}

// The body's first line is never a field declaration; every later line up to and including the
// one with "END;" is. The line with "END;" is not stored: a plain "end;" takes its place. Field
// declarations past the table's capacity are passed over.
LINEREAD TYPEREADER::READRECORDBODY(int FROM, RECORDDESC& R) {
  int K = 0;  // field declarations met so far
  int I = FROM;
  while (I <= FLINES && UPOS("END;", FLINE[I]) == 0) {
    if (auto F = ADDDESCLINE(R.SLINES, R.SLINE, FLINE[I], I); F) return F;
    const STRING& S = LINEAT(++I);
    const int COLON = POS(':', S);
    if (COLON == 0 || ++K > MAXRECFIELDS) continue;
    const int SEMI = POS(';', S);
    R.FIELD_EX[K] = NEWSTRING(COPYVIEW(VIEW(S), 1, COLON - 1));
    R.FIELD_TYP[K] = NEWSTRING(SEMI > 0 ? COPYVIEW(VIEW(S), COLON + 1, SEMI - COLON - 1) : "");
  }
  if (I > FLINES) return ERROROUT(ERRFATAL, "end; expected, but not found", FLINES + 1);
  if (auto F = ADDDESCLINE(R.SLINES, R.SLINE, STR("end;"), I); F) return F;
  return I;
}

}  // namespace

EXTRACTION GETTYPES(DOCUMENT& D) { return TYPEREADER(D).RUN(); }
