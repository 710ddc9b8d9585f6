// The object pass: object headers, fields, constructors, destructors and methods.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

using LINES = std::vector<std::string>;

// The three lines of an object T without description.
const LINES OBJECTT = {"{O", "}", "T=object"};

// A is taken by value, so the copy grows and constants such as OBJECTT can be passed again and
// again.
LINES JOINED(LINES A, const LINES& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// COUNT copies of LINES one after the other.
LINES TIMES(int COUNT, const LINES& L) {
  LINES R;
  for (int I = 0; I < COUNT; ++I) R = JOINED(R, L);
  return R;
}

// A routine block of TAG with PARAMS parameter lines and no description, then DECL.
LINES ROUTINE(const std::string& TAG, int PARAMS, const LINES& DECL) {
  LINES R = {TAG};
  for (int K = 1; K <= PARAMS; ++K) R.push_back(">p" + std::to_string(K));
  R.push_back("}");
  return JOINED(R, DECL);
}

// Slots count from 1, as in the tables of the document. True marks a slot whose pointer is null,
// which tells "no parameter text stored" apart from text that was found.
std::vector<bool> NULLSOF(const ARGTABLE& T, int COUNT) {
  std::vector<bool> R;
  for (int K = 1; K <= COUNT; ++K) R.push_back(T[K] == nullptr);
  return R;
}

}  // namespace

// The number of ">" lines, not the signature, decides how many slots a routine gets. Move(a, b:
// integer) with two lines gives a and b, each with the type integer. Two(a: integer; b: string)
// with one line gives that single slot the name a and the whole rest, "integer; b: string", as its
// type.
TEST(GETOBJECTS, ParameterNamesTypesAndResultType) {
  static const struct {
    const char* TAG;
    // How many ">" lines ROUTINE writes; it may differ from the number of parameters in DECL on
    // purpose.
    int PARAMS;
    // The checks take the first line as the routine's expression. In the Scale row the ")" stands
    // on the second line, and no parameter text is stored for it.
    LINES DECL;
    LINES EX;  // empty with PARAMS > 0: no parameter text, nothing stored
    // Runs parallel to EX, slot for slot. A type that closes a group counts for each name in it:
    // "var a, b: word" gives word twice, while the "var" stays with the first name.
    LINES TYP;
    const char* RESULT;
  } CASES[] = {
      // clang-format off
      {"{M", 2, {"procedure Move(a, b: integer);"}, {"a", "b"}, {"integer", "integer"}, ""},
      {"{M", 3, {"procedure Put(x: integer; a, b: string);"},
       {"x", "a", "b"}, {"integer", "string", "string"}, ""},
      {"{M", 3, {"procedure Put(a, b: integer; c: word);"},
       {"a", "b", "c"}, {"integer", "integer", "word"}, ""},
      {"{M", 2, {"procedure Load(var s: string; const n: word);"},
       {"var s", "const n"}, {"string", "word"}, ""},
      {"{M", 2, {"procedure Swap(var a, b: word);"}, {"var a", "b"}, {"word", "word"}, ""},
      // more and fewer descriptions than parameters
      {"{M", 3, {"procedure Two(a: integer; b: string);"},
       {"a", "b", "b"}, {"integer", "", "string"}, ""},
      {"{M", 1, {"procedure Two(a: integer; b: string);"}, {"a"}, {"integer; b: string"}, ""},
      {"{M", 1, {"function Sum(a, b: integer): longint;"},
       {"a"}, {"integer; b: integer"}, "longint"},
      // no parameter text
      {"{M", 0, {"function Area: real;"}, {}, {}, "real"},
      {"{M", 2, {"procedure Show;"}, {}, {}, ""},
      {"{M", 1, {"function Scale(a: real;", "b: real): real;"}, {}, {}, "real"},
      // commas without a type are dropped
      {"{M", 2, {"procedure Raw(a, b, c);"}, {"", ""}, {"", "a b c"}, ""},
      // a dropped comma leaves two blanks, which close up
      {"{M", 1, {"procedure Gap(a , b);"}, {""}, {"a b"}, ""},
      // a constructor's result type needs a ")"
      {"{C", 0, {"constructor Init: boolean;"}, {}, {}, ""},
      {"{C", 1, {"constructor Load(f: text): boolean;"}, {"f"}, {"text"}, "boolean"},
      {"{D", 1, {"destructor Done(var f: text);"}, {"var f"}, {"text"}, ""},
      // clang-format on
  };
  for (const auto& C : CASES) {
    const std::string& NAME = C.DECL[0];
    // A new probe for each row, so that counts, tables and output start empty.
    DOCUMENTATIONPROBE P;
    P.LOAD(JOINED(OBJECTT, ROUTINE(C.TAG, C.PARAMS, C.DECL)));
    // -1 from CALL stands for a pass that came to its end without a fatal diagnostic.
    EXPECT_EQ(-1, P.CALL(P.GETOBJECTS)) << NAME;
    const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
    // The letter behind the brace selects the table that must have received the routine.
    const char KIND = C.TAG[1];
    // Both sides are truth values, so each of the three lines also fails when a routine lands in a
    // table of another kind. They are ASSERTs because slot 1 of the chosen table is read next.
    ASSERT_EQ(KIND == 'C', O.CS == 1) << NAME;
    ASSERT_EQ(KIND == 'D', O.DS == 1) << NAME;
    ASSERT_EQ(KIND == 'M', O.MS == 1) << NAME;
    const METHODDESC& R = KIND == 'C' ? O.C[1] : KIND == 'D' ? O.D[1] : O.M[1];
    EXPECT_EQ(NAME, STDSTR(R.EXPRESSION));
    // SIMPLE collects the bare declarations of an object: the header line first, then the
    // declaration line of each member in source order.
    EXPECT_EQ(LINES({"T=object", NAME}), LINESOF(O.SIMPLE.LINE, O.SIMPLE.LINES)) << NAME;
    // The count steers all the table reads below, so a wrong one has to stop the test here.
    ASSERT_EQ(C.PARAMS, R.ARGS) << NAME;
    // Rows with PARAMS 0 take this branch too; both sides are then empty vectors and compare
    // equal.
    if (C.EX.empty()) {
      EXPECT_EQ(std::vector<bool>(C.PARAMS, true), NULLSOF(R.ARG_EX, R.ARGS)) << NAME;
      EXPECT_EQ(std::vector<bool>(C.PARAMS, true), NULLSOF(R.ARG_TYP, R.ARGS)) << NAME;
    } else {
      EXPECT_EQ(C.EX, LINESOF(R.ARG_EX, R.ARGS)) << NAME;
      EXPECT_EQ(C.TYP, LINESOF(R.ARG_TYP, R.ARGS)) << NAME;
    }
    LINES DESCRIBED;
    // ROUTINE wrote ">p1", ">p2" and so on. The descriptions must arrive without the arrow even
    // where the signature gave no parameter text.
    for (int K = 1; K <= C.PARAMS; ++K) DESCRIBED.push_back("p" + std::to_string(K));
    EXPECT_EQ(DESCRIBED, LINESOF(R.ARG, R.ARGS)) << NAME;
    EXPECT_EQ(C.RESULT, STDSTR(R.RETURN_TYP)) << NAME;
    EXPECT_EQ("", P.PLATFORM.OUT) << NAME;
  }
}

// In the lines between tag and closing line, a ">" counts wherever it stands, and the text before
// it is dropped: "the value > 0 is required" describes a parameter as "0 is required". "x < y but
// > z" gives the parameter z although a "<" comes first. The tag line and the closing line stay
// description text, arrow included.
TEST(GETOBJECTS, MiddleLinesWithArrowsArePartsOfTheSignatureTagAndClosingLinesNever) {
  DOCUMENTATIONPROBE P;
  P.LOAD(JOINED(OBJECTT, {
                             "{M >not a parameter",
                             "plain line",
                             "the value > 0 is required",
                             "<first result",
                             "x < y but > z",
                             "<the second result",
                             "<last }",
                             "procedure Check(a, b: word);",
                         }));
  EXPECT_EQ(-1, P.CALL(P.GETOBJECTS));
  const METHODDESC& R = P.D.DOC.UOBJECT[1].M[1];
  EXPECT_EQ(LINES({">not a parameter", "plain line", "<last "}), LINESOF(R.LINE, R.LINES));
  EXPECT_EQ(LINES({"0 is required", "z"}), LINESOF(R.ARG, R.ARGS));
  EXPECT_EQ(LINES({"a", "b"}), LINESOF(R.ARG_EX, R.ARGS));
  EXPECT_EQ(LINES({"word", "word"}), LINESOF(R.ARG_TYP, R.ARGS));
  // A later "<" line replaces an earlier one, so "first result" is gone.
  EXPECT_EQ("the second result", STDSTR(R.RETURN));
  EXPECT_EQ(HINTOUT("{M", 4) + HINTOUT("{M", 10), P.PLATFORM.OUT);
}

// The routines of every object keep their own parameters, though all of them share one table.
TEST(GETOBJECTS, EachRoutineKeepsItsOwnParameters) {
  DOCUMENTATIONPROBE P;
  // Lines for three routines in two objects, with one, two and one parameters. The checks run
  // after the whole pass, so they also show that Init and Move keep their texts while later
  // routines are read.
  P.LOAD(JOINED(JOINED(JOINED(OBJECTT, ROUTINE("{C", 1, {"constructor Init(a: word);"})),
                       ROUTINE("{M", 2, {"procedure Move(x, y: integer);"})),
                {"{O", "}", "U=object(T)", "{M", ">p1", "}", "procedure Put(s: string);"}));
  EXPECT_EQ(-1, P.CALL(P.GETOBJECTS));
  const OBJECT_RECORD& T = P.D.DOC.UOBJECT[1];
  const OBJECT_RECORD& U = P.D.DOC.UOBJECT[2];
  EXPECT_EQ(LINES({"a"}), LINESOF(T.C[1].ARG_EX, T.C[1].ARGS));
  EXPECT_EQ(LINES({"x", "y"}), LINESOF(T.M[1].ARG_EX, T.M[1].ARGS));
  EXPECT_EQ(LINES({"integer", "integer"}), LINESOF(T.M[1].ARG_TYP, T.M[1].ARGS));
  EXPECT_EQ(LINES({"p1", "p2"}), LINESOF(T.M[1].ARG, T.M[1].ARGS));
  EXPECT_EQ(LINES({"s"}), LINESOF(U.M[1].ARG_EX, U.M[1].ARGS));
  EXPECT_EQ(LINES({"string"}), LINESOF(U.M[1].ARG_TYP, U.M[1].ARGS));
}

TEST(GETOBJECTS, EachTagIsLookedForOnTheLineThePreviousHandlerLeft) {
  DOCUMENTATIONPROBE P;
  P.LOAD({
      "{O",
      "}",
      "T=object {m {c",  // the constructor comes first; this line's "{m" is never read
      "}",
      "constructor Init; {D",
      "}",
      "destructor Done; {m",
      "}",
      "procedure Run; {F",
      "}",
      "X: integer; {M",  // a field ends the step: this "{M" is passed over
      "}",
      "procedure Lost;",
  });
  EXPECT_EQ(-1, P.CALL(P.GETOBJECTS));
  const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
  EXPECT_EQ(1, P.D.DOC.UOBJECTS);
  EXPECT_EQ("T", STDSTR(O.OBJECTNAME));
  EXPECT_EQ(1, O.CS);
  EXPECT_EQ(1, O.DS);
  EXPECT_EQ(1, O.MS);
  EXPECT_EQ(1, O.FS);
  // A declaration is stored as the whole line, so the tag of the next block stays in its text.
  EXPECT_EQ("constructor Init; {D", STDSTR(O.C[1].EXPRESSION));
  EXPECT_EQ("destructor Done; {m", STDSTR(O.D[1].EXPRESSION));
  EXPECT_EQ("procedure Run; {F", STDSTR(O.M[1].EXPRESSION));
  EXPECT_EQ("X", STDSTR(O.F[1].NAME));
  EXPECT_EQ(LINES({"T=object {m {c", "constructor Init; {D", "destructor Done; {m",
                   "procedure Run; {F", "X: integer; {M"}),
            LINESOF(O.SIMPLE.LINE, O.SIMPLE.LINES));
  // A tag behind other text fails the tag line's test, and the empty rest is the first line.
  EXPECT_EQ(LINES({""}), LINESOF(O.C[1].LINE, O.C[1].LINES));
  EXPECT_EQ(HINTOUT("{C", 3) + HINTOUT("{D", 5) + HINTOUT("{M", 7), P.PLATFORM.OUT);
}

// The word "implementation" ends the pass where a new step would start on its line. Inside a block
// or as a method's declaration it is ordinary text, since the handler has taken that line already.
// So A keeps its method named Implementation, while "implementation {O" stops the scan before
// object C is stored.
TEST(GETOBJECTS, MembersBelongToTheLastObjectAndTheInterfaceEndsOnlyWhereAStepStarts) {
  DOCUMENTATIONPROBE P;
  P.LOAD({
      "unit U;",
      "{M lost}",  // no object yet: an ordinary line, no hint
      "procedure Lost;",
      "{F",
      "}",
      "Y: word;",
      "{O",
      "first",
      "}",
      "A=object",
      "{M",
      "see the implementation notes",
      "}",
      "procedure Implementation;",
      "{O",
      "}",
      "B=object(A)",
      "{F",
      "}",
      "Z: byte;",
      "implementation {O",
      "}",
      "C=object",
  });
  EXPECT_TRUE(P.GETOBJECTS(P.D));
  // Slots 1 and 2 are read below, and C behind the end of the interface must not be counted.
  ASSERT_EQ(2, P.D.DOC.UOBJECTS);
  const OBJECT_RECORD& A = P.D.DOC.UOBJECT[1];
  const OBJECT_RECORD& B = P.D.DOC.UOBJECT[2];
  EXPECT_EQ(LINES({"first"}), LINESOF(A.OBJECTDESC.LINE, A.OBJECTDESC.LINES));
  // "Y: word;" came before the first object and must not be added to A afterwards.
  EXPECT_EQ(0, A.FS);
  ASSERT_EQ(1, A.MS);
  EXPECT_EQ(LINES({"see the implementation notes"}), LINESOF(A.M[1].LINE, A.M[1].LINES));
  EXPECT_EQ(LINES({"A=object", "procedure Implementation;"}),
            LINESOF(A.SIMPLE.LINE, A.SIMPLE.LINES));
  EXPECT_EQ("A", STDSTR(B.INHERITEDNAME));
  // Counts belong to the object: the method of A does not show up in B.
  EXPECT_EQ(0, B.MS);
  ASSERT_EQ(1, B.FS);
  EXPECT_EQ("Z", STDSTR(B.F[1].NAME));
  EXPECT_EQ("", P.PLATFORM.OUT);
}

// Three ways to find no object: an empty source, member blocks without an object before them, and
// an object that stands behind "implementation".
TEST(GETOBJECTS, NoObjectTagBeforeTheEnd) {
  static const LINES CASES[] = {
      {}, {"unit U;", "{M", "}", "procedure P;"}, {"implementation", "{O", "}", "T=object"}};
  for (const LINES& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C);
    // The size serves as label because the first source is empty and has no C[0] to print.
    EXPECT_FALSE(P.GETOBJECTS(P.D)) << C.size();
    EXPECT_EQ(0, P.D.DOC.UOBJECTS) << C.size();
  }
}

// The name is the text before the "=", the ancestor the text between the first "(" and the first
// ")". Blanks at the end stay, so "TShape = object( TBase )" gives "TShape " and "TBase ", while
// the blank behind the "(" goes. The word behind the "=" is not looked at: "Counter = record"
// passes as an object.
TEST(GETOBJECTS, ObjectAndAncestorNames) {
  static const struct {
    const char* DECL;
    const char* NAME;
    const char* ANCESTOR;
  } CASES[] = {
      {"TShape=object(TBase)", "TShape", "TBase"},
      {"TShape = object( TBase )", "TShape ", "TBase "},
      {"TShape=object", "TShape", ""},
      {"Counter = record", "Counter ", ""},
      {"T=object(A) (B)", "T", "A"},
      {"T=object()", "T", ""},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD({"{O", "}", C.DECL});
    EXPECT_TRUE(P.GETOBJECTS(P.D)) << C.DECL;
    const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
    EXPECT_EQ(C.NAME, STDSTR(O.OBJECTNAME)) << C.DECL;
    EXPECT_EQ(C.ANCESTOR, STDSTR(O.INHERITEDNAME)) << C.DECL;
    EXPECT_EQ(LINES({C.DECL}), LINESOF(O.SIMPLE.LINE, O.SIMPLE.LINES)) << C.DECL;
  }
}

// Tags match in either case and without a blank behind them, so "{outline of shapes}" opens an
// object block and leaves "utline of shapes" as its text. A block that opens and closes on one
// line costs a single hint.
TEST(GETOBJECTS, DescriptionAndAncestorBlocks) {
  static const struct {
    LINES SOURCE;
    // {""} means one stored line that is empty, {} means that no line was stored; the "{i}" block
    // gives the first, a missing ancestor block the second.
    LINES DESCRIPTION;
    LINES ANCESTOR;
    std::string OUT;
  } CASES[] = {
      {{"{O", "an object", "}", "{I base of it", "more", "}", "T=object(B)"},
       {"an object"},
       {"base of it", "more"},
       HINTOUT("{I", 4)},
      {{"{outline of shapes}", "{i}", "T=object"},
       {"utline of shapes"},
       {""},
       HINTOUT("{O", 1) + HINTOUT("{I", 2)},
      {{"type {O", "}", "T=object"}, {""}, {}, HINTOUT("{O", 1)},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C.SOURCE);
    EXPECT_EQ(-1, P.CALL(P.GETOBJECTS)) << C.SOURCE[0];
    const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
    EXPECT_EQ("T", STDSTR(O.OBJECTNAME)) << C.SOURCE[0];
    EXPECT_EQ(C.DESCRIPTION, LINESOF(O.OBJECTDESC.LINE, O.OBJECTDESC.LINES)) << C.SOURCE[0];
    EXPECT_EQ(C.ANCESTOR, LINESOF(O.INHERITEDDESC.LINE, O.INHERITEDDESC.LINES)) << C.SOURCE[0];
    EXPECT_EQ(C.OUT, P.PLATFORM.OUT) << C.SOURCE[0];
  }
}

// The line behind the blocks has to hold a "=", and a "(" in it needs its ")" further right on the
// same line; ")(" fails as much as a missing ")".
TEST(GETOBJECTS, DeclarationLineFaults) {
  const std::string NOEQUALS =
      "\"=object\"-statement has to follow \"{O...} [{I..}]\" on the next line";
  const std::string PARENS = "\"(\" has to be on the same line with \")\"";
  static const struct {
    LINES SOURCE;
    // Selects the expected diagnostic: PARENS when the line has its "=", NOEQUALS when it has
    // none.
    bool EQUALS;
    int LINE;
  } CASES[] = {
      {{"{O", "}", "T object"}, false, 3},
      {{"{O", "}", "", "{I", "}", "T=object"}, false, 3},  // the ancestor block must follow at once
      {{"{O", "}", "{I", "}"}, false, 5},                  // past the last line: an empty line
      {{"{O", "}"}, false, 3},
      {{"{O", "}", "T=object)("}, true, 3},
      {{"{O", "}", "T=object(A"}, true, 3},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C.SOURCE);
    EXPECT_TRUE(ENDSFATAL(P, P.GETOBJECTS, C.EQUALS ? PARENS : NOEQUALS, C.LINE))
        << C.SOURCE.size() << " lines, fatal at " << C.LINE;
  }
}

// The name ends before the ":", the type runs from there to the ";", and blanks inside stay.
// Without a ":" the name is empty, and without a ";" the type is empty, so "X" alone gives
// neither.
TEST(GETOBJECTS, FieldNamesAndTypesAsTheyStand) {
  static const struct {
    const char* DECL;
    const char* NAME;
    const char* TYP;
  } CASES[] = {
      {"X: integer;", "X", " integer"},
      {"X : integer;", "X ", " integer"},
      {"a, b: word; {x}", "a, b", " word"},
      {"integer;", "", "integer"},
      {"X: integer", "X", ""},
      {"X", "", ""},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    // Field blocks have no parameters or results, so here arrows are plain text, unlike in the
    // block of a method.
    P.LOAD(JOINED(OBJECTT, {"{F", "the > and < are plain", "}", C.DECL}));
    EXPECT_EQ(-1, P.CALL(P.GETOBJECTS)) << C.DECL;
    const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
    ASSERT_EQ(1, O.FS) << C.DECL;
    EXPECT_EQ(C.NAME, STDSTR(O.F[1].NAME)) << C.DECL;
    EXPECT_EQ(C.TYP, STDSTR(O.F[1].TYP)) << C.DECL;
    EXPECT_EQ(LINES({"the > and < are plain"}), LINESOF(O.F[1].LINE, O.F[1].LINES)) << C.DECL;
    EXPECT_EQ(LINES({"T=object", C.DECL}), LINESOF(O.SIMPLE.LINE, O.SIMPLE.LINES)) << C.DECL;
  }
}

TEST(GETOBJECTS, MemberBlockClosingOnTheLastLineHasAnEmptyDeclaration) {
  DOCUMENTATIONPROBE P;
  P.LOAD(JOINED(OBJECTT, {"{F the x}", "X: byte;", "{M", ">a", "}"}));
  EXPECT_EQ(-1, P.CALL(P.GETOBJECTS));
  const OBJECT_RECORD& O = P.D.DOC.UOBJECT[1];
  EXPECT_EQ(LINES({"the x"}), LINESOF(O.F[1].LINE, O.F[1].LINES));
  EXPECT_EQ("X", STDSTR(O.F[1].NAME));
  ASSERT_EQ(1, O.MS);
  EXPECT_EQ("", STDSTR(O.M[1].EXPRESSION));
  EXPECT_EQ(std::vector<bool>{true}, NULLSOF(O.M[1].ARG_EX, O.M[1].ARGS));
  EXPECT_EQ(LINES({"T=object", "X: byte;", ""}), LINESOF(O.SIMPLE.LINE, O.SIMPLE.LINES));
  EXPECT_EQ(HINTOUT("{F", 4), P.PLATFORM.OUT);
}

TEST(GETOBJECTS, CapacitiesFillExactlyAndOneMoreIsFatal) {
  using COUNTOF = std::function<int(const DOC_RECORD&)>;
  const COUNTOF OBJECTS = [](const DOC_RECORD& D) { return D.UOBJECTS; };
  // Looks at the last object, so the row with two objects of 50 fields shows that the limit holds
  // for each object and not for the sum.
  const COUNTOF FIELDS = [](const DOC_RECORD& D) { return D.UOBJECT[D.UOBJECTS].FS; };
  const COUNTOF CONSTRUCTORS = [](const DOC_RECORD& D) { return D.UOBJECT[1].CS; };
  const COUNTOF DESTRUCTORS = [](const DOC_RECORD& D) { return D.UOBJECT[1].DS; };
  const COUNTOF METHODS = [](const DOC_RECORD& D) { return D.UOBJECT[1].MS; };
  // Rows hold either a method or a constructor; the method is read if there is one.
  const COUNTOF ARGS = [](const DOC_RECORD& D) {
    return D.UOBJECT[1].MS ? D.UOBJECT[1].M[1].ARGS : D.UOBJECT[1].C[1].ARGS;
  };
  const COUNTOF DESCLINES = [](const DOC_RECORD& D) {
    return D.UOBJECT[1].MS ? D.UOBJECT[1].M[1].LINES : D.UOBJECT[1].C[1].LINES;
  };
  const COUNTOF SIMPLELINES = [](const DOC_RECORD& D) { return D.UOBJECT[1].SIMPLE.LINES; };
  const LINES FIELD = {"{F", "}", "X: byte;"};
  const LINES CONSTRUCTOR = {"{C", "}", "constructor Init;"};
  const LINES DESTRUCTOR = {"{D", "}", "destructor Done;"};
  const LINES METHOD = {"{M", "}", "procedure Run;"};
  auto DESCRIBED = [](const std::string& TAG, int COUNT, const std::string& CLOSING) {
    return JOINED(JOINED({TAG}, LINES(static_cast<std::size_t>(COUNT), "text")),
                  {CLOSING, "procedure P;"});
  };
  const LINES MEMBERS99 = JOINED(TIMES(49, FIELD), TIMES(50, METHOD));
  const struct {
    const char* NAME;
    LINES SOURCE;
    COUNTOF COUNT;
    // Not read in rows with a TEXT, where it is 0.
    int WANT;          // the count when everything fits
    // Compared word for word, and the wording is not the same for constructors and methods.
    std::string TEXT;  // or the fatal diagnostic with its line
    int LINE;
    // Hints that come out before the fatal diagnostic. "text }" is a closing line with text, so it
    // is reported first and then found to be the 101st line.
    int HINTS;
  } CASES[] = {
      {"30 objects", TIMES(30, OBJECTT), OBJECTS, 30, "", 0, 0},
      {"31 objects", TIMES(31, OBJECTT), OBJECTS, 0, "too many objects, max. 30", 91, 0},
      {"50 fields in each of two objects", TIMES(2, JOINED(OBJECTT, TIMES(50, FIELD))), FIELDS, 50,
       "", 0, 0},
      {"51 fields", JOINED(OBJECTT, TIMES(51, FIELD)), FIELDS, 0, "too many fields, max. 50", 154,
       0},
      {"5 constructors", JOINED(OBJECTT, TIMES(5, CONSTRUCTOR)), CONSTRUCTORS, 5, "", 0, 0},
      {"6 constructors", JOINED(OBJECTT, TIMES(6, CONSTRUCTOR)), CONSTRUCTORS, 0,
       "too many constructors, max. 5", 19, 0},
      {"5 destructors", JOINED(OBJECTT, TIMES(5, DESTRUCTOR)), DESTRUCTORS, 5, "", 0, 0},
      {"6 destructors", JOINED(OBJECTT, TIMES(6, DESTRUCTOR)), DESTRUCTORS, 0,
       "too many destructors, max. 5", 19, 0},
      {"50 methods", JOINED(OBJECTT, TIMES(50, METHOD)), METHODS, 50, "", 0, 0},
      {"51 methods", JOINED(OBJECTT, TIMES(51, METHOD)), METHODS, 0, "too many methods, max. 50",
       154, 0},
      {"20 parameters", JOINED(OBJECTT, ROUTINE("{M", 20, {"procedure P(a: t);"})), ARGS, 20, "", 0,
       0},
      {"21 parameters", JOINED(OBJECTT, ROUTINE("{M", 21, {"procedure P;"})), ARGS, 0,
       "too many parameters, max. 20", 25, 0},
      {"21 constructor parameters", JOINED(OBJECTT, ROUTINE("{C", 21, {"constructor P;"})), ARGS, 0,
       "too many parameter, max. 20", 25, 0},
      {"100 description lines", JOINED(OBJECTT, DESCRIBED("{M", 100, "}")), DESCLINES, 100, "", 0,
       0},
      {"101 description lines", JOINED(OBJECTT, DESCRIBED("{M", 101, "}")), DESCLINES, 0,
       "too many comment lines, max. 100", 105, 0},
      {"101 constructor description lines", JOINED(OBJECTT, DESCRIBED("{C", 101, "}")), DESCLINES,
       0, "too many comment lines, max.100", 105, 0},
      {"a constructor's closing line as the 101st", JOINED(OBJECTT, DESCRIBED("{C", 100, "text }")),
       DESCLINES, 0, "too many comment lines, max. 100", 105, 1},
      {"99 members", JOINED(OBJECTT, MEMBERS99), SIMPLELINES, 100, "", 0, 0},
      {"100 members", JOINED(OBJECTT, JOINED(MEMBERS99, CONSTRUCTOR)), SIMPLELINES, 0,
       "too many comment lines, max. 100", 303, 0},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C.SOURCE);
    if (C.TEXT.empty()) {
      EXPECT_EQ(-1, P.CALL(P.GETOBJECTS)) << C.NAME;
      EXPECT_EQ(C.WANT, C.COUNT(P.D.DOC)) << C.NAME;
      EXPECT_EQ("", P.PLATFORM.OUT) << C.NAME;
    } else {
      // The one row with a hint is a constructor row, hence the fixed tag; its hint names the same
      // line as the fatal diagnostic.
      const std::string HINT = C.HINTS > 0 ? HINTOUT("{C", C.LINE) : "";
      EXPECT_TRUE(ENDSFATAL(P, P.GETOBJECTS, C.TEXT, C.LINE, C.HINTS, HINT)) << C.NAME;
    }
  }
}
