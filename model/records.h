// The document model: capacities, diagnostic kinds and the records that the extractors fill.
#ifndef KAVRIN2A_MODEL_RECORDS_H_
#define KAVRIN2A_MODEL_RECORDS_H_

#include <cassert>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "model/text.h"
#include "runtime/heap.h"

constexpr int ERRHINT = 1;
constexpr int ERRWARNING = 2;
constexpr int ERRFATAL = 3;

// How a diagnostic shows on the console: the colour and word of its KIND, then its text in
// DIAGNOSTICTEXTCOLOUR; its place, wherever it stands in the line, is in DIAGNOSTICPLACECOLOUR.
struct KINDSHOWN {
  int COLOUR;
  std::string_view WORD;
};
constexpr KINDSHOWN SHOWNKIND(int KIND) {
  return KIND == ERRHINT      ? KINDSHOWN{10, "hint: "}
         : KIND == ERRWARNING ? KINDSHOWN{14, "warning: "}
                              : KINDSHOWN{12, "fatal: "};
}
constexpr int DIAGNOSTICTEXTCOLOUR = 15;
constexpr int DIAGNOSTICPLACECOLOUR = 9;

constexpr int MAXLINES = 5000;
constexpr int MAXUSESUNITS = 10;
constexpr int MAXGLOBALCONSTS = 30;
constexpr int MAXNORMALTYPES = 10;
constexpr int MAXRECORDTYPES = 10;
constexpr int MAXGLOBALVARS = 10;
constexpr int MAXOBJECTS = 30;
constexpr int MAXDESCLINES = 100;
constexpr int MAXRECFIELDS = 50;
constexpr int MAXFIELDS = 50;
constexpr int MAXCONSTRUCTORS = 5;
constexpr int MAXDESTRUCTORS = 5;
constexpr int MAXMETHODS = 50;
constexpr int MAXARGS = 20;
constexpr int MAXPARAMETER = 20;

// A string in a 256-byte buffer of the string allocator, or null. The document owns it; only
// teardown gives it back. It is the allocator's 32-bit handle of the buffer rather than a
// machine address, so that the document's many tables of buffers take half the room. The zero
// state is null.
struct PSTRING {
  std::uint32_t HANDLE;

  PSTRING() = default;
  constexpr PSTRING(std::nullptr_t) : HANDLE(0) {}
  // The stored text, read only: a buffer holds just the room of its text, so it is never
  // written through.
  const STRING& operator*() const { return *static_cast<const STRING*>(BUFFERAT(HANDLE)); }
  const STRING* operator->() const { return &**this; }
  friend bool operator==(PSTRING P, std::nullptr_t) { return P.HANDLE == 0; }
  friend bool operator==(PSTRING A, PSTRING B) { return A.HANDLE == B.HANDLE; }
};

// A new buffer holding S. Every buffer is taken from the one allocator whose free figure the
// memory report shows.
inline PSTRING NEWSTRING(std::string_view S) {  // at most MAXSTRING characters
  static_assert(sizeof(STRING) == STRINGBUFFER);
  assert(S.size() <= MAXSTRING);
  // The buffer holds the length and the text; no stored text is ever lengthened in place.
  PSTRING P;
  P.HANDLE = GETBUFFER(static_cast<int>(S.size()) + 1);
  char* TEXT = static_cast<char*>(BUFFERAT(P.HANDLE));
  TEXT[0] = static_cast<char>(S.size());
  if (!S.empty()) std::memcpy(TEXT + 1, S.data(), S.size());
  return P;
}
inline PSTRING NEWSTRING(const STRING& S) { return NEWSTRING(VIEW(S)); }
// Gives the buffer back and sets P to null; a null P is left alone.
inline void DISPOSESTRING(PSTRING& P) {
  if (P == nullptr) return;
  FREEBUFFER(P.HANDLE);
  P = nullptr;
}
// The text of P, empty for a null pointer.
inline std::string_view TEXTOF(const PSTRING P) {
  return P == nullptr ? std::string_view() : VIEW(*P);
}

// A string field of the document record: up to 255 characters, read as a STRING; the zero state
// is the empty string. Its text lives in the document's store of texts and takes the room of its
// length and characters only, so the records stay small; the document assigns it
// (DOCUMENTATION::SETTEXT).
inline const STRING NOSTRING{};
struct STOREDSTRING {
  const STRING* AT;  // null for the empty string

  operator const STRING&() const { return AT != nullptr ? *AT : NOSTRING; }
  bool EMPTY() const { return AT == nullptr; }
};

// A table indexed from 1 to N. Entries past the table's count are never read.
template <typename T, int N>
struct TABLE {
  T AT[N];
  T& operator[](int I) {
    assert(I >= 1 && I <= N);
    return AT[I - 1];
  }
  const T& operator[](int I) const {
    assert(I >= 1 && I <= N);
    return AT[I - 1];
  }
};

// Entries 1 to N of a table that the document shares: entries that belong together (the members of
// one object, the lines of one description) stand one after the other, so that a run touches only
// as much of the shared table as it fills. AT is set when the first entry is placed.
template <typename T, int N>
struct SLICE {
  T* AT;
  T& operator[](int I) {
    assert(AT != nullptr && I >= 1 && I <= N);
    return AT[I - 1];
  }
  const T& operator[](int I) const {
    assert(AT != nullptr && I >= 1 && I <= N);
    return AT[I - 1];
  }
};

// The description lines of one entry, 1 to MAXDESCLINES, in the table of lines that the whole
// document shares (DOC_RECORD::POOL): an entry's lines are added one after the other with no line
// of another entry in between, so they stand together, and a run touches only as much of the shared
// table as it fills. AT is set when the first line is added.
using LINETABLE = SLICE<PSTRING, MAXDESCLINES>;

// The lines of an object's declarations, which grow one by one between the lines of its members,
// in a shared table of their own (DOC_RECORD::SIMPLES): the objects are read one after the other,
// so the lines of one object stand together there too.
struct SIMPLEDESC {
  std::uint8_t LINES;
  LINETABLE LINE;
};

// A documented declaration with its description lines.
struct DESC {
  STOREDSTRING EXPRESSION;
  std::uint8_t LINES;
  LINETABLE LINE;
};

// A documented record type: its description, the field descriptions paired by position with the
// field names and types of the body, and the record's source lines ending in "end;".
struct RECORDDESC {
  std::uint8_t LINES;
  LINETABLE LINE;
  std::uint8_t FIELDS;
  TABLE<PSTRING, MAXRECFIELDS> FIELD;
  TABLE<PSTRING, MAXRECFIELDS> FIELD_EX;
  TABLE<PSTRING, MAXRECFIELDS> FIELD_TYP;
  std::uint8_t SLINES;
  LINETABLE SLINE;
};

// A documented field of an object.
struct FIELDDESC {
  STOREDSTRING NAME;
  STOREDSTRING TYP;
  std::uint8_t LINES;
  LINETABLE LINE;
};

// Entries 1 to N of a table that the document shares, every STRIDE-th of it: the entries of
// STRIDE such slices stand woven together, so that a run touches only as much of the table as it
// fills. AT is set when the first entry is placed.
template <typename T, int N, int STRIDE>
struct STRIDEDSLICE {
  T* AT;
  T& operator[](int I) {
    assert(AT != nullptr && I >= 1 && I <= N);
    return AT[STRIDE * (I - 1)];
  }
  const T& operator[](int I) const {
    assert(AT != nullptr && I >= 1 && I <= N);
    return AT[STRIDE * (I - 1)];
  }
};

// The parameters of one routine, 1 to MAXARGS, in a table that the whole document shares: a
// routine's parameters are added one after the other, so they stand together, and the three
// texts of a parameter (its description, type and name) stand side by side. AT is set when the
// first one is added.
constexpr int PARAMETERTEXTS = 3;
using ARGTABLE = STRIDEDSLICE<PSTRING, MAXARGS, PARAMETERTEXTS>;

// A documented constructor, destructor or method.
// The two counts stand together, after the pointers, so that no room goes between fields.
struct METHODDESC {
  STOREDSTRING EXPRESSION;
  LINETABLE LINE;
  // Parameter K, 1 to ARGS: its description, type and name, in the table of parameters that the
  // document shares (DOC_RECORD::PARAMETERS); a parameter without a declared name and type has
  // null ones.
  ARGTABLE ARG;
  ARGTABLE ARG_TYP;
  ARGTABLE ARG_EX;
  STOREDSTRING RETURN;
  STOREDSTRING RETURN_TYP;
  std::uint8_t LINES;
  std::uint8_t ARGS;
};

// A documented object type. Its members stand in the document's shared tables.
struct OBJECT_RECORD {
  STOREDSTRING OBJECTNAME;
  std::uint8_t FS;
  std::uint8_t CS;
  std::uint8_t DS;
  std::uint8_t MS;
  DESC OBJECTDESC;
  STOREDSTRING INHERITEDNAME;
  DESC INHERITEDDESC;
  DESC OBJECTHISTORY;
  SIMPLEDESC SIMPLE;
  SLICE<METHODDESC, MAXCONSTRUCTORS> C;
  SLICE<METHODDESC, MAXDESTRUCTORS> D;
  SLICE<METHODDESC, MAXMETHODS> M;
  SLICE<FIELDDESC, MAXFIELDS> F;
};

// The most string fields that one run can assign: every field of every entry once, and the
// result description once more for every source line that may hold one.
constexpr int MAXSTOREDSTRINGS = MAXLINES + MAXGLOBALCONSTS + MAXNORMALTYPES + MAXGLOBALVARS + 1 +
                                 MAXOBJECTS * (2 + 2 * MAXFIELDS +
                                               3 * (MAXCONSTRUCTORS + MAXDESTRUCTORS + MAXMETHODS));

// The whole extracted unit.
struct DOC_RECORD {
  STRING UNITNAME;
  std::uint8_t USESUNITS;
  TABLE<PSTRING, MAXUSESUNITS> USESUNIT;
  std::uint16_t GLOBALCONSTS;
  TABLE<DESC, MAXGLOBALCONSTS> GLOBALCONST;
  std::uint8_t NORMALTYPES;
  TABLE<DESC, MAXNORMALTYPES> NORMALTYPE;
  std::uint8_t RECORDTYPES;
  TABLE<RECORDDESC, MAXRECORDTYPES> RECORDTYPE;
  std::uint16_t GLOBALVARS;
  TABLE<DESC, MAXGLOBALVARS> GLOBALVAR;
  DESC UNITHISTORY;
  std::uint8_t UOBJECTS;
  TABLE<OBJECT_RECORD, MAXOBJECTS> UOBJECT;
  // Why the lines, the parameters and the members stand in shared tables rather than in tables of
  // their own entry: the document lies in zeroed pages that are touched only as they are used,
  // and a table of a hundred lines (and twenty parameters) in every entry spreads a run over many
  // more of them. Measured in release builds with bench/compare.sh 1000, the median time against
  // the floor in an empty folder / over unchanged pages / over changed pages, and the minor
  // faults of one run, each build in 2 to 6 alternating runs on a shared machine:
  //   shared tables               capacity 1.38-1.46 / 1.29-1.96 / 1.27-1.36, 135-143 faults
  //                               dense    1.28-1.51 / 1.72-2.12 / 1.33-1.39, 161-169 faults
  //   own lines and parameters    capacity 1.47-1.57 / 1.79-1.99 / 1.37-1.45, 195-201 faults
  //                               dense    1.50-1.63 / 2.01-2.36 / 1.43-1.56, 251-258 faults
  //   own members (shared lines)  capacity 1.47-1.48 / 1.80-1.81 / 1.32-1.33, 165-172 faults
  //                               dense    1.44-1.49 / 2.00-2.20 / 1.41-1.46, 188-195 faults
  // Entries of their own cost more than the spread between runs in an empty folder and over
  // changed pages; over unchanged pages the spread swallows the difference.
  //
  // The shared table of the objects' declaration lines, with room for each object's hundred, and
  // the entries used of it.
  std::uint32_t SIMPLESUSED;
  TABLE<PSTRING, MAXOBJECTS * MAXDESCLINES> SIMPLES;
  // The shared table of description lines: every line of every entry is added to it once, and
  // no pass adds more lines than the source has, a few more at most.
  std::uint32_t POOLUSED;
  TABLE<PSTRING, 6 * (MAXLINES + 2)> POOL;
  // The shared table of the routines' parameters, room for one parameter (its three texts) for
  // every parameter description line: no source line describes two parameters.
  std::uint32_t PARAMETERSUSED;  // parameters, each PARAMETERTEXTS entries
  TABLE<PSTRING, PARAMETERTEXTS * MAXLINES> PARAMETERS;
  // The shared tables of the objects' constructors, destructors, methods and fields.
  TABLE<METHODDESC, MAXOBJECTS * MAXCONSTRUCTORS> CONSTRUCTORS;
  TABLE<METHODDESC, MAXOBJECTS * MAXDESTRUCTORS> DESTRUCTORS;
  TABLE<METHODDESC, MAXOBJECTS * MAXMETHODS> METHODS;
  TABLE<FIELDDESC, MAXOBJECTS * MAXFIELDS> FIELDS;
};

#endif  // KAVRIN2A_MODEL_RECORDS_H_
