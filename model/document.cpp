// The document's reporting, its store of texts and the return of its string buffers.

#include "model/document.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "runtime/process.h"

void DOCUMENT::ERROROUT(std::uint8_t WHICHPROC, const STRING& ERRORSTRING,
                        std::uint16_t LINENUMBER) {
  // Switched-off hints and warnings leave no trace: they are neither shown nor counted.
  if (WHICHPROC == ERRHINT) {
    if (!HINTS) return;
    ++COUNTHINTS;
  } else if (WHICHPROC == ERRWARNING) {
    if (!WARNINGS) return;
    ++COUNTWARNINGS;
  }
  REPORT(*this, WHICHPROC, ERRORSTRING, LINENUMBER);
  if (WHICHPROC == ERRFATAL) HALT(1);  // a reporter that came back does not undo the end
}

void DOCUMENT::SETTEXT(STOREDSTRING& FIELD, std::string_view S) {
  assert(S.size() <= MAXSTRING);
  if (S.empty()) {
    FIELD.AT = nullptr;
    return;
  }
  // A run assigns every field a bounded number of times, so the store is never full; should it
  // be, the run ends rather than lose the text.
  const auto N = static_cast<std::uint32_t>(S.size());
  if (TEXTSUSED + N + 1u > sizeof(TEXTS)) OUTOFMEMORY();
  char* AT = TEXTS + TEXTSUSED;
  AT[0] = static_cast<char>(N);
  std::memcpy(AT + 1, S.data(), N);
  TEXTSUSED += N + 1u;
  FIELD.AT = reinterpret_cast<const STRING*>(AT);
}

namespace {

// Releases LINE[1..COUNT], never past the capacity N.
template <int N>
void RELEASE(TABLE<PSTRING, N>& LINE, int COUNT) {
  for (int I = 1; I <= std::min(COUNT, N); ++I) DISPOSESTRING(LINE[I]);
}

// Releases the pooled lines LINE[1..COUNT], never past the capacity; a table with no line added
// has no place in the pool.
void RELEASE(LINETABLE& LINE, int COUNT) {
  if (LINE.AT == nullptr) return;
  for (int I = 1; I <= std::min(COUNT, MAXDESCLINES); ++I) DISPOSESTRING(LINE[I]);
}

void RELEASEROUTINES(METHODDESC* R, int COUNT, int CAPACITY) {
  for (int I = 0; I < std::min(COUNT, CAPACITY); ++I) {
    RELEASE(R[I].LINE, R[I].LINES);
    for (int K = 1; K <= std::min<int>(R[I].ARGS, MAXARGS); ++K) {
      DISPOSESTRING(R[I].ARG_EX[K]);
      DISPOSESTRING(R[I].ARG[K]);
      DISPOSESTRING(R[I].ARG_TYP[K]);
    }
  }
}

void RELEASEOBJECT(OBJECT_RECORD& O) {
  RELEASE(O.OBJECTDESC.LINE, O.OBJECTDESC.LINES);
  RELEASE(O.OBJECTHISTORY.LINE, O.OBJECTHISTORY.LINES);
  RELEASE(O.SIMPLE.LINE, O.SIMPLE.LINES);
  RELEASE(O.INHERITEDDESC.LINE, O.INHERITEDDESC.LINES);
  for (int J = 1; J <= std::min<int>(O.FS, MAXFIELDS); ++J) RELEASE(O.F[J].LINE, O.F[J].LINES);
  RELEASEROUTINES(O.C.AT, O.CS, MAXCONSTRUCTORS);
  RELEASEROUTINES(O.D.AT, O.DS, MAXDESTRUCTORS);
  RELEASEROUTINES(O.M.AT, O.MS, MAXMETHODS);
}

}  // namespace

void DOCUMENT::RELEASESTRINGS() {
  RELEASE(DOC.USESUNIT, DOC.USESUNITS);
  RELEASE(DOC.UNITHISTORY.LINE, DOC.UNITHISTORY.LINES);
  for (int I = 1; I <= std::min<int>(DOC.GLOBALCONSTS, MAXGLOBALCONSTS); ++I)
    RELEASE(DOC.GLOBALCONST[I].LINE, DOC.GLOBALCONST[I].LINES);
  for (int I = 1; I <= std::min<int>(DOC.NORMALTYPES, MAXNORMALTYPES); ++I)
    RELEASE(DOC.NORMALTYPE[I].LINE, DOC.NORMALTYPE[I].LINES);
  for (int I = 1; I <= std::min<int>(DOC.RECORDTYPES, MAXRECORDTYPES); ++I) {
    RECORDDESC& R = DOC.RECORDTYPE[I];
    RELEASE(R.LINE, R.LINES);
    RELEASE(R.FIELD, R.FIELDS);
    // Names and types are stored for every field declaration of the body, also past FIELDS;
    // the entries never stored are null.
    RELEASE(R.FIELD_EX, MAXRECFIELDS);
    RELEASE(R.FIELD_TYP, MAXRECFIELDS);
    RELEASE(R.SLINE, R.SLINES);
  }
  for (int I = 1; I <= std::min<int>(DOC.GLOBALVARS, MAXGLOBALVARS); ++I)
    RELEASE(DOC.GLOBALVAR[I].LINE, DOC.GLOBALVAR[I].LINES);
  for (int I = 1; I <= std::min<int>(DOC.UOBJECTS, MAXOBJECTS); ++I) RELEASEOBJECT(DOC.UOBJECT[I]);
}

