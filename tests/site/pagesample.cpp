// Writes a sample API page and source page, for the browser's checks of how they read:
//   kavrin2a_pagesample DIR
// makes DIR/plain (no colour settings: dark for a reader who prefers it) and DIR/coloured
// (colour settings that hold for everyone), each with kavrin2a-api/shapes.htm and
// kavrin2a-source/shapes.pas.htm, and the style sheet kavrin2a-code.css that they take their colours
// and style from. The pages they link beside those are not written.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "site/pages/apipage.h"
#include "site/pages/codepage.h"
#include "site/pages/pageaddress.h"

namespace {

const std::string SOURCE =
    "{ Shapes: the plane figures of the example, with a comment that runs on and on so that "
    "its line is far wider than a phone shows, see https://example.org/shapes. }\n"
    "unit Shapes;\n"
    "\n"
    "interface\n"
    "\n"
    "uses Classes, Geometry;\n"
    "\n"
    "{$I shapes.inc}\n"
    "\n"
    "const\n"
    "  MaxShapes = 100; // how many a drawing holds\n"
    "  Greeting = 'It''s a <shape> & more';\n"
    "\n"
    "type\n"
    "  TColour = (clRed, clGreen, clBlue, clAVeryLongColourNameThatDoesNotFitOnAPhone, clLast);\n"
    "  TPoint = record\n"
    "    X, Y: Integer;\n"
    "  end;\n"
    "  TShape = class(TObject)\n"
    "  private\n"
    "    FColour: TColour;\n"
    "  public\n"
    "    function Area: Double; virtual; abstract;\n"
    "    property Colour: TColour read FColour write FColour;\n"
    "  end;\n"
    "\n"
    "var\n"
    "  Count: Integer;\n"
    "\n"
    "function Max(A, B: Integer): Integer;\n"
    "\n"
    "implementation\n"
    "\n"
    "end.\n";

// The range of the first WHAT at or after FROM in the source.
SOURCENAME NAMEAT(const std::string& WHAT, std::size_t FROM, const std::string& TARGET) {
  // WHAT must occur at or after FROM: for a missing name find gives npos, which would become the
  // start of the range and make the sum for its end wrap around.
  const std::size_t AT = SOURCE.find(WHAT, FROM);
  return SOURCENAME{AT, AT + WHAT.size(), TARGET};
}

APIENTRY ENTRYOF(const std::string& KIND, const std::string& NAME, const std::string& TEXT,
                 int LINE) {
  // The empty braces leave the fields not set below at their defaults, so callers add only what an
  // entry has beyond these.
  APIENTRY E{};
  E.KIND = KIND;
  E.NAME = NAME;
  E.ANCHOR = NAME;
  E.TEXT = TEXT;
  E.LINE = LINE;
  E.SOURCE = "../kavrin2a-source/shapes.pas.htm#L" + std::to_string(LINE);
  return E;
}

APIENTRY MEMBEROF(const std::string& KIND, const std::string& OWNER, const std::string& VIS,
                  const std::string& NAME, const std::string& TEXT, int LINE) {
  APIENTRY E = ENTRYOF(KIND, NAME, TEXT, LINE);
  E.OWNER = OWNER;
  E.VISIBILITY = VIS;
  // Replaces the bare name that ENTRYOF set, so that members of different types can share a name:
  // X of TPoint gets TPoint.X.
  E.ANCHOR = OWNER + "." + NAME;
  return E;
}

APIUNITPAGE UNITPAGE() {
  APIUNITPAGE U;
  U.ROOT = "../";
  U.UNITNAME = "Shapes";
  U.PATH = "examples/shapes.pas";
  U.SOURCEPAGE = "../kavrin2a-source/shapes.pas.htm";
  U.COMMENT = "Shapes: the plane figures of the example, with a comment that runs on and on so "
              "that its line is far wider than a phone shows, see https://example.org/shapes.";
  U.USES = {{"System", "system.htm"}, {"Classes", ""}, {"Geometry", "geometry.htm"}};
  U.NOTES = {"include not found: shapes.inc"};
  U.FATAL = "examples/shapes.pas:40: fatal: unexpected end of file";
  APIENTRY MAX = ENTRYOF("constant", "MaxShapes", "MaxShapes = 100;", 11);
  // Two paragraphs with two addresses: one followed by a remark in parentheses, the other too long
  // for a narrow line and without a space to break at.
  MAX.COMMENT = "how many a drawing holds\n\nsee http://example.org/max (the limit), or "
                "https://example.org/a/very/long/address/that/a/phone/cannot/show/on/one/line/at/all"
                "/and/must/break.htm";
  APIENTRY GREETING = ENTRYOF("constant", "Greeting", "Greeting = 'It''s a <shape> & more';", 12);
  GREETING.FILE = "examples/shapes.inc";
  APIENTRY COLOUR = ENTRYOF("type", "TColour",
                            "TColour = (clRed, clGreen, clBlue, "
                            "clAVeryLongColourNameThatDoesNotFitOnAPhone, clLast);",
                            15);
  COLOUR.TAGDESCRIPTION = "The colours a shape is <b>drawn</b> in.";
  COLOUR.TAGPAGE = "../kavrin2a-frames/shapes/TColour.htm";
  APIENTRY POINT = ENTRYOF("type", "TPoint", "TPoint = record", 16);
  APIENTRY SHAPE = ENTRYOF("object type", "TShape", "TShape = class(TObject)", 19);
  // A link's range counts characters of the entry's own text from 0 and leaves out the end: in
  // TShape = class(TObject) the name TObject fills 15 to 21, so the range is 15, 22. Changing the
  // text means counting again.
  SHAPE.LINKS = {{15, 22, "#TObject"}};
  APIENTRY FCOLOUR = MEMBEROF("field", "TShape", "private", "FColour", "FColour: TColour;", 21);
  FCOLOUR.LINKS = {{9, 16, "#TColour"}};
  APIENTRY COUNT = ENTRYOF("variable", "Count", "Count: Integer;", 28);
  APIENTRY LONG = MEMBEROF("method", "TShape", "public",
                           "AVeryLongMethodNameThatDoesNotFitOnAPhoneScreenAtAll",
                           "procedure AVeryLongMethodNameThatDoesNotFitOnAPhoneScreenAtAll;", 23);
  APIENTRY MAXF = ENTRYOF("function", "Max", "function Max(A, B: Integer): Integer;", 30);
  U.ENTRIES = {MAX, GREETING, COLOUR, POINT,
               MEMBEROF("field", "TPoint", "public", "X", "X, Y: Integer;", 17),
               MEMBEROF("field", "TPoint", "public", "Y", "X, Y: Integer;", 17),
               SHAPE, FCOLOUR,
               MEMBEROF("method", "TShape", "public", "Area",
                        "function Area: Double; virtual; abstract;", 23),
               MEMBEROF("property", "TShape", "public", "Colour",
                        "property Colour: TColour read FColour write FColour;", 24),
               LONG, COUNT, MAXF};
  return U;
}

SOURCEPAGE SOURCEPAGEOF() {
  SOURCEPAGE S;
  S.ROOT = "../";
  S.PATH = "examples/shapes.pas";
  S.TEXT = SOURCE;
  // The targets end in the anchors that ENTRYOF gives the same names, so a name renamed in
  // UNITPAGE must be renamed here.
  const std::string API = "../kavrin2a-api/shapes.htm#";
  const std::size_t TYPES = SOURCE.find("type\n");
  S.NAMES = {NAMEAT("MaxShapes", 0, API + "MaxShapes"), NAMEAT("Greeting", 0, API + "Greeting"),
             NAMEAT("TColour", TYPES, API + "TColour"), NAMEAT("TPoint", TYPES, API + "TPoint"),
             NAMEAT("TShape", TYPES, API + "TShape"), NAMEAT("Count", TYPES, API + "Count"),
             NAMEAT("Max(", TYPES, API + "Max")};
  // Max was searched with its parenthesis, which tells it from MaxShapes; taking one off the end
  // leaves the link on the three letters of the name. This works on the last element, so Max must
  // stay last in the list.
  S.NAMES.back().TO -= 1;
  return S;
}

void WRITEFILE(const std::filesystem::path& FILE, const std::string& BYTES) {
  std::filesystem::create_directories(FILE.parent_path());
  // Binary mode keeps line ends as they are on every platform. The temporary stream closes at the
  // end of the statement, so the bytes are written out before the next file is begun.
  std::ofstream(FILE, std::ios::binary) << BYTES;
}

}  // namespace

int main(int ARGC, char** ARGV) {
  if (ARGC != 2) {
    std::cerr << "usage: kavrin2a_pagesample DIR\n";
    return 2;
  }
  const std::filesystem::path DIR = ARGV[1];
  PAGECOLOURS COLOURED{"navy", "#FFFFFF", "#777", "#888888"};
  // The first element spells out std::pair because the list's type is deduced from it; the second,
  // in bare braces, is converted to that type. The lambdas below capture the structured binding
  // COLOURS, which needs C++20.
  for (const auto& [NAME, COLOURS] : {std::pair{"plain", PAGECOLOURS{}}, {"coloured", COLOURED}}) {
    WRITEFILE(DIR / NAME / CODESTYLENAME, CODESTYLE(COLOURS));
    WRITEFILE(DIR / NAME / "kavrin2a-api" / "shapes.htm",
              GATHERED([&](PAGEOUT& OUT) { WRITEAPIPAGE(UNITPAGE(), COLOURS, OUT); }));
    WRITEFILE(DIR / NAME / "kavrin2a-source" / "shapes.pas.htm",
              GATHERED([&](PAGEOUT& OUT) { WRITESOURCEPAGE(SOURCEPAGEOF(), COLOURS, OUT); }));
  }
  return 0;
}
