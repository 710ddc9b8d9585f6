// Teardown: every string buffer of the document goes back, and the memory report proves it.

#include <algorithm>

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

namespace {

// Releases LINE[1..COUNT], never past the capacity N.
template <int N>
void RELEASE(TABLE<PSTRING, N>& LINE, int COUNT) {
  for (int I = 1; I <= std::min(COUNT, N); ++I) DISPOSESTRING(LINE[I]);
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

void DOCUMENTATION::RELEASESTRINGS() {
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

void DOCUMENTATION::DONE() {
  RELEASESTRINGS();
  const std::int32_t FREE = MEMAVAIL();
  WRITELN(VIEW("memory at end  : " + PADDEDCSTR(FREE / 1024, 4) + "KB"));
  if (FREE == L)
    WRITELN("all memory was released exactly");
  else
    WRITELN(VIEW(CSTR(L - FREE) + " bytes not released"));
}
