// The extractors. Each scans the loaded lines of D by itself, from line 1 up to the first line
// that ends the interface, reads its tag blocks by the block rule and fills its own part of D.DOC;
// problems in the source are reported through D.ERROROUT. They run in this order; whether they
// found anything is not used by the run, only the fatal diagnostic that stopped one.
#ifndef KAVRIN2A_EXTRACT_EXTRACT_H_
#define KAVRIN2A_EXTRACT_EXTRACT_H_

#include "model/document.h"

// What an extractor (or a scan of one) answers: whether it found anything, or the fatal diagnostic
// that stopped it, after which nothing more was stored.
struct [[nodiscard]] EXTRACTION {
  bool FOUND = false;
  FATALITY FATAL;

  EXTRACTION(bool ANY) : FOUND(ANY) {}  // NOLINT: a scan that ran to its end
  EXTRACTION(FATALITY F) : FATAL(F) {}  // NOLINT: a fatal end, passed up as it was met
  explicit operator bool() const { return FATAL.MET; }
};

// The unit name, and the units of the uses clause.
EXTRACTION GETUNITNAME(DOCUMENT& D);
EXTRACTION GETUSESUNITS(DOCUMENT& D);
// The unit history: the last "{U" block.
EXTRACTION GETUNITHISTORY(DOCUMENT& D);
// Each "{S" block with the declaration that follows it.
EXTRACTION GETGLOBALCONSTS(DOCUMENT& D);
// Each "{T" block with its declaration, sorted into normal and record types.
EXTRACTION GETTYPES(DOCUMENT& D);
// Each "{V" block with the declaration that follows it.
EXTRACTION GETGLOBALVARS(DOCUMENT& D);
// The object types with their ancestors, fields, constructors, destructors and methods.
EXTRACTION GETOBJECTS(DOCUMENT& D);

#endif  // KAVRIN2A_EXTRACT_EXTRACT_H_
