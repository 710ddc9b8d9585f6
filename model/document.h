// The document of one run: its settings, the loaded source lines, the extracted record and the
// counts of its diagnostics, with the one way in which anything in the source is reported. The
// extractors fill it and the page writer reads it; the driver above them runs it.
#ifndef KAVRIN2A_MODEL_DOCUMENT_H_
#define KAVRIN2A_MODEL_DOCUMENT_H_

#include <cstdint>
#include <string_view>

#include "model/lines.h"
#include "model/records.h"
#include "model/text.h"
#include "runtime/textfile.h"

static_assert(LINECHARS == MAXSTRING, "a line read is a text");

struct DOCUMENT;

// A tag block that documents a declaration: the line of its tag, the line it documents (the
// declaration's first line as its extractor takes it: the line after the block, for an object the
// line after its ancestor's block too), its tag letter ('S', 'T', 'V', 'O', 'F', 'C', 'D' or 'M')
// and, for an object and its members, the object's number in UOBJECT. Unit history and ancestor
// blocks document no declaration of their own. The block's page shows the source from the start
// of DECLLINE up to column SHOWNEND (from 0, not included) of line SHOWNLINE, the lines between
// whole: the declaration text of a constant, normal type or variable as it is stored, a record's
// source lines (and the name and type of a field declared on its "end;" line that the page's
// table shows), an object's name before its "=", a field's name and type, a routine's line.
struct BLOCKLINE_RECORD {
  std::uint16_t TAGLINE;
  std::uint16_t DECLLINE;
  char TAG;
  std::uint8_t OBJECT;
  std::uint16_t SHOWNLINE;
  std::uint8_t SHOWNEND;
};
// Every tag block a run can read before a capacity ends it.
constexpr int MAXBLOCKLINES =
    MAXGLOBALCONSTS + MAXNORMALTYPES + MAXRECORDTYPES + MAXGLOBALVARS +
    MAXOBJECTS * (1 + MAXFIELDS + MAXCONSTRUCTORS + MAXDESTRUCTORS + MAXMETHODS);

// Whether a step of the extraction met a fatal diagnostic, which ERROROUT has shown: the step then
// stores nothing more and gives it back at once, and so does each caller up to the run's entry,
// which ends the run.
struct [[nodiscard]] FATALITY {
  bool MET = false;

  explicit operator bool() const { return MET; }
};

// Where a shown diagnostic goes: KIND (ERRHINT, ERRWARNING or ERRFATAL), its text and its
// 1-based source line. The run's end after a fatal diagnostic is its entry's, not the reporter's.
using REPORTER = void (*)(DOCUMENT& D, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE);

// It is about five megabytes, most of it capacity that a run never touches, and starts in the zero
// state (every field zero, false, empty or null): it lives in static or zeroed storage, never on
// the stack.
struct DOCUMENT {
  std::uint16_t COUNTHINTS;
  std::uint16_t COUNTWARNINGS;
  // Where shown diagnostics go; a caller may set its own before the run.
  REPORTER REPORT;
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
  // The store of the texts of DOC's string fields, filled from the front, and the bytes of it
  // used.
  std::uint32_t TEXTSUSED;
  char TEXTS[MAXSTOREDSTRINGS * (MAXSTRING + 1)];
  // The tag blocks that document declarations, in the order the extractors read them. Nothing
  // of the run's pages or console text depends on them; they tell a reader of the document which
  // source lines its tags document.
  std::uint16_t BLOCKLINES;
  BLOCKLINE_RECORD BLOCKLINE[MAXBLOCKLINES];

  // Reports a hint, warning or fatal diagnostic for the 1-based source line LINENUMBER. Hints and
  // warnings are counted and passed to REPORT, or dropped when switched off; a fatal one goes to
  // REPORT whatever the switches say, and is given back as the FATALITY met.
  FATALITY ERROROUT(std::uint8_t WHICHPROC, const STRING& ERRORSTRING, std::uint16_t LINENUMBER);
  FATALITY ERROROUT(std::uint8_t WHICHPROC, std::string_view ERRORSTRING,
                    std::uint16_t LINENUMBER) {
    return ERROROUT(WHICHPROC, STR(ERRORSTRING), LINENUMBER);
  }
  // Assigns S to a string field of DOC.
  void SETTEXT(STOREDSTRING& FIELD, std::string_view S);  // at most MAXSTRING characters
  void SETTEXT(STOREDSTRING& FIELD, const STRING& S) { SETTEXT(FIELD, VIEW(S)); }
  // Gives back every string buffer of DOC and nulls its pointer, never past a table's capacity;
  // safe to repeat.
  void RELEASESTRINGS();
};

#endif  // KAVRIN2A_MODEL_DOCUMENT_H_
