// Types: normal types and record types with their fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/heap.h"
#include "tests/toolbox.h"

namespace {

// Runs GETTYPES over small loaded sources and compares what it leaves in the document's two
// tables, one for normal types and one for records. A normal type keeps its description and its
// declaration up to the ";", while a record keeps its description, its field descriptions, the
// names and types from its body, and the body lines. NAMESOF and TYPESOF take their COUNT from the
// test, because FIELDS counts the described fields and not the declared ones. BLOCKS repeats a
// block to reach the limits, and ENDSFATAL checks the diagnostic together with the line where the
// pass gave up.
std::vector<std::string> NAMESOF(const RECORDDESC& R, int COUNT) {
  return LINESOF(R.FIELD_EX, COUNT);
}
// Slot K holds the type that belongs to the name in slot K of FIELD_EX.
std::vector<std::string> TYPESOF(const RECORDDESC& R, int COUNT) {
  return LINESOF(R.FIELD_TYP, COUNT);
}

// A source of COUNT blocks in the layout that raises nothing, each with DECLARATION.
std::vector<std::string> BLOCKS(int COUNT, const std::vector<std::string>& DECLARATION) {
  std::vector<std::string> SOURCE;
  for (int I = 1; I <= COUNT; ++I) {
    SOURCE.insert(SOURCE.end(), {"{T", "a type", "}"});
    SOURCE.insert(SOURCE.end(), DECLARATION.begin(), DECLARATION.end());
  }
  return SOURCE;
}

}  // namespace

// Texts of a record block keep the blank behind "{T" and ">", and types keep the one behind ":".
// The body is stored a second time in SLINE, line by line from the header to "end;".
TEST(GETTYPES, RecordTypeWithItsFields) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"type", "{T a point on the screen", "> horizontal position", "> vertical position", "}",
          "TPoint = record", "  X: integer;", "  Y: integer;", "end;"});
  EXPECT_TRUE(P.GETTYPES(P.D));
  EXPECT_EQ(0, P.D.DOC.NORMALTYPES);
  ASSERT_EQ(1, P.D.DOC.RECORDTYPES);
  const RECORDDESC& R = P.D.DOC.RECORDTYPE[1];
  EXPECT_EQ(std::vector<std::string>{" a point on the screen"}, LINESOF(R.LINE, R.LINES));
  EXPECT_EQ((std::vector<std::string>{" horizontal position", " vertical position"}),
            LINESOF(R.FIELD, R.FIELDS));
  EXPECT_EQ((std::vector<std::string>{"X", "Y"}), NAMESOF(R, 2));
  EXPECT_EQ((std::vector<std::string>{" integer", " integer"}), TYPESOF(R, 2));
  EXPECT_EQ((std::vector<std::string>{"TPoint = record", "X: integer;", "Y: integer;", "end;"}),
            LINESOF(R.SLINE, R.SLINES));
  EXPECT_EQ("", P.PLATFORM.OUT);
}

// The description of a normal type loses the blank behind its tag, where a record's keeps it. The
// expression ends before the ";".
TEST(GETTYPES, NormalTypeTakesItsDeclaration) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"{T a colour", "with alpha }", "TColor = longint;", "{T}", "TPoint = record", "end;"});
  EXPECT_TRUE(P.GETTYPES(P.D));
  ASSERT_EQ(1, P.D.DOC.NORMALTYPES);
  const DESC& T = P.D.DOC.NORMALTYPE[1];
  EXPECT_EQ((std::vector<std::string>{"a colour", "with alpha "}), LINESOF(T.LINE, T.LINES));
  EXPECT_EQ("TColor = longint", STDSTR(T.EXPRESSION));
  EXPECT_EQ(HINTOUT("{T", 1) + HINTOUT("{T", 2), P.PLATFORM.OUT);
  EXPECT_EQ(1, P.D.DOC.RECORDTYPES);  // after the ";" line the scan goes on
}

// "record" in any case makes a record when it stands behind the "=", even as part of a longer word
// as in ^TRecordItem, or when the line has no "=". Before the "=" it does not count, so
// TRecordList stays a normal type. When the first line is just "TPoint =", the type is normal and
// the lines are joined without a blank up to the first ";", giving "TPoint =recordX: integer".
TEST(GETTYPES, FirstDeclarationLineDecidesTheKind) {
  static const struct { std::vector<std::string> DECLARATION; bool RECORD; const char* EXPRESSION; }
      CASES[] = {
          {{"TRecordList = array[1..5] of TItem;"}, false, "TRecordList = array[1..5] of TItem"},
          {{"TRecordList=integer;"}, false, "TRecordList=integer"},
          {{"PItem = ^TRecordItem;", "end;"}, true, ""},
          {{"TRecordRecord = record", "end;"}, true, ""},
          {{"TPoint = RECORD", "end;"}, true, ""},
          {{"record", "end;"}, true, ""},
          {{"TPoint =", "record", "X: integer;", "end;"}, false, "TPoint =recordX: integer"},
      };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(BLOCKS(1, C.DECLARATION));
    EXPECT_TRUE(P.GETTYPES(P.D)) << C.DECLARATION[0];
    EXPECT_EQ(C.RECORD ? 1 : 0, P.D.DOC.RECORDTYPES) << C.DECLARATION[0];
    EXPECT_EQ(C.RECORD ? 0 : 1, P.D.DOC.NORMALTYPES) << C.DECLARATION[0];
    // Record rows leave NORMALTYPE empty, so there is no expression to compare.
    if (!C.RECORD) {
      EXPECT_EQ(C.EXPRESSION, STDSTR(P.D.DOC.NORMALTYPE[1].EXPRESSION));
    }
  }
}

// A record's block keeps its texts as they stand and reports nothing.
TEST(GETTYPES, RecordBlockLayouts) {
  // Here a ">" marks a field only at the start of a line, after leading blanks are dropped: "a >b"
  // stays description text. A tag line or closing line that holds nothing else adds no line, but
  // "type {T" and "} x" each add an empty one, and the "x" is lost.
  static const struct {
    std::vector<std::string> BLOCK;
    std::vector<std::string> LINES;
    std::vector<std::string> FIELDS;
  } CASES[] = {
      {{"{T a point}"}, {" a point"}, {}},
      {{"{T", "}"}, {}, {}},
      {{"{T", "a point", "}  "}, {"a point"}, {}},
      {{"{T x", "}"}, {" x"}, {}},
      {{"type {T", "}"}, {""}, {}},
      {{"{T", "a point", "> vertical position }"}, {"a point"}, {" vertical position "}},
      {{"{T", "a point", "end of text }"}, {"a point", "end of text "}, {}},
      {{"{T", "a point", "} x"}, {"a point", ""}, {}},
      {{"{T", "a >b", ">c", "}"}, {"a >b"}, {"c"}},
      {{"{T", "\t > indented", "}"}, {}, {" indented"}},
  };
  for (const auto& C : CASES) {
    std::vector<std::string> SOURCE = C.BLOCK;
    // The same declaration for each row, so that differences can come from the block alone.
    SOURCE.insert(SOURCE.end(), {"TPoint = record", "X: integer;", "end;"});
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    EXPECT_TRUE(P.GETTYPES(P.D)) << C.BLOCK[0];
    ASSERT_EQ(1, P.D.DOC.RECORDTYPES) << C.BLOCK[0];
    const RECORDDESC& R = P.D.DOC.RECORDTYPE[1];
    EXPECT_EQ(C.LINES, LINESOF(R.LINE, R.LINES)) << C.BLOCK[0];
    EXPECT_EQ(C.FIELDS, LINESOF(R.FIELD, R.FIELDS)) << C.BLOCK[0];
    EXPECT_EQ("", P.PLATFORM.OUT) << C.BLOCK[0];
  }
}

// The pass writes the stripped block line back into FLINE, so whatever reads these lines later
// sees the changed text. Body lines are not touched, which is why the field name keeps its blank
// as " X".
TEST(GETTYPES, RecordBlockLinesAreNormalisedInPlace) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"{T", "\t > indented", "}", "TPoint = record", "\t X: integer;", "end;"});
  // Loading has already removed the tab; the blank that is left is the part the pass has to strip.
  ASSERT_EQ(" > indented", STDSTR(P.D.FLINE[2]));
  P.GETTYPES(P.D);
  EXPECT_EQ("> indented", STDSTR(P.D.FLINE[2]));
  EXPECT_EQ(" X: integer;", STDSTR(P.D.FLINE[5]));  // the body is left as loaded
  EXPECT_EQ(std::vector<std::string>{" X"}, NAMESOF(P.D.DOC.RECORDTYPE[1], 1));
}

// A body line is split at its first ":" and the type runs to the ";", so "X, Y: integer;" fills
// one slot and "case k: byte of" gets an empty type. The first line with "end;" in it, in any
// case, closes the record and is stored as plain "end;". "Key: TLegend;" holds these letters too:
// its field is kept, the record closes there, and "Other" is not read.
TEST(GETTYPES, RecordBodyFieldsAndEnd) {
  static const struct {
    std::vector<std::string> BODY;
    std::vector<std::string> NAMES;
    std::vector<std::string> TYPES;
    std::vector<std::string> SLINES;
  } CASES[] = {
      {{"TPair = record", "X, Y: integer;", "end;"}, {"X, Y"}, {" integer"},
       {"TPair = record", "X, Y: integer;", "end;"}},
      {{"TPair = record", "X: integer;", "Y: integer", "END;"}, {"X", "Y"}, {" integer", ""},
       {"TPair = record", "X: integer;", "Y: integer", "end;"}},
      {{"TKey = record { a: b }", "Key: TLegend;", "Other: byte;", "end;"}, {"Key"}, {" TLegend"},
       {"TKey = record { a: b }", "end;"}},
      {{"TKey = record", "case k: byte of", "0: (a: byte);", "End;"}, {"case k", "0"},
       {"", " (a: byte)"}, {"TKey = record", "case k: byte of", "0: (a: byte);", "end;"}},
      {{"TEmpty = record end;"}, {}, {}, {"end;"}},
  };
  for (const auto& C : CASES) {
    std::vector<std::string> SOURCE{"{T", "}"};
    SOURCE.insert(SOURCE.end(), C.BODY.begin(), C.BODY.end());
    // A normal type behind the record shows whether the scan found its way out of the body.
    SOURCE.insert(SOURCE.end(), {"{T", "}", "TNext = word;"});
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    EXPECT_TRUE(P.GETTYPES(P.D)) << C.BODY[0];
    const RECORDDESC& R = P.D.DOC.RECORDTYPE[1];
    const int K = static_cast<int>(C.NAMES.size());
    EXPECT_EQ(C.NAMES, NAMESOF(R, K)) << C.BODY[0];
    EXPECT_EQ(C.TYPES, TYPESOF(R, K)) << C.BODY[0];
    // The slot behind the last expected name must be null, or a field too many would go unnoticed.
    EXPECT_EQ(nullptr, R.FIELD_EX[K + 1]) << C.BODY[0];
    EXPECT_EQ(C.SLINES, LINESOF(R.SLINE, R.SLINES)) << C.BODY[0];
    EXPECT_EQ(1, P.D.DOC.NORMALTYPES) << C.BODY[0];  // the scan goes on after the record
  }
}

// Two fields are described and 60 declared. Declarations past the 50 slots are passed over without
// a diagnostic, while a 51st described field is fatal. The body takes 62 lines with header and
// "end;", well below the limit of 100.
TEST(GETTYPES, UndescribedFieldsAreKeptAndReleased) {
  std::vector<std::string> SOURCE{"{T", "> x", "> y", "}", "TBig = record"};
  for (int I = 1; I <= 60; ++I) SOURCE.push_back("F" + std::to_string(I) + ": byte;");
  SOURCE.push_back("end;");
  DOCUMENTATIONPROBE P;
  P.LOAD(SOURCE);
  // Measured after LOAD, so the comparison at the end covers what the pass itself allocated.
  const std::int32_t BEFORE = MEMAVAIL();
  EXPECT_TRUE(P.GETTYPES(P.D));
  const RECORDDESC& R = P.D.DOC.RECORDTYPE[1];
  EXPECT_EQ(2, R.FIELDS);
  EXPECT_EQ("F50", TEXTOF(R.FIELD_EX[50]));  // the first 50 declarations are stored
  EXPECT_EQ(" byte", TEXTOF(R.FIELD_TYP[50]));
  EXPECT_EQ("", P.PLATFORM.OUT);
  // R refers into P.D, so its texts have to be checked before they are released.
  P.D.RELEASESTRINGS();
  EXPECT_EQ(BEFORE, MEMAVAIL());
}

TEST(GETTYPES, UnclosedBlockOrRecordIsFatalPastTheLastLine) {
  static const struct { std::vector<std::string> LINES; const char* TEXT; } CASES[] = {
      {{"{T", "a", "b"}, "missing \"}\""},
      {{"{T", "}", "TPoint = record", "X: integer;"}, "end; expected, but not found"},
      {{"{T", "}", "TColor = longint"}, "missing \";\""},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C.LINES);
    EXPECT_TRUE(ENDSFATAL(P, P.GETTYPES, C.TEXT, static_cast<int>(C.LINES.size()) + 1)) << C.TEXT;
  }

  // The "}" is looked for before any line is read, so the limit of lines is never met.
  std::vector<std::string> SOURCE{"{T"};
  for (int I = 1; I <= 120; ++I) SOURCE.push_back("line");
  DOCUMENTATIONPROBE P;
  P.LOAD(SOURCE);
  EXPECT_TRUE(ENDSFATAL(P, P.GETTYPES, "missing \"}\"", 122));
}

// Twenty types in one source: each kind has its own count and its own limit of ten.
TEST(GETTYPES, TenOfEachKindFitTogether) {
  std::vector<std::string> SOURCE = BLOCKS(10, {"TColor = longint;"});
  const std::vector<std::string> RECORDS = BLOCKS(10, {"TPoint = record", "end;"});
  SOURCE.insert(SOURCE.end(), RECORDS.begin(), RECORDS.end());
  DOCUMENTATIONPROBE P;
  P.LOAD(SOURCE);
  EXPECT_EQ(-1, P.CALL(P.GETTYPES));
  EXPECT_EQ(10, P.D.DOC.NORMALTYPES);
  EXPECT_EQ(10, P.D.DOC.RECORDTYPES);
}

TEST(GETTYPES, EleventhOfAKindIsFatalAtItsTagLine) {
  static const struct { std::vector<std::string> DECLARATION; const char* TEXT; } CASES[] = {
      {{"TColor = longint;"}, "too many normal types, max. 10"},
      {{"TPoint = record", "end;"}, "too many record types, max. 10"},
  };
  for (const auto& C : CASES) {
    // one block of the other kind first: the counts are apart
    std::vector<std::string> SOURCE =
        BLOCKS(1, C.DECLARATION.size() == 1 ? std::vector<std::string>{"TPoint = record", "end;"}
                                            : std::vector<std::string>{"TColor = longint;"});
    const std::vector<std::string> MORE = BLOCKS(11, C.DECLARATION);
    SOURCE.insert(SOURCE.end(), MORE.begin(), MORE.end());
    // Tag, text and "}" make three lines, and the declaration adds one or two.
    const int BLOCKLINES = 3 + static_cast<int>(C.DECLARATION.size());
    // The lines of the leading block, ten full blocks, and one more: 5 + 10 * 4 + 1 = 46 for
    // normal types and 4 + 10 * 5 + 1 = 55 for records.
    const int TAGLINE = static_cast<int>(SOURCE.size() - MORE.size()) + 10 * BLOCKLINES + 1;
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    EXPECT_TRUE(ENDSFATAL(P, P.GETTYPES, C.TEXT, TAGLINE)) << C.TEXT;
  }
}

TEST(GETTYPES, RecordCapacitiesFilledAndExceeded) {
  // FILL lines of the given kind fit; one more is fatal at the line that holds it.
  const auto FIELDLINES = [](int N) {
    std::vector<std::string> S{"{T"};
    for (int I = 1; I <= N; ++I) S.push_back("> field");
    S.insert(S.end(), {"}", "TPoint = record", "end;"});
    return S;
  };
  const auto DESCLINES = [](int N) {
    std::vector<std::string> S{"{T"};
    for (int I = 1; I <= N; ++I) S.push_back("text");
    S.insert(S.end(), {"}", "TPoint = record", "end;"});
    return S;
  };
  const auto BODYLINES = [](int N) {  // the record's lines before its "end;"
    std::vector<std::string> S{"{T", "}", "TPoint = record"};
    for (int I = 2; I <= N; ++I) S.push_back("X: byte;");
    S.push_back("end;");
    return S;
  };
  // The last field shares its line with the "}". It has to count against the limit like a field on
  // a middle line.
  const auto CLOSINGFIELD = [](int N) {
    std::vector<std::string> S{"{T"};
    for (int I = 1; I < N; ++I) S.push_back("> field");
    S.insert(S.end(), {"> last }", "TPoint = record", "end;"});
    return S;
  };
  const struct {
    // Each lambda has a type of its own; the "+" in the table turns them into this one pointer
    // type, which works because they capture nothing.
    std::vector<std::string> (*MAKE)(int);
    int FILL;
    const char* TEXT;
    int AT;  // the fatal line for FILL + 1
  } CASES[] = {
      {+FIELDLINES, 50, "too many record fields, max. 50", 52},
      {+CLOSINGFIELD, 50, "too many record fields, max. 50", 52},
      {+DESCLINES, 100, "too many comment lines, max. 100", 102},
      {+BODYLINES, 99, "too many comment lines, max. 100", 103},
  };
  for (const auto& C : CASES) {
    {
      // This probe is gone at the end of the inner block, before the run with one line more gets
      // its own.
      DOCUMENTATIONPROBE P;
      P.LOAD(C.MAKE(C.FILL));
      EXPECT_EQ(-1, P.CALL(P.GETTYPES)) << C.TEXT << " " << C.AT;
      EXPECT_EQ(1, P.D.DOC.RECORDTYPES);
    }
    DOCUMENTATIONPROBE P;
    P.LOAD(C.MAKE(C.FILL + 1));
    EXPECT_TRUE(ENDSFATAL(P, P.GETTYPES, C.TEXT, C.AT)) << C.TEXT << " " << C.AT;
  }
}
