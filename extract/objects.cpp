// Object types: one pass over the interface for the object headers and their members, and the
// object header itself.

#include <cstdint>

#include "extract/block.h"
#include "extract/extract.h"
#include "extract/routines.h"
#include "model/useful.h"

namespace {

// The object pass: the block rule with the steps of object headers and fields.
struct OBJECTREADER : BLOCKREADER {
  using BLOCKREADER::BLOCKREADER;

  EXTRACTION RUN();
  // Each handler starts at the tag line T and gives back the line it reads the declaration from,
  // which may lie past the last loaded line (read as empty).
  // Opens the next object: its description, the ancestor's description on the very next line,
  // the name and ancestor name of the declaration line, the first line of SIMPLE.
  LINEREAD GETOBJECTHEADER(int T);
  // Adds a field to the current object: description, name and type, one more SIMPLE line.
  LINEREAD GETFIELD(int T);
};

EXTRACTION OBJECTREADER::RUN() {
  bool FOUND = false;
  DOC.UOBJECTS = 0;
  const int LAST = FLINES;  // the bound is taken once, before the pass
  // Each handler leaves I on the line it read last; the next tag is looked for on that line,
  // by the marks of the line I is on. A line whose marks hold none of these tags and do not end
  // the interface is passed over.
  constexpr std::uint32_t OBJECTTAG = SOURCELINES::TAGBIT("{O");
  const ROUTINEKIND* const ROUTINES[] = {&CONSTRUCTORKIND, &DESTRUCTORKIND, &METHODKIND};
  const std::uint32_t FIELDTAG = SOURCELINES::TAGBIT(FIELDBLOCK.TAG);
  std::uint32_t WANTED = SOURCELINES::ENDBIT | OBJECTTAG | FIELDTAG;
  for (const ROUTINEKIND* KIND : ROUTINES) WANTED |= SOURCELINES::TAGBIT(KIND->BLOCK.TAG);
  for (int I = FLINE.NEXTMARKED(1, LAST, WANTED); I <= LAST;
       I = FLINE.NEXTMARKED(I + 1, LAST, WANTED)) {
    std::uint32_t MARKS = FLINE.MARKSAT(I);
    if ((MARKS & SOURCELINES::ENDBIT) != 0) break;  // tested only where a step starts
    if ((MARKS & OBJECTTAG) != 0) {
      FOUND = true;
      const LINEREAD DECL = GETOBJECTHEADER(I);
      if (DECL) return DECL.FATAL;
      MARKS = FLINE.MARKSAT(I = DECL.LINE);
    }
    if (DOC.UOBJECTS == 0) continue;  // a member tag with no object yet is an ordinary line
    for (const ROUTINEKIND* KIND : ROUTINES) {
      if ((MARKS & SOURCELINES::TAGBIT(KIND->BLOCK.TAG)) == 0) continue;
      const LINEREAD DECL = GETROUTINE(*this, I, *KIND);
      if (DECL) return DECL.FATAL;
      MARKS = FLINE.MARKSAT(I = DECL.LINE);
    }
    if ((MARKS & FIELDTAG) == 0) continue;
    const LINEREAD DECL = GETFIELD(I);
    if (DECL) return DECL.FATAL;
    I = DECL.LINE;
  }
  return FOUND;
}

LINEREAD OBJECTREADER::GETOBJECTHEADER(int T) {
  if (++DOC.UOBJECTS > MAXOBJECTS)
    return ERROROUT(ERRFATAL, "too many objects, max. " + CSTR(MAXOBJECTS), T);
  OBJECT_RECORD& O = DOC.UOBJECT[DOC.UOBJECTS];
  // The new object's members follow those of the object before it in the shared tables.
  if (DOC.UOBJECTS == 1) {
    O.C.AT = DOC.CONSTRUCTORS.AT;
    O.D.AT = DOC.DESTRUCTORS.AT;
    O.M.AT = DOC.METHODS.AT;
    O.F.AT = DOC.FIELDS.AT;
  } else {
    const OBJECT_RECORD& BEFORE = DOC.UOBJECT[DOC.UOBJECTS - 1];
    O.C.AT = BEFORE.C.AT + BEFORE.CS;
    O.D.AT = BEFORE.D.AT + BEFORE.DS;
    O.M.AT = BEFORE.M.AT + BEFORE.MS;
    O.F.AT = BEFORE.F.AT + BEFORE.FS;
  }
  O.FS = O.CS = O.DS = O.MS = 0;
  O.OBJECTDESC.LINES = O.INHERITEDDESC.LINES = O.OBJECTHISTORY.LINES = O.SIMPLE.LINES = 0;
  const LINEREAD OWN = READBLOCK(T, OBJECTBLOCK, O.OBJECTDESC.LINES, O.OBJECTDESC.LINE);
  if (OWN) return OWN;
  int I = OWN.LINE + 1;
  if (TAGGED(I, ANCESTORBLOCK.TAG)) {  // only on the very next line
    const LINEREAD AN = READBLOCK(I, ANCESTORBLOCK, O.INHERITEDDESC.LINES, O.INHERITEDDESC.LINE);
    if (AN) return AN;
    I = AN.LINE + 1;
  }
  const STRING& DECL = LINEAT(I);
  const int EQUALS = POS('=', DECL);
  NOTEBLOCK(OBJECTBLOCK.TAG, T, I, I, EQUALS > 0 ? EQUALS - 1 : 0);  // the name, before the "="
  if (EQUALS == 0)
    return ERROROUT(ERRFATAL,
                    "\"=object\"-statement has to follow \"{O...} [{I..}]\" on the next line", I);
  // As it stands, a blank before "=" included.
  SETTEXT(O.OBJECTNAME, COPYVIEW(VIEW(DECL), 1, EQUALS - 1));
  if (const int OPEN = POS('(', DECL); OPEN > 0) {
    const int CLOSE = POS(')', DECL);
    if (OPEN > CLOSE)
      return ERROROUT(ERRFATAL, "\"(\" has to be on the same line with \")\"", I);
    SETTEXT(O.INHERITEDNAME, RENORMALISED(COPYVIEW(VIEW(DECL), OPEN + 1, CLOSE - OPEN - 1)));
  }
  if (auto F = ADDSIMPLELINE(O.SIMPLE.LINES, O.SIMPLE.LINE, RENORMALISED(DECL), I); F) return F;
  return I;
}

LINEREAD OBJECTREADER::GETFIELD(int T) {
  OBJECT_RECORD& O = DOC.UOBJECT[DOC.UOBJECTS];
  if (++O.FS > MAXFIELDS) return ERROROUT(ERRFATAL, "too many fields, max. " + CSTR(MAXFIELDS), T);
  FIELDDESC& F = O.F[O.FS];
  F.LINES = 0;
  const LINEREAD END = READBLOCK(T, FIELDBLOCK, F.LINES, F.LINE);
  if (END) return END;
  const int I = END.LINE + 1;
  NOTEBLOCK(FIELDBLOCK.TAG, T, I, I, FIELDEND(LINEAT(I)));
  const STRING& DECL = LINEAT(I);
  if (auto FATAL = ADDSIMPLELINE(O.SIMPLE.LINES, O.SIMPLE.LINE, DECL, I); FATAL) return FATAL;
  // Name and type stay as they stand; without ":" the type is the text before the ";".
  const int COLON = POS(':', DECL);
  SETTEXT(F.NAME, COPYVIEW(VIEW(DECL), 1, COLON - 1));
  SETTEXT(F.TYP, COPYVIEW(VIEW(DECL), COLON + 1, POS(';', DECL) - COLON - 1));
  return I;
}

}  // namespace

EXTRACTION GETOBJECTS(DOCUMENT& D) { return OBJECTREADER(D).RUN(); }
