// DOCUMENTATION: the settings, the loaded source lines and the extracted document of one run, with
// the pipeline that fills the document and writes the pages.
#ifndef KAVRIN2A_DRIVER_DOCUMENTATION_H_
#define KAVRIN2A_DRIVER_DOCUMENTATION_H_

#include <cstdint>
#include <string>

#include "extract/block.h"
#include "model/records.h"
#include "model/text.h"
#include "runtime/textfile.h"

struct DOCUMENTATIONPROBE;
struct ROUTINEKIND;

// The one document of a run. It is about ten megabytes, most of it capacity that a run never
// touches, and starts in the zero state (every field zero, false, empty or null): it lives in
// static or zeroed storage, never on the stack.
class DOCUMENTATION {
 public:
  std::uint16_t COUNTHINTS;
  std::uint16_t COUNTWARNINGS;
  bool HINTS;
  bool WARNINGS;
  bool UNITINFO;  // read and kept; nothing depends on it
  bool CONSTINFO;
  bool TYPEINFO;
  bool VARINFO;
  STRING BARBACK;
  STRING BARSELECT;
  STRING MAINBACK;
  STRING FIELDNAME;
  STRING FIELDTYPE;
  STRING CONSTFORE;
  STRING DESCFORE;
  std::int32_t L;
  std::int32_t L2;
  TEXTFILE F;
  std::uint16_t FLINES;
  bool LINESCUT;  // the source had more lines than the table holds
  SOURCELINES FLINE;
  DOC_RECORD DOC;
  // The store of the texts of DOC's string fields, filled from the front.
  std::uint32_t TEXTSUSED;
  char TEXTS[MAXSTOREDSTRINGS * (MAXSTRING + 1)];

  // Reads the settings from "kavrin.ini" (created empty when missing) and loads FILENAME into
  // FLINE, each line cut to 255 characters and normalised. A file that cannot be opened or read
  // ends the run with the failed operation on standard error.
  bool INIT(const std::string& FILENAME);
  // Releases every string buffer of the document and writes the memory report.
  void DONE();
  // Runs the extractors in their order, writes the two memory lines and the pages.
  void RUN();
  // Gives back every string buffer of the document and nulls its pointer; safe to repeat.
  void RELEASESTRINGS();

 private:
  friend struct DOCUMENTATIONPROBE;

  // Writes a hint, warning or fatal diagnostic for the 1-based source line LINENUMBER. Hints and
  // warnings are counted, or dropped when switched off; a fatal error releases the document,
  // writes the memory report and the fatal summary and ends the run: it does not return.
  void ERROROUT(std::uint8_t WHICHPROC, const STRING& ERRORSTRING, std::uint16_t LINENUMBER);
  void ERROROUT(std::uint8_t WHICHPROC, std::string_view ERRORSTRING, std::uint16_t LINENUMBER) {
    ERROROUT(WHICHPROC, STR(ERRORSTRING), LINENUMBER);
  }

  bool GETUNITNAME();
  bool GETUSESUNITS();
  bool GETGLOBALCONSTS();
  bool GETTYPES();
  bool GETGLOBALVARS();
  bool GETUNITHISTORY();
  bool GETOBJECTS();
  // Whether S holds "IMPLEMENTATION" in any letter case, anywhere.
  static bool ENDOFINTERFACE(const STRING& S);
  // ENDOFINTERFACE of line I, known since the line was loaded; false past the last line. Every
  // extractor asks it of every line it visits.
  bool ENDSINTERFACE(int I) const { return I >= 1 && I <= FLINES && FLINE.ENDS[I - 1]; }
  // Whether line I holds TAG ("{" and a capital) in any letter case, as its upper-case copy
  // would; known since the line was loaded, false past the last line.
  bool TAGGED(int I, const char* TAG) const {
    return I >= 1 && I <= FLINES && (FLINE.TAGS[I - 1] >> (TAG[1] - 'A') & 1u) != 0;
  }
  void CREATEHTML();

  // Assigns S to a string field of DOC.
  void SETTEXT(STOREDSTRING& FIELD, const STRING& S);

  // The line at index I, empty past the last loaded line.
  const STRING& LINEAT(int I) const;

  // The description-block rule shared by the extractors (block.cpp).
  // Reads the block whose tag stands on line J into LINES/LINE by KIND and gives back the block's
  // last line: the closing line, or J for a one-line block. ROUTINE, when given, receives the
  // parameter (">") and result ("<") lines of a constructor, destructor or method block.
  int READBLOCK(int J, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE,
                METHODDESC* ROUTINE = nullptr);
  // Adds TEXT as one more description line, found on line I; the 101st ends the run with
  // OVERFLOW followed by the capacity.
  void ADDDESCLINE(std::uint8_t& LINES, LINETABLE& LINE, const STRING& TEXT, int I,
                   std::string_view OVERFLOW = "too many comment lines, max. ");
  // The first line from J on that holds a "}"; none up to the last loaded line ends the run with
  // "missing "}"" at the line after it.
  int FINDCLOSE(int J);
  // Gathers the declaration that starts on line I up to its first ";" into EXPRESSION and gives
  // back the line that holds the ";"; none up to the last loaded line ends the run.
  int TAKEEXPRESSION(int I, STOREDSTRING& EXPRESSION);
  // The scan for one kind of tagged declaration (constants, variables): each block of KIND with
  // the declaration after it goes into ENTRIES[COUNT - 1]; a block past CAPACITY ends the run
  // with FULL followed by the capacity, at its tag line. True when a block was read.
  bool GETDECLARATIONS(const BLOCKKIND& KIND, std::uint16_t& COUNT, DESC* ENTRIES, int CAPACITY,
                       std::string_view FULL);
  // Writes the hint of a tag at line I.
  void TAGHINT(std::string_view TAG, int I);
  // The tests of a block's tag line and closing line; a failed test writes the hint and keeps
  // the text as a description line.
  void OPENINGTEST(int J, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE);
  void CLOSINGTEST(int C, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE);
  // Takes a middle line of a routine block that holds ">" (a parameter) or "<" (the result)
  // into R; false for an ordinary description line.
  bool TAKEROUTINELINE(int I, const BLOCKKIND& KIND, METHODDESC& R);

  // The steps of the types extractor (types.cpp).
  // The normal type whose block starts on line J, with its declaration; gives back the line that
  // holds the declaration's ";". An eleventh normal type ends the run.
  int READNORMALTYPE(int J);
  // The record type whose block runs from line J to its closing line C, with the record body
  // from C + 1; gives back the line that ends the record. An eleventh record type ends the run.
  int READRECORDTYPE(int J, int C);
  // The record's block: ">" lines become field descriptions, the other lines description lines,
  // texts kept as they stand. The lines before C are normalised in place.
  void READRECORDBLOCK(int J, int C, RECORDDESC& R);
  // Adds TEXT, found on line I, as one more field description; the 51st ends the run.
  void ADDRECFIELD(RECORDDESC& R, const STRING& TEXT, int I);
  // Stores the record's source lines from line D and the names and types of its field
  // declarations, up to the line that holds "END;" in any case; gives back that line. No such
  // line ends the run with "end; expected, but not found".
  int READRECORDBODY(int D, RECORDDESC& R);

  // The object pass and its members (objects.cpp, routines.cpp). Each handler starts at the tag
  // line T and gives back the line it reads the declaration from, which may lie past the last
  // loaded line (read as empty).
  // Opens the next object: its description, the ancestor's description on the very next line,
  // the name and ancestor name of the declaration line, the first line of SIMPLE.
  int GETOBJECTHEADER(int T);
  // Adds a field to the current object: description, name and type, one more SIMPLE line.
  int GETFIELD(int T);
  // Adds a constructor, destructor or method to the current object: description, parameter and
  // result descriptions, declaration, parameter names and types, result type, one more SIMPLE
  // line.
  int GETROUTINE(int T, const ROUTINEKIND& KIND);

  // The page writers (html/).
  void WRITEINDEX();
  void WRITEOVERVIEW();
  void WRITEUNITPAGE();
  void WRITECONSTSPAGE();
  void WRITETYPESPAGE();
  void WRITEVARSPAGE();
  void WRITEOBJECTPAGE(int I);
};

// The document of the running program.
extern DOCUMENTATION* MYDOC;

#endif  // KAVRIN2A_DRIVER_DOCUMENTATION_H_
