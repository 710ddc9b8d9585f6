// The declarations of an interface that coverage counts, and which of them are documented.

#include "pascal/declarations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/lines.h"
#include "model/records.h"
#include "model/text.h"
#include "tests/toolbox.h"

namespace {

// A declaration as one text: "method Area of TShape @92", "constant MaxShapes @19".
std::string SHOWN(const DECLARATION& D) {
  // The text starts with the kind's name, which may be two words: an object type gives "object
  // type TObj @9", a record gives "type TRec @2".
  std::string S(KINDNAME(D.KIND));
  S += " " + D.NAME;
  // An empty owner marks a declaration that stands outside an object type. The expected texts rely
  // on this: members read "field Size of TObj", while constants, variables and types go without
  // "of".
  if (!D.OWNER.empty()) S += " of " + D.OWNER;
  return S + " @" + std::to_string(D.LINE);
}

// Runs the scan and turns its result into texts in the order the scan gives them. The tests
// compare whole vectors, so a declaration that is missing, extra, repeated or out of order fails a
// case just as a wrong line number does.
std::vector<std::string> SCANNED(const std::vector<std::string>& LINES) {
  // The views borrow the characters of LINES and copy nothing. LINES must therefore outlive the
  // scan, which it does even when a caller passes a temporary, since that lives until the end of
  // the caller's full expression.
  const std::vector<std::string_view> VIEWS(LINES.begin(), LINES.end());
  std::vector<std::string> R;
  for (const DECLARATION& D : SCANDECLARATIONS(VIEWS)) R.push_back(SHOWN(D));
  return R;
}

// Puts the lines back together for a failure message, so that the source of a failed case can be
// read as it would stand in a unit.
std::string JOINED(const std::vector<std::string>& LINES) {
  std::string S;
  for (const std::string& L : LINES) S += L + "\n";
  return S;
}

}  // namespace

// The table holds the rules of what counts. Constants, variables and types of the interface count,
// and so do the fields, methods, constructors and destructors of object types. Members of records
// and interfaces do not, nor do properties, operators, routines outside objects, or types and
// constants nested in an object. A body that is not counted must still be passed over to its own
// "end": were the scan to stop at an inner "end", TNext after the variant record would be lost or
// taken for a field.
TEST(SCANDECLARATIONS, DeclarationShapes) {
  // The rows are built once, when the test first runs, and are not changed after that. A new rule
  // is best added as a row of its own, since WHAT is what names the rule when a comparison fails.
  static const struct {
    // States the rule the row stands for; it is printed with the source when the row fails.
    const char* WHAT;
    std::vector<std::string> LINES;
    std::vector<std::string> FOUND;
  } CASES[] = {
      {"each kind of comment hides what it holds",
       {"unit A;", "interface", "const", "{ B = 1; }", "(* C = 2; *)", "// D = 3;", "E = 4;",
        "implementation"},
       {"constant E @7"}},
      {"comments span lines",
       {"const", "{ B = 1;", "C = 2; }", "(* D = 3;", "E = 4; *) F = 5;"},
       {"constant F @5"}},
      {"comments do not nest",
       {"const", "{ (* } A = 1;", "(* { *) B = 2;", "// { C = 3;", "D = 4;"},
       {"constant A @2", "constant B @3", "constant D @5"}},
      {"strings hold comment marks",
       {"const", "A = '{';", "B = '(*';", "C = '//';", "D = 'it''s } *)';", "E = #13'{'#10;",
        "F = 1;"},
       {"constant A @2", "constant B @3", "constant C @4", "constant D @5", "constant E @6",
        "constant F @7"}},
      {"a directive's branches are all read, a name in two of them counted once",
       {"const", "{$IFDEF X}", "A = 1;", "{$ELSE}", "A = 2;", "B = 3;", "{$ENDIF}"},
       {"constant A @3", "constant B @6"}},
      {"directives inside an object",
       {"type", "TRec = record", "{$IFDEF FPC}", "Count: Int64;", "{$ELSE}", "Count: Longint;",
        "{$ENDIF}", "end;", "TObj = object", "{$IFDEF A}", "procedure Draw(X: integer);",
        "{$ELSE}", "procedure Draw(X: real);", "{$ENDIF}", "{$IFDEF B} Size: word; {$ENDIF}",
        "end;"},
       {"type TRec @2", "object type TObj @9", "method Draw of TObj @11",
        "field Size of TObj @15"}},
      {"the head of an object in both branches of a directive opens one body",
       {"type", "{$IFDEF OUTLINE}", "TView = object(TOutline)", "{$ELSE}",
        "TView = packed object(TListBox)", "{$ENDIF}", "procedure Draw;", "end;",
        "TNext = word;"},
       {"object type TView @3", "method Draw of TView @7", "type TNext @9"}},
      {"a variant record is one type",
       {"type", "TVar = record", "case Tag: Integer of", "1: (A: Integer);", "2: (B, C: Real)",
        "end;", "TNext = integer;"},
       {"type TVar @2", "type TNext @7"}},
      {"records nest, in fields and in variants",
       {"type", "TNest = packed record", "X: record Y: integer; end;", "case Boolean of",
        "True: (R: record Z: real end);", "False: ()", "end;", "TAfter = word;"},
       {"type TNest @2", "type TAfter @8"}},
      {"a list of names declares each",
       {"var", "A, B: integer;", "C,", "D: word;", "type", "TP = object", "X, Y: integer;", "end;"},
       {"variable A @2", "variable B @2", "variable C @3", "variable D @4", "object type TP @6",
        "field X of TP @7", "field Y of TP @7"}},
      {"forward declarations and class references",
       {"type", "TFoo = class;", "TFooClass = class of TFoo;", "TFoo = class(TObject)", "end;",
        "IBar = interface;", "IBar = interface", "end;", "EFoo = class(Exception);",
        "TNext = integer;", "JObj = class external 'java.lang' name 'Object';",
        "JObj = class external 'java.lang' name 'Object'", "procedure Wait;", "end;"},
       {"type TFooClass @3", "object type TFoo @4", "type IBar @7", "object type EFoo @9",
        "type TNext @10", "object type JObj @12", "method Wait of JObj @13"}},
      {"class var and var sections inside an object hold fields",
       {"type", "TFoo = class", "class var Count: integer;", "Total: integer;", "var Own: word;",
        "class threadvar Cur: word;", "end;"},
       {"object type TFoo @2", "field Count of TFoo @3", "field Total of TFoo @4",
        "field Own of TFoo @5", "field Cur of TFoo @6"}},
      {"overloads are one method, whatever the letter case",
       {"type", "TFoo = class", "procedure Put(X: integer); overload;",
        "procedure Put(S: string); overload;", "function put: boolean; overload;", "end;"},
       {"object type TFoo @2", "method Put of TFoo @3"}},
      {"members of every visibility",
       {"type", "TFoo = class(TBase)", "private", "FA: integer;", "procedure A;", "strict private",
        "procedure B;", "protected", "function C: integer;", "strict protected",
        "class procedure D;", "public", "constructor Create;", "destructor Destroy; override;",
        "published", "class function E: TFoo;", "automated", "procedure F;", "end;"},
       {"object type TFoo @2", "field FA of TFoo @4", "method A of TFoo @5", "method B of TFoo @7",
        "method C of TFoo @9", "method D of TFoo @11", "constructor Create of TFoo @13",
        "destructor Destroy of TFoo @14", "method E of TFoo @16", "method F of TFoo @18"}},
      {"types and constants inside an object are not counted, their bodies passed over",
       {"type", "TOuter = class", "type", "TInner = record", "X: integer;", "end;",
        "TInnerObj = class", "procedure Hidden;", "end;", "const", "Limit = 10;",
        "Other: integer = 3;", "var", "Field: integer;", "public", "const K = 1;",
        "procedure Shown;", "end;", "TNext = word;"},
       {"object type TOuter @2", "field Field of TOuter @14", "method Shown of TOuter @17",
        "type TNext @19"}},
      {"generic and class methods of a record are passed over with it",
       {"type", "TValue = record", "generic class function From<T>(X: T): TValue; static;",
        "class operator := (X: integer): TValue;", "end;", "TNext = class", "F: integer;", "end;"},
       {"type TValue @2", "object type TNext @6", "field F of TNext @7"}},
      {"properties and operators are not counted",
       {"type", "TVec = record", "class operator Add(A, B: TVec): TVec;", "end;", "TFoo = class",
        "FX: integer;", "property X: integer read FX write FX;",
        "property Items[I: integer]: TFoo read Get; default;",
        "class property Count: integer read FCount;", "class operator Equal(A, B: TFoo): boolean;",
        "procedure Shown;", "end;", "operator + (A, B: TVec) R: TVec;"},
       {"type TVec @2", "object type TFoo @5", "field FX of TFoo @6", "method Shown of TFoo @11"}},
      {"routines outside objects are not counted, nor the unit heading and uses clause",
       {"unit U;", "interface", "uses A, B in 'b.pas';",
        "procedure Run(const S: string; var N: integer); overload;",
        "function Count: integer; stdcall; external 'lib' name 'cnt';", "const", "A = 1;",
        "procedure Stop;", "var", "V: integer;"},
       {"constant A @7", "variable V @10"}},
      {"typed constants",
       {"const", "ShapePi : real = 3.14;",
        "Pairs: array[1..2] of TPair = ((A: 1; B: 2), (A: 3; B: 4));",
        "R: record X, Y: integer end = (X: 1; Y: 2);", "Last = 3;"},
       {"constant ShapePi @2", "constant Pairs @3", "constant R @4", "constant Last @5"}},
      {"resourcestring and threadvar sections",
       {"resourcestring", "SHello = 'hello';", "SBye =", "'bye';", "threadvar", "Depth: integer;",
        "A, B: pointer;"},
       {"constant SHello @2", "constant SBye @3", "variable Depth @6", "variable A @7",
        "variable B @7"}},
      {"a class helper is an object type, a record or type helper a type",
       {"type", "TStrHelper = class helper for TStrings", "procedure Clear2;", "end;",
        "TIntHelper = record helper for Integer", "function Twice: integer;", "end;",
        "TTypeHelper = type helper for Word", "function Half: word;", "end;",
        "TDist = type integer;"},
       {"object type TStrHelper @2", "method Clear2 of TStrHelper @3", "type TIntHelper @5",
        "type TTypeHelper @8", "type TDist @11"}},
      {"packed, sealed and abstract objects and classes, with ancestors and interfaces",
       {"type", "TA = packed object", "X: byte;", "end;", "TB = packed class(TBase, IFoo)",
        "procedure Y;", "end;", "TC = object(TA)", "end;", "TD = class sealed(TB)", "end;",
        "TE = class abstract", "end;"},
       {"object type TA @2", "field X of TA @3", "object type TB @5", "method Y of TB @6",
        "object type TC @8", "object type TD @10", "object type TE @12"}},
      {"a declaration split over lines is at the line of its name",
       {"type", "TShape =", "object(", "TBase)", "Origin", ": TPoint;", "function", "Area",
        ": real;", "end;", "var", "Count", ": integer;"},
       {"object type TShape @2", "field Origin of TShape @5", "method Area of TShape @8",
        "variable Count @12"}},
      {"\"end\" closes a body wherever it stands",
       {"type", "TA = object", "X: integer end;", "TB = record Y: integer end; TC = word;"},
       {"object type TA @2", "field X of TA @3", "type TB @4", "type TC @4"}},
      {"generic types",
       {"type", "generic TList<T> = class", "procedure Add(const X: T);", "end;",
        "TMap<K, V: class> = class(TObject)", "end;", "TInts = specialize TList<integer>;"},
       {"object type TList @2", "method Add of TList @3", "object type TMap @5",
        "type TInts @7"}},
      {"a generic's constraints parted by semicolons",
       {"type", "generic TMap<TKey; TData: TObject> = class(TBase)", "procedure Put(K: TKey);",
        "end;", "TPair<A: record; B> = record", "end;", "TNext = word;"},
       {"object type TMap @2", "method Put of TMap @3", "type TPair @5", "type TNext @7"}},
      {"operators := and = declare nothing, an enumeration or a name called operator does",
       {"type", "u128 = record lo, hi: qword; end;", "operator := (v: qword): u128;",
        "operator = (a, b: u128): boolean;", "operator xor (a, b: u128): u128;", "const",
        "Operator = 1;", "type", "Operator = (opAdd, opSub);", "var", "Operator: integer;"},
       {"type u128 @2", "constant Operator @7", "type Operator @9", "variable Operator @11"}},
      {"words that are names where a name stands",
       {"type", "TFoo = object", "Name: string;", "Operator: char;", "Helper, Sealed: integer;",
        "end;", "var", "Public: boolean;", "&End: integer;"},
       {"object type TFoo @2", "field Name of TFoo @3", "field Operator of TFoo @4",
        "field Helper of TFoo @5", "field Sealed of TFoo @5", "variable Public @8",
        "variable End @9"}},
      {"bytes above 127 stand in names, of a code page or of UTF-8",
       {"const", "Pr\xE9is = 3;", "Caf\xC3\xA9: integer = 1;"},
       {"constant Pr\xE9is @2", "constant Caf\xC3\xA9 @3"}},
      {"procedural types and class references in fields",
       {"type", "TNotify = procedure(Sender: TObject) of object;", "TFoo = class",
        "FOn: TNotify;", "FProc: procedure(X: integer) of object;", "FKind: class of TFoo;",
        "end;", "TAfter = byte;"},
       {"type TNotify @2", "object type TFoo @3", "field FOn of TFoo @4", "field FProc of TFoo @5",
        "field FKind of TFoo @6", "type TAfter @8"}},
      {"an interface is a type; a method that maps one declares nothing",
       {"type", "IFoo = interface(IUnknown)", "['{00000000-0000-0000-0000-000000000000}']",
        "function Get: integer;", "property Value: integer read Get;", "end;",
        "TBar = class(TInterfacedObject, IFoo)", "function IFoo.Get = GetIt;",
        "function GetIt: integer;", "end;"},
       {"type IFoo @2", "object type TBar @7", "method GetIt of TBar @9"}},
      {"attributes stand before declarations and members",
       {"type", "[Serializable]", "TFoo = class", "[Stored(False)]", "F: integer;", "end;",
        "var", "[Volatile] V: integer;"},
       {"object type TFoo @3", "field F of TFoo @5", "variable V @8"}},
      {"directives of variables are no variables",
       {"var", "X: integer; cvar; external;", "Y: integer absolute X;", "Z: word = 5;"},
       {"variable X @2", "variable Y @3", "variable Z @4"}},
      {"an object among variables is taken as a type",
       {"var", "V: integer;", "TObj=object(TBase)", "X: integer;", "end;"},
       {"variable V @2", "object type TObj @3", "field X of TObj @4"}},
      {"empty input", {}, {}},
      {"no implementation line: the lines run to the end",
       {"unit U;", "interface", "const", "A = 1;"},
       {"constant A @4"}},
      {"the unit's end ends the scan", {"var V: integer;", "end.", "const B = 2;"},
       {"variable V @1"}},
      {"the word implementation ends the scan in its line",
       {"const", "A = 1; implementation B = 2;", "C = 3;"},
       {"constant A @2"}},
      {"the line that holds implementation, in any case and anywhere, is the last one read",
       {"const", "A = 1; { the Implementation follows }", "B = 2;"},
       {"constant A @2"}},
      {"a name holding implementation is read, and ends the lines",
       {"const", "MyImplementationSize = 1; S = 'IMPLEMENTATION';", "B = 2;"},
       {"constant MyImplementationSize @2", "constant S @2"}},
      {"the word past the 255 characters the core keeps of a line ends nothing",
       {"const", "{" + std::string(241, ' ') + "implementation }", "A = 1;", "{" +
        std::string(240, ' ') + "implementation }", "B = 2;"},
       {"constant A @3"}},
      {"the unit heading, interface and uses are no declarations",
       {"unit Shapes;", "interface", "uses Objects, Strings in 'str.pas', Crt;",
        "implementation", "const A = 1;"},
       {}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one has failed, so a single run
  // shows each rule that a change has broken.
  for (const auto& C : CASES)
    EXPECT_EQ(C.FOUND, SCANNED(C.LINES)) << C.WHAT << "\n" << JOINED(C.LINES);
}

// The lines of the interface end at the line capacity, as the core loads them.
TEST(SCANDECLARATIONS, ReadsNoLinePastTheCapacity) {
  // One line more than the capacity, and empty but for the four filled below. Index MAXLINES - 1
  // is the last line that may be read, and index MAXLINES is the first one beyond it.
  std::vector<std::string> LINES(MAXLINES + 1);
  LINES[0] = "var";
  // B has its name on the last line but one and its type on the last. A scan that stopped a line
  // early would meet a declaration without an end here and would lose C as well.
  LINES[MAXLINES - 2] = "A: integer; B:";
  LINES[MAXLINES - 1] = "word; C: integer;";
  // This would be a plain variable of the open "var" section, so its absence from the result can
  // come from the capacity alone.
  LINES[MAXLINES] = "D: integer;";
  // Line numbers are one above the indexes: A and B at index MAXLINES - 2 are on line MAXLINES -
  // 1, and C is on line MAXLINES.
  EXPECT_EQ((std::vector<std::string>{"variable A @" + std::to_string(MAXLINES - 1),
                                      "variable B @" + std::to_string(MAXLINES - 1),
                                      "variable C @" + std::to_string(MAXLINES)}),
            SCANNED(LINES));
}

// The line that ends the interface is the one the core's own test finds, wherever the word
// stands in it, in any case, whole or broken, among other letters of it, and past the 255
// characters the core keeps of a line.
TEST(SCANDECLARATIONS, EndsTheInterfaceWhereTheCoreDoes) {
  // Both fillers are longer than the 250 characters taken from them at most, so substr gives
  // exactly AT characters. The plain one has no letter of the word in it.
  const std::string FILLERS[] = {std::string(300, 'x'), [] {
                                   // This filler repeats the beginnings of the word in mixed case,
                                   // so the word often follows a match that has already begun. A
                                   // search that drops its partial match without trying again from
                                   // a later letter would miss it. Eleven letters a turn bring S
                                   // to 308 characters.
                                   std::string S;
                                   while (S.size() < 300) S += "imImpLEment";
                                   return S;
                                 }()};
  // Three whole spellings, three broken ones, and one where "im" goes before the word and "x"
  // follows it. Broken ones may become whole through the filler: with AT = 1 the second filler
  // gives "i", and "i" with "mplementation" is the full word. That is why the expected answer is
  // asked of ENDOFINTERFACE and not written beside the word.
  const char* WORDS[] = {"implementation", "IMPLEMENTATION", "ImPlEmEnTaTiOn", "implementatio",
                         "mplementation", "impl ementation", "imimplementationx"};
  // Counts the lines that end the interface, for the check after the loops.
  int ENDS = 0;
  for (const std::string& FILLER : FILLERS)
    for (const char* WORD : WORDS)
      for (std::size_t AT = 0; AT <= 250; ++AT) {
        // The two slashes make the line a comment, so its letters can declare nothing and the sole
        // effect it may have is to end the lines. With the slashes, AT filler characters and 14
        // letters, the word ends at character 16 + AT. AT = 239 puts its last letter at 255, and
        // AT = 240 puts it one past that, so the loop up to 250 crosses the limit.
        const std::string LINE = "//" + FILLER.substr(0, AT) + WORD;
        // The core's own test serves as the measure. The scan has to agree with it, also where the
        // answer may look odd for a word inside a comment.
        const bool ENDING = ENDOFINTERFACE(STR(LINE));
        ENDS += ENDING;
        // "A = 1;" after the line is the probe: it is found if the scan goes on past LINE and is
        // missing if LINE was the last one read.
        const std::vector<std::string> FOUND = SCANNED({"const", LINE, "A = 1;"});
        // The comparison works both ways, so it fails when the scan ends too early as well as when
        // it runs on too far.
        EXPECT_EQ(ENDING, FOUND.empty()) << LINE;
      }
  // Without this the test could pass with nothing shown: if neither side ever saw an end, the two
  // would agree on each line.
  EXPECT_GT(ENDS, 0);
}

// The lines that declare a name again are kept with it, so that a block before any of them
// documents it.
TEST(SCANDECLARATIONS, KeepsTheLinesThatDeclareANameAgain) {
  const std::vector<std::string> LINES = {
      "type", "TFoo = object", "procedure P(X: integer);", "{$IFDEF A}", "procedure P(X: real);",
      "{$ELSE}", "procedure p(X: word); procedure P;", "{$ENDIF}", "end;"};
  const std::vector<std::string_view> VIEWS(LINES.begin(), LINES.end());
  const std::vector<DECLARATION> D = SCANDECLARATIONS(VIEWS);
  // Stops the test if TFoo and P are not the two results, because the checks below index D[0] and
  // D[1].
  ASSERT_EQ(2u, D.size());
  EXPECT_EQ("method P of TFoo @3", SHOWN(D[1]));
  // FROM and TO are offsets from 0 into the line, TO being one past the name. "procedure " takes
  // ten characters, so P is at 10 to 11.
  EXPECT_EQ((std::vector<int>{3, 10, 11}), (std::vector<int>{D[1].LINE, D[1].FROM, D[1].TO}));
  // Each place again, two on line 7.
  std::vector<std::vector<int>> AGAIN;
  // The places become plain vectors of numbers so that one comparison covers their count, order
  // and columns, and a failure prints them.
  for (const NAMEPLACE& P : D[1].AGAIN) AGAIN.push_back({P.LINE, P.FROM, P.TO});
  EXPECT_EQ((std::vector<std::vector<int>>{{5, 10, 11}, {7, 10, 11}, {7, 32, 33}}), AGAIN);
  // A name declared in one place has no further places; its own place is not repeated in AGAIN.
  EXPECT_TRUE(D[0].AGAIN.empty());
  EXPECT_EQ((std::vector<int>{2, 0, 4}), (std::vector<int>{D[0].LINE, D[0].FROM, D[0].TO}));
}

// A stretch shows the names that stand in it whole, at any place that declares them.
TEST(SHOWNDECLARATIONS, AStretchShowsTheNamesThatStandWithinIt) {
  // The columns matter as much as the lines here, so moving a character in these strings changes
  // the answers expected below.
  const std::vector<std::string> LINES = {
      "var",                              // 1
      "X, Y, Z: real;",                   // 2  X at 0, Y at 3, Z at 6
      "A,",                               // 3
      " B: integer; LongName: word;",     // 4  B at 1, LongName at 13 to 21
      "type",                             // 5
      "TFoo = object",                    // 6
      "procedure P(X: integer);",         // 7
      "procedure P(X: real);",            // 8  P again
      "end;"};                            // 9
  const std::vector<std::string_view> VIEWS(LINES.begin(), LINES.end());
  const std::vector<DECLARATION> D = SCANDECLARATIONS(VIEWS);
  std::vector<std::string> NAMES;
  for (const DECLARATION& E : D) NAMES.push_back(E.NAME);
  // The results below are told by index into D, so this fixes which index is which name: X is 0,
  // LongName is 5 and P is 7. A mismatch stops the test before those indexes mislead.
  ASSERT_EQ((std::vector<std::string>{"X", "Y", "Z", "A", "B", "LongName", "TFoo", "P"}), NAMES);
  // A stretch is its first line, its last line, and the offset in the last line where it stops. It
  // starts at the beginning of its first line. A name is inside if it ends at that offset or
  // before it: {2, 2, 4} takes Y, which fills 3 to 4, and leaves out Z at 6 to 7.
  const std::vector<SHOWNSTRETCH> STRETCHES = {
      {2, 2, 13},  // "X, Y, Z: real"
      {2, 2, 4},   // "X, Y": a name that ends at the end is shown
      {4, 4, 17},  // " B: integer; Long": a name cut off is not
      {3, 4, 12},  // "A," and " B: integer"
      {8, 8, 21},  // the line that declares P again
      {9, 9, 4},   // "end;" shows no declaration
      {6, 6, 0},   // nothing
      {7, 6, 10},  // nothing: the last line is before the first
      {6, 6, 5},   // "TFoo "
  };
  // Answers both ways round: FIRST has an entry for each declaration, SHOWS one for each stretch.
  const SHOWING S = SHOWNDECLARATIONS(D, STRETCHES);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 3, 2, -1, 8, 4}), S.FIRST);
  EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false, false, false, true}), S.SHOWS);
  // With no stretches FIRST still has its eight entries, one for each declaration, and they are
  // -1; SHOWS has the length of the stretches and so is empty.
  const SHOWING NONE = SHOWNDECLARATIONS(D, {});
  EXPECT_EQ(std::vector<int>(8, -1), NONE.FIRST);
  EXPECT_TRUE(NONE.SHOWS.empty());
  // The reverse case: a stretch with no declarations to look for still gets its entry, which is
  // false.
  EXPECT_EQ((std::vector<bool>{false}),
            SHOWNDECLARATIONS({}, std::vector<SHOWNSTRETCH>{{2, 2, 13}}).SHOWS);
}

// A source is a program or library by its first word; a head of it that ends before the word
// is read whole tells nothing yet.
TEST(KINDOFSOURCE, TheFirstWordAfterCommentsAndDirectivesTells) {
  // Short names keep the table's rows to one line each.
  constexpr SOURCEKIND U = SOURCEKIND::UNIT, P = SOURCEKIND::PROGRAM, N = SOURCEKIND::UNKNOWN;
  static const struct {
    // Some heads stop in the middle of a word or a comment on purpose, as a read of the first
    // bytes of a source may.
    std::string_view HEAD;
    // The two differ where the text stops before the first word is surely complete. "program" as a
    // head may go on as "programs", so it is UNKNOWN, but as a whole source it is PROGRAM.
    // "program " is decided either way, since the blank closes the word. A whole source has
    // nothing more to come, so an empty one or an unclosed comment falls to UNIT.
    SOURCEKIND HEADKIND, WHOLEKIND;  // as the first bytes, and as the whole source
  } CASES[] = {
      {"program P;\n", P, P},
      {"PROGRAM P;", P, P},
      {"Library L;", P, P},
      {"unit U;", U, U},
      {"unit programs;", U, U},
      {"programs;", U, U},
      {"{ the header }\n(* more\n of it *)\n// a line\n{$mode objfpc}{$H+}\nprogram X;", P, P},
      {"(* program *) library L;", P, P},
      {"{ program }\nunit U;", U, U},
      {"// program\nunit U;", U, U},
      {"\xEF\xBB\xBFprogram X;", P, P},
      {"  \r\n\tprogram P;\r\n", P, P},
      {"'program'", U, U},
      {"&program", N, U},
      {"", N, U},
      {"{ never closed", N, U},
      {"(* never closed", N, U},
      {"prog", N, U},
      {"program", N, P},
      {"program ", P, P},
      {"implementation\n", U, U},
  };
  for (const auto& C : CASES) {
    // The false says that more text may follow HEAD; the same text is read again below as
    // complete.
    EXPECT_EQ(C.HEADKIND, KINDOFSOURCE(C.HEAD, false)) << C.HEAD;
    EXPECT_EQ(C.WHOLEKIND, KINDOFSOURCE(C.HEAD, true)) << C.HEAD;
  }
  // Behind comments of many lines, and a comment that spans them.
  for (const int LINES : {15, 16, 17, 100, 1000}) {
    // MANY is a run of separate line comments. SPANNING is a single brace comment, left open here
    // so that it can be used both closed and unclosed.
    std::string MANY, SPANNING = "{";
    // The comma makes both appends the body of the loop, so the two texts have the same number of
    // lines.
    for (int I = 0; I < LINES; ++I) MANY += "// line\n", SPANNING += " line\n";
    EXPECT_EQ(SOURCEKIND::PROGRAM, KINDOFSOURCE(MANY + "program P;", false)) << LINES;
    EXPECT_EQ(SOURCEKIND::UNIT, KINDOFSOURCE(MANY + "unit U;", false)) << LINES;
    // The closing brace is added here, and the word that decides comes right after it. "library"
    // counts as PROGRAM, just as in the table.
    EXPECT_EQ(SOURCEKIND::PROGRAM, KINDOFSOURCE(SPANNING + "}\nlibrary L;", false)) << LINES;
    // Still inside the comment, however long it is: the word has not been reached, so a head of
    // this form must not be taken for a unit.
    EXPECT_EQ(SOURCEKIND::UNKNOWN, KINDOFSOURCE(SPANNING, false)) << LINES;
  }
}

// The example project's units, whose declarations are listed here from reading them.
TEST(SCANDECLARATIONS, FindsEveryDeclarationOfTheExampleUnits) {
  // These texts carry line numbers of the example units, so an edit that moves a declaration there
  // needs the numbers here changed with it.
  static const struct {
    const char* FILE;
    // A method that a descendant declares again counts under its own type: Area is listed for
    // TShape, TCircle and TRectangle's sibling types wherever their bodies declare it.
    std::vector<std::string> FOUND;
  } CASES[] = {
      {"shapes.pas",
       {"constant MaxShapes @19", "constant ShapePi @24", "type TColor @30", "type TPoint @37",
        "type TBounds @47", "variable ShapeCount @56", "variable DefaultColor @59",
        "object type TShape @69", "field Origin of TShape @73", "field Color of TShape @77",
        "constructor Init of TShape @83", "destructor Done of TShape @87",
        "method Area of TShape @92", "method MoveBy of TShape @99",
        "method GetBounds of TShape @104", "object type TCircle @110",
        "field Radius of TCircle @114", "constructor Init of TCircle @121",
        "method Area of TCircle @126", "object type TRectangle @132",
        "field Corner of TRectangle @136", "method Contains of TRectangle @142"}},
      {"polygons.pas",
       {"constant MaxCorners @16", "type TCornerList @24", "object type TPolygon @33",
        "field Corners of TPolygon @37", "constructor Init of TPolygon @43",
        "method Area of TPolygon @48", "method Perimeter of TPolygon @53",
        "method GetBounds of TPolygon @58", "object type TTriangle @64",
        "constructor Init of TTriangle @72", "method IsRight of TTriangle @77"}},
      {"drawing.pas",
       {"constant MaxUndo @16", "type PShape @22", "object type TGroup @30",
        "field Count of TGroup @34", "field Members of TGroup @38", "method Insert of TGroup @43",
        "method Area of TGroup @48", "method MoveBy of TGroup @54", "object type TDrawing @60",
        "field Title of TDrawing @64", "constructor Init of TDrawing @69",
        "destructor Done of TDrawing @73", "method Undo of TDrawing @78",
        "variable CurrentDrawing @85"}},
  };
  for (const auto& C : CASES) {
    // The folder comes from a macro that the build has to define; the file names in the table are
    // relative to it.
    const std::string TEXT = READWHOLE(std::filesystem::path(KAVRIN2A_EXAMPLES) / C.FILE);
    // An empty text would show up below as a long list of missing declarations. Stopping here
    // names the file instead, and leaves the later files unchecked.
    ASSERT_FALSE(TEXT.empty()) << C.FILE;
    EXPECT_EQ(C.FOUND, SCANNED(SPLITLINES(TEXT))) << C.FILE;
  }
}
