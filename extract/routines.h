// The three kinds of routine that an object documents, and what sets them apart.
#ifndef KAVRIN2A_EXTRACT_ROUTINES_H_
#define KAVRIN2A_EXTRACT_ROUTINES_H_

#include <cstdint>

#include "extract/block.h"
#include "model/records.h"

// Constructors, destructors and methods are read alike; they differ in their table, its
// capacity and message, the texts of the block's overflow diagnostics, and in whether a
// declaration line without ")" still gives a result type.
struct ROUTINEKIND {
  const BLOCKKIND& BLOCK;                         // tag, tests and overflow texts of the block
  std::uint8_t OBJECT_RECORD::*COUNT;             // CS, DS or MS
  METHODDESC& (*ENTRY)(OBJECT_RECORD& O, int K);  // C[K], D[K] or M[K]
  int CAPACITY;
  const char* FULL;      // the capacity message, followed by the capacity
  bool RESULTFROMCOLON;  // without ")", the result type is looked for from the line's first ":"
};

extern const ROUTINEKIND CONSTRUCTORKIND;
extern const ROUTINEKIND DESTRUCTORKIND;
extern const ROUTINEKIND METHODKIND;

// Adds a constructor, destructor or method, whose tag stands on line T, to the current object
// (the last of B.DOC): description, parameter and result descriptions, declaration, parameter
// names and types, result type, one more SIMPLE line. Gives back the line it read the declaration
// from, which may lie past the last loaded line (read as empty), or the fatal diagnostic met.
LINEREAD GETROUTINE(BLOCKREADER& B, int T, const ROUTINEKIND& KIND);

#endif  // KAVRIN2A_EXTRACT_ROUTINES_H_
