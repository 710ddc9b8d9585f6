// The reader of Pascal: the shapes of declarations it finds, their texts and comments, include
// files through an in-memory tree, encodings, and the pieces a source page is styled by.

#include "pascal/reader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pascal/encoding.h"
#include "pascal/lexer.h"

namespace {

// Include files from a map of paths to bytes, looked up in the including file's folder by the
// names INCLUDECANDIDATES gives; the paths of REFUSED are there but not to be read.
struct MEMORYINCLUDES final : PASCALINCLUDES {
  // Keys are full paths such as "src/foo.inc", compared letter for letter, so the tree behaves
  // like a file system that tells upper from lower case.
  std::map<std::string, std::string> FILES;
  // Paths listed here must also be in FILES, because FIND looks a path up there before it checks
  // for a refusal.
  std::set<std::string> REFUSED;
  std::vector<std::string> ASKED;

  // Takes the first candidate that exists. From "src/unit.pas" the name FOO is tried as "src/FOO",
  // "src/foo", "src/FOO.inc" and "src/foo.inc", and the last one is found. The path goes back with
  // the bytes, so the reader can tell which file the text came from.
  INCLUDEFILE FIND(std::string_view NAME, std::string_view FROM) override {
    ASKED.emplace_back(NAME);
    const std::string_view::size_type SLASH = FROM.rfind('/');
    // The slash stays on the folder so that a candidate can be appended directly. A FROM without a
    // slash gives an empty folder, and the candidate is then the whole path.
    const std::string FOLDER(SLASH == std::string_view::npos ? "" : FROM.substr(0, SLASH + 1));
    for (const std::string& C : INCLUDECANDIDATES(NAME)) {
      const auto AT = FILES.find(FOLDER + C);
      if (AT == FILES.end()) continue;
      // A refused file ends the search at once; later candidates are not tried. The status keeps
      // "there but not read" apart from "not there", and the reader's notes word the two
      // differently.
      if (REFUSED.count(AT->first) != 0) return {INCLUDESTATUS::NOTFOLLOWED, {}, {}};
      return {INCLUDESTATUS::FOUND, AT->second, AT->first};
    }
    // Reached when no candidate is in the map; bytes and path stay empty.
    return {INCLUDESTATUS::NOTFOUND, {}, {}};
  }
};

// A declaration as one text: "method TFoo.Bar public @3", "constant Max @5", with the file
// named when it is not the unit: "constant FromA @1 in src/a.inc".
std::string SHOWN(const PASCALUNIT& U, const PASCALDECLARATION& D) {
  // Unlike the text of the coverage scan, the owner comes before the name with a dot, and the
  // visibility follows it.
  std::string S(PASCALKINDNAME(D.KIND));
  S += " ";
  // Index 0 stands for no owner. The entry of a nested type is its whole dotted path, which gives
  // "field TOuter.TInner.FDeep".
  if (D.OWNER != 0) S += U.OWNERS[static_cast<std::size_t>(D.OWNER)] + ".";
  S += D.NAME;
  // Declarations outside a type have no visibility. Members standing before a visibility word are
  // expected as public.
  if (D.VISIBILITY != PASCALVISIBILITY::NOVISIBILITY)
    S += " " + std::string(PASCALVISIBILITYNAME(D.VISIBILITY));
  S += " @" + std::to_string(D.LINE);
  // File 0 is the unit itself. LINE counts within the declaration's own file, so a line from an
  // include file would mislead without the path.
  if (D.FILE != 0) S += " in " + U.FILES[static_cast<std::size_t>(D.FILE)].PATH;
  return S;
}

// The fixed path places the unit in "src/", so the include files of a test need keys that begin
// with "src/".
PASCALUNIT READ(const std::string& SOURCE, MEMORYINCLUDES& INCLUDES) {
  return READPASCAL(SOURCE, "src/unit.pas", INCLUDES);
}

// For sources without include files: the tree is empty, so an include directive in SOURCE would
// find nothing.
std::vector<std::string> DECLARED(const std::string& SOURCE) {
  MEMORYINCLUDES INCLUDES;
  const PASCALUNIT U = READ(SOURCE, INCLUDES);
  std::vector<std::string> R;
  for (const PASCALDECLARATION& D : U.DECLARATIONS) R.push_back(SHOWN(U, D));
  return R;
}

// Each declaration's name and comment: "clBlack=Black as night".
std::vector<std::string> COMMENTED(const std::string& SOURCE) {
  // The unit is kept while its comments are turned to text, because COMMENTTEXT needs it along
  // with the comment's record. A declaration without a comment gives an empty text, as in
  // "clMaroon=".
  MEMORYINCLUDES INCLUDES;
  const PASCALUNIT U = READ(SOURCE, INCLUDES);
  std::vector<std::string> R;
  for (const PASCALDECLARATION& D : U.DECLARATIONS)
    R.push_back(D.NAME + "=" + COMMENTTEXT(U, D.COMMENT));
  return R;
}

// One row of the table: the rule in words, a source with its line breaks, and the declarations
// expected in source order.
struct SHAPE {
  const char* WHAT;
  std::string SOURCE;
  std::vector<std::string> EXPECTED;
};

// The reader lists more than the coverage scan does: overloads one by one, routines and operators
// outside types, properties, and the members of records and interfaces. Both leave out a forward
// "TFwd = class;" and a method that maps an interface's method. In the second source, the tag Kind
// and the fields of nested variants are fields of TPoint. TInner stands in a strict private
// section, yet its own FDeep is public, since a nested body starts with its own visibility.
TEST(PASCALREADER, FindsEachShapeOfDeclaration) {
  const std::vector<SHAPE> ROWS = {
      {"each kind of the unit and of a class, overloads each their own",
       "unit Shapes;\n"
       "interface\n"
       "uses SysUtils, Foo.Bar in 'foo/bar.pas', sysutils;\n"
       "const\n"
       "  Max = 10;\n"
       "resourcestring\n"
       "  SHello = 'hello';\n"
       "type\n"
       "  TColor = (clRed, clGreen);\n"
       "  TProc = procedure(A: Integer) of object;\n"
       "  TFwd = class;\n"
       "  TBase = class(TObject);\n"
       "  TFwd = class\n"
       "  private\n"
       "    FX: Integer;\n"
       "  public\n"
       "    constructor Create;\n"
       "    destructor Destroy; override;\n"
       "    function GetX: Integer; virtual; abstract;\n"
       "    property X: Integer read FX;\n"
       "  end;\n"
       "var\n"
       "  A, B: Integer;\n"
       "threadvar\n"
       "  T: Pointer;\n"
       "procedure Run; overload;\n"
       "procedure Run(N: Integer); overload;\n"
       "function Twice(N: Integer): Integer; inline;\n"
       "operator + (const A, B: TColor): TColor;\n"
       "operator := (N: Integer): TColor;\n"
       "property Current: Integer read GetCurrent;\n"
       "implementation\n"
       "procedure Hidden;\n",
       {"constant Max @5", "constant SHello @7", "type TColor @9", "type TProc @10",
        "object type TBase @12", "object type TFwd @13", "field TFwd.FX private @15",
        "constructor TFwd.Create public @17", "destructor TFwd.Destroy public @18",
        "method TFwd.GetX public @19", "property TFwd.X public @20", "variable A @23",
        "variable B @23", "variable T @25", "procedure Run @26", "procedure Run @27",
        "function Twice @28", "operator + @29", "operator := @30", "property Current @31"}},
      {"records, variant parts, interfaces, nested types, every visibility, helpers, generics",
       "unit R;\n"
       "interface\n"
       "type\n"
       "  TPoint = record\n"
       "    X, Y: Integer;\n"
       "    class operator Add(const A, B: TPoint): TPoint;\n"
       "    function Length: Double;\n"
       "    property Sum: Integer read GetSum;\n"
       "  case Kind: Byte of\n"
       "    0: (Z: Integer);\n"
       "    1: (W: Byte; case Boolean of True: (V: Char));\n"
       "  end;\n"
       "  IShape = interface ['{00000000-0000-0000-0000-000000000000}']\n"
       "    function Area: Double;\n"
       "    property Size: Integer read GetSize;\n"
       "  end;\n"
       "  TOuter = class\n"
       "  strict private\n"
       "    type\n"
       "      TInner = class\n"
       "        FDeep: Integer;\n"
       "      end;\n"
       "    const\n"
       "      Limit = 3;\n"
       "  strict protected\n"
       "    class var Count: Integer;\n"
       "    class function Make: TOuter; static;\n"
       "  published\n"
       "    procedure Show;\n"
       "  automated\n"
       "    procedure Auto;\n"
       "  protected\n"
       "    procedure IShape.Area = MyArea;\n"
       "    procedure Guarded;\n"
       "  end;\n"
       "  generic TList<T> = class\n"
       "    procedure Add(const Item: T);\n"
       "  end;\n"
       "  THelper = class helper for TOuter\n"
       "    procedure Help;\n"
       "  end;\n"
       "  TRecHelper = record helper for Integer\n"
       "    function Str: string;\n"
       "  end;\n"
       "implementation\n",
       {"type TPoint @4", "field TPoint.X public @5", "field TPoint.Y public @5",
        "operator TPoint.Add public @6", "method TPoint.Length public @7",
        "property TPoint.Sum public @8", "field TPoint.Kind public @9",
        "field TPoint.Z public @10", "field TPoint.W public @11", "field TPoint.V public @11",
        "type IShape @13", "method IShape.Area public @14", "property IShape.Size public @15",
        "object type TOuter @17", "object type TOuter.TInner strict private @20",
        "field TOuter.TInner.FDeep public @21", "constant TOuter.Limit strict private @24",
        "field TOuter.Count strict protected @26", "method TOuter.Make strict protected @27",
        "method TOuter.Show published @29", "method TOuter.Auto automated @31",
        "method TOuter.Guarded protected @34", "object type TList @36",
        "method TList.Add public @37", "object type THelper @39",
        "method THelper.Help public @40", "type TRecHelper @42",
        "method TRecHelper.Str public @43"}},
      {"both branches of a conditional, words as names, externals, generic routines",
       "unit B;\n"
       "interface\n"
       "type\n"
       "{$ifdef A}\n"
       "  TThing = object(TBase)\n"
       "{$else}\n"
       "  TThing = object(TOther)\n"
       "{$endif}\n"
       "    Public: Boolean;\n"
       "    &End: Integer;\n"
       "  end;\n"
       "  TRef = class of TThing;\n"
       "  TCallback = function(P: Pointer): Integer; cdecl;\n"
       "  Platform = (Linux, Windows);\n"
       "function Ext: Integer; cdecl; external 'lib' name 'ext';\n"
       "generic function Max<T>(A, B: T): T;\n"
       "var\n"
       "  Default: Integer; cvar; external;\n"
       "  Name: string;\n"
       "{$ifdef A} const C = 1; {$else} const C = 2; {$endif}\n"
       "begin\n"
       "end.\n",
       {"object type TThing @5", "field TThing.Public public @9", "field TThing.End public @10",
        "type TRef @12", "type TCallback @13", "type Platform @14", "function Ext @15",
        "function Max @16", "variable Default @18", "variable Name @19", "constant C @20",
        "constant C @20"}},
  };
  // Compares the full lists, so an unexpected extra such as Hidden, declared after
  // "implementation", fails the row too.
  for (const SHAPE& R : ROWS) EXPECT_EQ(DECLARED(R.SOURCE), R.EXPECTED) << R.WHAT;
}

// Checks what is kept of the unit itself. Three texts are read: one with a licence comment well
// above the heading, one with a comment directly above it, and one with a comment after it on the
// same line.
TEST(PASCALREADER, NamesTheUnitItsCommentAndItsUses) {
  MEMORYINCLUDES INCLUDES;
  const PASCALUNIT U = READ(
      "{ The licence }\n"
      "{$mode objfpc}\n"
      "\n"
      "{ About the define }\n"
      "{$define X}\n"
      "\n"
      "unit Foo.Bar;\n"
      "interface\n"
      "uses\n"
      "  {$ifdef unix} cthreads, {$endif}\n"
      "  Classes, Sys.Utils in 'sys/utils.pas', classes;\n"
      "implementation\n"
      "uses Hidden;\n",
      INCLUDES);
  EXPECT_EQ(U.NAME, "Foo.Bar");
  // Two comments stand before the heading, and the first is the one expected, not the one above
  // the define.
  EXPECT_EQ(COMMENTTEXT(U, U.COMMENT), "The licence");
  // A name in a conditional counts, the path after "in" is dropped, and "classes" is left out as a
  // repeat of "Classes" in other letters. Hidden belongs to the uses clause of the implementation,
  // which is not read.
  EXPECT_EQ(U.USES, (std::vector<std::string>{"cthreads", "Classes", "Sys.Utils"}));
  // ENDED tells that the reader met "implementation". The text of AFTER stops without that word,
  // so there it is false.
  EXPECT_TRUE(U.ENDED);
  const PASCALUNIT ABOVE = READ("// Shapes and their areas\nunit Shapes;\ninterface\n", INCLUDES);
  EXPECT_EQ(COMMENTTEXT(ABOVE, ABOVE.COMMENT), "Shapes and their areas");
  const PASCALUNIT AFTER = READ("unit Shapes; { Shapes }\ninterface\n", INCLUDES);
  EXPECT_EQ(COMMENTTEXT(AFTER, AFTER.COMMENT), "Shapes");
  EXPECT_FALSE(AFTER.ENDED);
}

// A comment directly above a declaration wins over one that follows it on its line. A trailing
// comment belongs to the code before it and must not pass to the next declaration: "// black" ends
// the line of clBlack, so clMaroon below gets nothing. A blank line cuts the tie, as for clAqua,
// while the directives between the star comment and clNavy do not.
TEST(PASCALREADER, TakesTheCommentAboveOrAfterAndNoneThatTrailsOtherCode) {
  const std::string SOURCE =
      "unit C;\n"
      "interface\n"
      "const\n"
      "  // Black as night\n"
      "  clBlack = 0; // black\n"
      "  clMaroon = 1;\n"
      "  { Above wins }\n"
      "  clGreen = 2; // after loses\n"
      "  clOlive = 3; { only after }\n"
      "\n"
      "  (* star\n"
      "     two lines *)\n"
      "  {$IFDEF X}\n"
      "  {$ENDIF}\n"
      "  clNavy = 4;\n"
      "  // one\n"
      "  //   two\n"
      "  clPurple = 5;\n"
      "  { not alone } clTeal = 6;\n"
      "  clGray = 7;\n"
      "  {V a tag comment }\n"
      "  clLime = 8;\n"
      "  { blank line below }\n"
      "\n"
      "  clAqua = 9;\n"
      "  clRed = 10; clBlue = 11;\n"
      "type\n"
      "  TFirst = class\n"
      "    procedure Paint; virtual; // paints\n"
      "  end; { TFirst }\n"
      "  TSecond = class\n"
      "  end;\n"
      "implementation\n";
  // The marks are removed and shared indentation with them, but deeper indentation stays: "// one"
  // and "//   two" give "one" and "  two". The comment before clTeal shares its line with code and
  // documents neither clTeal nor clGray. The one after the "end;" of TFirst goes to TFirst and not
  // to TSecond below it.
  EXPECT_EQ(COMMENTED(SOURCE),
            (std::vector<std::string>{"clBlack=Black as night", "clMaroon=", "clGreen=Above wins",
                                      "clOlive=only after", "clNavy=star\ntwo lines",
                                      "clPurple=one\n  two", "clTeal=", "clGray=",
                                      "clLime=V a tag comment", "clAqua=", "clRed=",
                                      "clBlue=", "TFirst=TFirst", "Paint=paints",
                                      "TSecond="}));
}

// Text is taken from the source as written and shifted left as a block, so that the alignment of
// continued lines survives. Two sources are read, one for the shape of the text and one for its
// greatest length.
TEST(PASCALREADER, GivesTheDeclarationTextLessItsCommonIndentation) {
  // A constant of 36 lines: its head, 34 values and the closing line.
  std::string LONG = "unit L;\ninterface\nconst\n  Table: array[0..33] of Integer = (\n";
  for (int I = 0; I < 34; ++I) LONG += "    " + std::to_string(I) + ",\n";
  LONG += "    0);\nimplementation\n";
  const std::string SOURCE =
      "unit T;\n"
      "interface\n"
      "type\n"
      "  TFoo = class(TObject)  // a foo\n"
      "  public\n"
      "    procedure Paint(A: Integer;\n"
      "                    B: Integer); virtual;\n"
      "      abstract;\n"
      "    property Items[I: Integer]: Integer read Get; default;\n"
      "  end;\n"
      "function Ext: Integer; cdecl; external 'lib' name 'ext';\n"
      "const\n"
      "  Digits: array[0..1] of Char =\r\n"
      "    ('0', '1');   \r\n"
      "implementation\n";
  MEMORYINCLUDES INCLUDES;
  const PASCALUNIT U = READ(SOURCE, INCLUDES);
  std::vector<std::string> TEXTS;
  // The head of a type stands for it without its body, so TFoo's text stops before the comment and
  // the members. Directives such as "virtual; abstract;" belong to the text of a routine.
  for (const PASCALDECLARATION& D : U.DECLARATIONS) TEXTS.push_back(DECLARATIONTEXT(U, D));
  // The lines of Paint are indented by 4, 20 and 6, and losing the common 4 leaves 0, 16 and 2.
  // Digits shows that blanks at a line's end and the carriage returns are dropped as well.
  EXPECT_EQ(TEXTS, (std::vector<std::string>{
                       "TFoo = class(TObject)",
                       "procedure Paint(A: Integer;\n"
                       "                B: Integer); virtual;\n"
                       "  abstract;",
                       "property Items[I: Integer]: Integer read Get; default;",
                       "function Ext: Integer; cdecl; external 'lib' name 'ext';",
                       "Digits: array[0..1] of Char =\n  ('0', '1');"}));
  const PASCALUNIT L = READ(LONG, INCLUDES);
  ASSERT_EQ(L.DECLARATIONS.size(), 1u);
  // The text is cut after 30 lines, the head and 29 values, and "..." on a line of its own marks
  // the cut.
  std::string CUT = "Table: array[0..33] of Integer = (\n";
  for (int I = 0; I < 29; ++I) CUT += "  " + std::to_string(I) + ",\n";
  EXPECT_EQ(DECLARATIONTEXT(L, L.DECLARATIONS[0]), CUT + "...");
}

// The reader goes by tokens: the word inside a comment or a string is not the end. This differs
// from the coverage scan, which stops after a line that holds the word even in a comment. Last
// also shows that the "const" section is still open after the comments.
TEST(PASCALREADER, EndsAtImplementationOutsideCommentsAndStrings) {
  EXPECT_EQ(DECLARED("unit I;\n"
                     "interface\n"
                     "{ implementation }\n"
                     "const S = 'implementation';\n"
                     "// implementation\n"
                     "(* implementation *)\n"
                     "  Last = 1;\n"
                     "IMPLEMENTATION\n"
                     "const Hidden = 2;\n"),
            (std::vector<std::string>{"constant S @4", "constant Last @7"}));
}

// A large unit must be read to its end, without a limit on lines such as the coverage scan keeps.
TEST(PASCALREADER, ReadsAUnitPastFiveThousandLines) {
  std::string SOURCE = "unit Big;\ninterface\nconst\n";
  for (int I = 0; I < 6000; ++I) SOURCE += "  C" + std::to_string(I) + " = " + std::to_string(I) + ";\n";
  // A name of 300 characters, longer than the 255 that the core keeps of a line, must come through
  // whole.
  SOURCE += "  " + std::string(300, 'L') + " = 1;\nimplementation\n";
  MEMORYINCLUDES INCLUDES;
  const PASCALUNIT U = READ(SOURCE, INCLUDES);
  ASSERT_EQ(U.DECLARATIONS.size(), 6001u);
  EXPECT_EQ(SHOWN(U, U.DECLARATIONS[5999]), "constant C5999 @6003");
  EXPECT_EQ(U.DECLARATIONS[6000].NAME, std::string(300, 'L'));
  EXPECT_EQ(U.DECLARATIONS[6000].LINE, 6004);
}

// Whether a file is UTF-8 is decided for each file by itself: the unit keeps its bytes while the
// file it includes is converted. What the reader hands out is UTF-8 in both cases.
TEST(PASCALREADER, ReadsWindows1252SourcesEachFileOnItsOwn) {
  MEMORYINCLUDES INCLUDES;
  // The literal is split before the "e" because a hex escape takes in as many hex digits as
  // follow, and would read "\xDFe" as one number.
  INCLUDES.FILES["src/w.inc"] = "{ Gr\xFC\xDF" "e }\nconst Caf\xE9 = 1;\n";
  const PASCALUNIT U =
      READ("unit W;\ninterface\n// caf\xC3\xA9 in UTF-8\nconst Na\xC3\xAFve = 0;\n{$I w.inc}\n",
           INCLUDES);
  ASSERT_EQ(U.DECLARATIONS.size(), 2u);
  // File 0 is the unit and file 1 is the include, in the order they were first read.
  EXPECT_FALSE(U.FILES[0].CONVERTED);
  EXPECT_TRUE(U.FILES[1].CONVERTED);
  EXPECT_EQ(U.DECLARATIONS[0].NAME, "Na\xC3\xAFve");
  EXPECT_EQ(COMMENTTEXT(U, U.DECLARATIONS[0].COMMENT), "caf\xC3\xA9 in UTF-8");
  EXPECT_EQ(U.DECLARATIONS[1].NAME, "Caf\xC3\xA9");
  EXPECT_EQ(COMMENTTEXT(U, U.DECLARATIONS[1].COMMENT), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(DECLARATIONTEXT(U, U.DECLARATIONS[1]), "Caf\xC3\xA9 = 1;");
}

// The chain of includes covers a file that includes itself, one that may not be read, names that
// lead nowhere, and a nesting deeper than the limit. Problems become notes and do not stop the
// reading, so the declarations after them are still found.
TEST(PASCALREADER, FollowsIncludeFilesAndNotesThoseNotRead) {
  MEMORYINCLUDES INCLUDES;
  INCLUDES.FILES["src/a b.inc"] = "const FromA = 1;\n{$I a b.inc}\n{$I 'a b.inc'}\n";
  // There is no "const" here: the section opened in the file included before is still in force, so
  // FromFoo is a constant.
  INCLUDES.FILES["src/foo.inc"] = "\n  FromFoo = 2;\n";
  INCLUDES.FILES["src/secret.inc"] = "const Secret = 3;\n";
  INCLUDES.REFUSED.insert("src/secret.inc");
  // Twenty files, each including the next, make the chain longer than MAXINCLUDEDEPTH. The limit
  // is met before the missing f21 could be asked for.
  for (int I = 1; I <= 20; ++I)
    INCLUDES.FILES["src/f" + std::to_string(I) + ".inc"] =
        "const C" + std::to_string(I) + " = 0;\n{$I f" + std::to_string(I + 1) + "}\n";
  const PASCALUNIT U = READ(
      "unit Inc;\n"
      "interface\n"
      "{$I 'a b.inc'}\n"
      "{$INCLUDE FOO}\n"
      "{$i+}{$I-}{$I %DATE%}\n"
      "{$I missing.inc}\n"
      "(*$I secret.inc*)\n"
      "{$I f1.inc}\n"
      "{$I nowhere}\n"
      "{$I foo}\n",
      INCLUDES);
  std::vector<std::string> R;
  for (const PASCALDECLARATION& D : U.DECLARATIONS) R.push_back(SHOWN(U, D));
  std::vector<std::string> EXPECTED = {"constant FromA @1 in src/a b.inc",
                                       "constant FromFoo @2 in src/foo.inc"};
  // The files of the chain are expected down to the limit and no further.
  for (int I = 1; I <= MAXINCLUDEDEPTH; ++I)
    EXPECTED.push_back("constant C" + std::to_string(I) + " @1 in src/f" + std::to_string(I) +
                       ".inc");
  EXPECTED.push_back("constant FromFoo @2 in src/foo.inc");  // read again where it stands again
  EXPECT_EQ(R, EXPECTED);
  // A file read twice has one entry, and those not found or not followed have none.
  EXPECT_EQ(U.FILES.size(), 3u + MAXINCLUDEDEPTH);  // the unit, "a b.inc" and foo.inc once each
  std::vector<std::string> NOTES;
  for (const PASCALNOTE& N : U.NOTES)
    NOTES.push_back(U.FILES[static_cast<std::size_t>(N.FILE)].PATH + ":" +
                    std::to_string(N.LINE) + " " + N.TEXT);
  EXPECT_EQ(NOTES, (std::vector<std::string>{
                       "src/a b.inc:2 include not found: a",
                       "src/a b.inc:3 include not followed: a b.inc",
                       "src/unit.pas:6 include not found: missing.inc",
                       "src/unit.pas:7 include not followed: secret.inc",
                       "src/f16.inc:2 include not followed: f17",
                       "src/unit.pas:9 include not found: nowhere"}));
  // Counts a, missing.inc and nowhere; the three that were not followed are not among them.
  EXPECT_EQ(U.NOTFOUND, 3);
}

// The word ends the whole reading and not just the file it stands in: After, behind the directive
// in the unit, is not read either.
TEST(PASCALREADER, EndsAtImplementationInAnIncludeFile) {
  MEMORYINCLUDES INCLUDES;
  INCLUDES.FILES["src/h.inc"] = "const InHead = 1;\nimplementation\nconst Body = 2;\n";
  const PASCALUNIT U = READ("unit H;\ninterface\n{$I h.inc}\nconst After = 3;\n", INCLUDES);
  ASSERT_EQ(U.DECLARATIONS.size(), 1u);
  EXPECT_EQ(U.DECLARATIONS[0].NAME, "InHead");
  EXPECT_TRUE(U.ENDED);
}

TEST(PASCALINCLUDES, TellsIncludeDirectivesAndTheNamesToTry) {
  // An empty second text marks a directive that includes no file: a switch, a value in percent
  // signs, another directive that merely starts with the same letters, or a comment with a blank
  // before the dollar sign.
  const std::vector<std::pair<std::string, std::string>> ROWS = {
      {"{$I foo}", "foo"},         {"{$i Foo.Inc }", "Foo.Inc"},
      {"{$INCLUDE a.inc}", "a.inc"}, {"{$I 'a b.inc'}", "a b.inc"},
      {"(*$I x.inc*)", "x.inc"},   {"{$I+}", ""},
      {"{$I-}", ""},               {"{$I %DATE%}", ""},
      {"{$IFDEF foo}", ""},        {"{$I}", ""},
      {"{ $I foo}", ""},           {"{$includepath x}", ""}};
  for (const auto& [DIRECTIVE, EXPECTED] : ROWS) {
    std::string NAME;
    EXPECT_EQ(INCLUDENAME(DIRECTIVE, NAME), !EXPECTED.empty()) << DIRECTIVE;
    // The name is compared only where one is due; what NAME holds after a false result is left
    // open.
    if (!EXPECTED.empty()) {
      EXPECT_EQ(NAME, EXPECTED) << DIRECTIVE;
    }
  }
  // The name as written goes first, then in lower case, then both with ".inc", which finds files
  // whose case differs from the directive on a system that minds it.
  EXPECT_EQ(INCLUDECANDIDATES("Foo"),
            (std::vector<std::string>{"Foo", "foo", "Foo.inc", "foo.inc"}));
  // A name with an extension gets no second one.
  EXPECT_EQ(INCLUDECANDIDATES("bar.INC"), (std::vector<std::string>{"bar.INC", "bar.inc"}));
  // Backslashes become slashes. The name is in lower case already, so its lower-case form is not
  // listed twice, and the dots of ".." do not count as an extension.
  EXPECT_EQ(INCLUDECANDIDATES("..\\inc\\x"),
            (std::vector<std::string>{"../inc/x", "../inc/x.inc"}));
}

TEST(PASCALENCODING, TellsUtf8AndReadsWindows1252) {
  EXPECT_TRUE(VALIDUTF8("plain ascii, a whole line of it"));
  // Sequences of two, three and four bytes, one after the other.
  EXPECT_TRUE(VALIDUTF8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  // In order: a lead byte alone, twice, an overlong form, a surrogate, a value above U+10FFFF, a
  // continuation byte alone, and a sequence cut off at the end of the text.
  for (const char* BAD : {"\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\x80", "abc\xE2\x82"})
    EXPECT_FALSE(VALIDUTF8(BAD)) << BAD;
  // The byte 81 has no character in Windows-1252 and is kept as U+0081, so the conversion has a
  // result for it too and drops nothing.
  EXPECT_EQ(WINDOWS1252TOUTF8("a\x80\xE9\x81\x9F\xFF"),
            "a\xE2\x82\xAC\xC3\xA9\xC2\x81\xC5\xB8\xC3\xBF");
}

// The spans of S as "class[bytes]" one after the other.
std::string SHOWNSPANS(const std::string& S) {
  // Bytes that fall between two spans would be missing from this text, so the comparisons also
  // show that the spans cover the source without gaps.
  std::string SHOWN;
  for (const LEXSPAN& P : LEXSPANS(S)) {
    // Indexed by the value of CLASS, so the names must stay in the order of that enumeration.
    static constexpr const char* NAMES[] = {"comment", "string", "directive", "reserved",
                                            "number",  "name",   "other",     "break"};
    SHOWN += std::string(NAMES[static_cast<int>(P.CLASS)]) + "[" + S.substr(P.FROM, P.TO - P.FROM) +
             "]";
  }
  return SHOWN;
}

// Blanks and signs run together as "other", and the "&" is part of that while the "end" after it
// becomes a name instead of a reserved word. The doubled quote stays inside its string, and "#13"
// is a string span of its own. A comment over two lines is split at the break, so that a page can
// be styled line by line.
TEST(PASCALLEXER, SplitsASourceIntoStyledSpans) {
  EXPECT_EQ(SHOWNSPANS("{$I x} Begin &end := 'it''s'#13 $FF 1.5e-3; (* a\r\nb *) // c\r\nX"),
            "directive[{$I x}]other[ ]reserved[Begin]other[ &]name[end]other[ := ]"
            "string['it''s']string[#13]other[ ]number[$FF]other[ ]number[1.5e-3]other[; ]"
            "comment[(* a]break[\r\n]comment[b *)]other[ ]comment[// c]break[\r\n]name[X]");
}

// What one span leaves for the next: a comment or blanks over lines, a string cut at its line's
// end, a byte order mark, a text that ends inside a comment or without a line break.
TEST(PASCALLEXER, CarriesItsPlaceFromSpanToSpan) {
  // In the fourth row the empty line inside the comment gives two breaks in a row and no empty
  // span. In "s := 'ab" the open string stops at the line's end, so the quote on the next line
  // starts a new string and does not close the old one. A carriage return without a line feed is
  // "other" and not a break.
  const std::vector<std::pair<std::string, std::string>> ROWS = {
      {"", ""},
      {"\n\n", "break[\n]break[\n]"},
      {"\xEF\xBB\xBFunit a;\n",
       "other[\xEF\xBB\xBF]reserved[unit]other[ ]name[a]other[;]break[\n]"},
      {"{ a\n\nb }x", "comment[{ a]break[\n]break[\n]comment[b }]name[x]"},
      {"{$if\r\n x}", "directive[{$if]break[\r\n]directive[ x}]"},
      {"s := 'ab\r\n'c'", "name[s]other[ := ]string['ab]break[\r\n]string['c']"},
      {"a\rb ;\t\r\n  ;", "name[a]other[\r]name[b]other[ ;\t]break[\r\n]other[  ;]"},
      {"x (* y\n", "name[x]other[ ]comment[(* y]break[\n]"},
      {"x // y", "name[x]other[ ]comment[// y]"}};
  for (const auto& [TEXT, SHOWN] : ROWS) EXPECT_EQ(SHOWNSPANS(TEXT), SHOWN) << TEXT;
}

}  // namespace
