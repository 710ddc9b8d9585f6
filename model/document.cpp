// The document's reporting, its store of texts and the return of its string buffers.

#include "model/document.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "runtime/heap.h"
#include "runtime/process.h"

FATALITY DOCUMENT::ERROROUT(std::uint8_t WHICHPROC, const STRING& ERRORSTRING,
                            std::uint16_t LINENUMBER) {
  // Switched-off hints and warnings leave no trace: they are neither shown nor counted.
  if (WHICHPROC == ERRHINT) {
    if (!HINTS) return FATALITY{};
    ++COUNTHINTS;
  } else if (WHICHPROC == ERRWARNING) {
    if (!WARNINGS) return FATALITY{};
    ++COUNTWARNINGS;
  }
  REPORT(*this, WHICHPROC, ERRORSTRING, LINENUMBER);
  return FATALITY{WHICHPROC == ERRFATAL};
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
  UNPOISONMEMORY(AT, N + 1u);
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

}  // namespace

void DOCUMENT::RELEASESTRINGS() {
  RELEASE(DOC.USESUNIT, DOC.USESUNITS);
  // Every line and every parameter text stands in one of the shared tables, where each entry used
  // belongs to the lines or parameters of one entry: the tables are released whole.
  RELEASE(DOC.POOL, static_cast<int>(DOC.POOLUSED));
  RELEASE(DOC.SIMPLES, static_cast<int>(DOC.SIMPLESUSED));
  RELEASE(DOC.PARAMETERS, static_cast<int>(PARAMETERTEXTS * DOC.PARAMETERSUSED));
  for (int I = 1; I <= std::min<int>(DOC.RECORDTYPES, MAXRECORDTYPES); ++I) {
    RECORDDESC& R = DOC.RECORDTYPE[I];
    RELEASE(R.FIELD, R.FIELDS);
    // Names and types are stored for every field declaration of the body, also past FIELDS;
    // the entries never stored are null.
    RELEASE(R.FIELD_EX, MAXRECFIELDS);
    RELEASE(R.FIELD_TYP, MAXRECFIELDS);
  }
}
