// The extractors. Each scans the loaded lines of D by itself, from line 1 up to the first line
// that ends the interface, reads its tag blocks by the block rule and fills its own part of D.DOC;
// problems in the source are reported through D.ERROROUT. They run in this order; their results
// (whether anything was found) are not used.
#ifndef KAVRIN2A_EXTRACT_EXTRACT_H_
#define KAVRIN2A_EXTRACT_EXTRACT_H_

#include "model/document.h"

// The unit name, and the units of the uses clause.
bool GETUNITNAME(DOCUMENT& D);
bool GETUSESUNITS(DOCUMENT& D);
// The unit history: the last "{U" block.
bool GETUNITHISTORY(DOCUMENT& D);
// Each "{S" block with the declaration that follows it.
bool GETGLOBALCONSTS(DOCUMENT& D);
// Each "{T" block with its declaration, sorted into normal and record types.
bool GETTYPES(DOCUMENT& D);
// Each "{V" block with the declaration that follows it.
bool GETGLOBALVARS(DOCUMENT& D);
// The object types with their ancestors, fields, constructors, destructors and methods.
bool GETOBJECTS(DOCUMENT& D);

#endif  // KAVRIN2A_EXTRACT_EXTRACT_H_
