// The description-block rule that every extractor reads its tags by: the block's end, its
// description lines, the opening-line and closing-line tests of each tag, and the declaration
// that follows a block.
#ifndef KAVRIN2A_EXTRACT_BLOCK_H_
#define KAVRIN2A_EXTRACT_BLOCK_H_

#include <cassert>
#include <cstdint>
#include <string_view>

#include "extract/extract.h"
#include "model/document.h"
#include "model/useful.h"

// The test of a tag line that is not a one-line block.
enum OPENTEST {
  OPENWHOLELINE,  // the line holds the tag and nothing else
  OPENAFTERTAG,   // nothing follows the tag letter; text before the tag is ignored
};

// The test of the closing line when it is not the tag line.
enum CLOSETEST {
  CLOSEBEFOREBRACE,  // nothing stands before the "}"
  CLOSEWHOLELINE,    // the line holds the "}" and nothing else
};

// One tag with its tests. MIDDLEOVERFLOW is the text of the fatal diagnostic for a 101st
// description line between the tag line and the closing line.
struct BLOCKKIND {
  std::string_view TAG;  // "{" and the upper-case tag letter
  OPENTEST OPEN;
  CLOSETEST CLOSE;
  const char* MIDDLEOVERFLOW;
  const char* PARAMOVERFLOW;  // routines only: a 21st parameter line
};

inline constexpr BLOCKKIND HISTORYBLOCK{"{U", OPENWHOLELINE, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND CONSTBLOCK{"{S", OPENWHOLELINE, CLOSEWHOLELINE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND TYPEBLOCK{"{T", OPENAFTERTAG, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND VARBLOCK{"{V", OPENAFTERTAG, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND OBJECTBLOCK{"{O", OPENWHOLELINE, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND ANCESTORBLOCK{"{I", OPENAFTERTAG, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND FIELDBLOCK{"{F", OPENAFTERTAG, CLOSEBEFOREBRACE, "too many comment lines, max. ", ""};
inline constexpr BLOCKKIND CONSTRUCTORBLOCK{"{C", OPENWHOLELINE, CLOSEBEFOREBRACE, "too many comment lines, max.", "too many parameter, max. "};
inline constexpr BLOCKKIND DESTRUCTORBLOCK{"{D", OPENWHOLELINE, CLOSEBEFOREBRACE, "too many comment lines, max. ", "too many parameters, max. "};
inline constexpr BLOCKKIND METHODBLOCK{"{M", OPENWHOLELINE, CLOSEBEFOREBRACE, "too many comment lines, max. ", "too many parameters, max. "};

// The line that a step of the block rule reached, or the fatal diagnostic that stopped it short.
struct [[nodiscard]] LINEREAD {
  int LINE = 0;
  FATALITY FATAL;

  LINEREAD(int AT) : LINE(AT) {}      // NOLINT: a step gives back its line as it is
  LINEREAD(FATALITY F) : FATAL(F) {}  // NOLINT: and a fatal end as it met it
  explicit operator bool() const { return FATAL.MET; }
};

// The block rule at work on one document: an extractor is a BLOCKREADER, or holds one. The source
// lines are read through const views.
struct BLOCKREADER {
  explicit BLOCKREADER(DOCUMENT& ON)
      : D(ON), FLINE(ON.FLINE), FLINES(ON.FLINES), DOC(ON.DOC) {}

  DOCUMENT& D;
  const SOURCELINES& FLINE;
  const std::uint16_t& FLINES;
  DOC_RECORD& DOC;

  FATALITY ERROROUT(std::uint8_t KIND, const STRING& TEXT, int LINE) {
    return D.ERROROUT(KIND, TEXT, static_cast<std::uint16_t>(LINE));
  }
  FATALITY ERROROUT(std::uint8_t KIND, std::string_view TEXT, int LINE) {
    return D.ERROROUT(KIND, TEXT, static_cast<std::uint16_t>(LINE));
  }
  void SETTEXT(STOREDSTRING& FIELD, std::string_view S) { D.SETTEXT(FIELD, S); }
  void SETTEXT(STOREDSTRING& FIELD, const STRING& S) { D.SETTEXT(FIELD, VIEW(S)); }
  // The line at index I, empty past the last loaded line.
  const STRING& LINEAT(int I) const { return FLINE.LINEAT(I); }
  // Whether line I ends the interface; false past the last line.
  bool ENDSINTERFACE(int I) const { return FLINE.ENDSAT(I); }
  // Whether line I holds TAG ("{" and a capital) in any letter case; false past the last line.
  bool TAGGED(int I, std::string_view TAG) const { return FLINE.TAGGED(I, TAG); }

  // Reads the block whose tag stands on line J into LINES/LINE by KIND and gives back the block's
  // last line: the closing line, or J for a one-line block. ROUTINE, when given, receives the
  // parameter (">") and result ("<") lines of a constructor, destructor or method block.
  LINEREAD READBLOCK(int J, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE,
                METHODDESC* ROUTINE = nullptr);
  // Adds TEXT as one more description line, found on line I; the 101st is the fatal diagnostic
  // OVERFLOW followed by the capacity, and is not stored.
  FATALITY ADDDESCLINE(std::uint8_t& LINES, LINETABLE& LINE, std::string_view TEXT, int I,
                       std::string_view OVERFLOW = "too many comment lines, max. ") {
    if (++LINES > MAXDESCLINES) return ERROROUT(ERRFATAL, STR(OVERFLOW) + CSTR(MAXDESCLINES), I);
    PLACEOF(LINES, LINE) = NEWSTRING(TEXT);
    return FATALITY{};
  }
  FATALITY ADDDESCLINE(std::uint8_t& LINES, LINETABLE& LINE, const STRING& TEXT, int I,
                       std::string_view OVERFLOW = "too many comment lines, max. ") {
    return ADDDESCLINE(LINES, LINE, VIEW(TEXT), I, OVERFLOW);
  }
  // Adds TEXT as one more declaration line of an object (SIMPLEDESC), found on line I.
  FATALITY ADDSIMPLELINE(std::uint8_t& LINES, LINETABLE& LINE, const STRING& TEXT, int I);
  // The first line from J on that holds a "}"; none up to the last loaded line is the fatal
  // diagnostic "missing "}"" at the line after it.
  LINEREAD FINDCLOSE(int J);
  // Gathers the declaration that starts on line I up to its first ";" into EXPRESSION and gives
  // back the line that holds the ";"; none up to the last loaded line is fatal.
  LINEREAD TAKEEXPRESSION(int I, STOREDSTRING& EXPRESSION);
  // The scan for one kind of tagged declaration (constants, variables): each block of KIND with
  // the declaration after it goes into ENTRIES[COUNT - 1]; a block past CAPACITY is the fatal
  // diagnostic FULL followed by the capacity, at its tag line. FOUND when a block was read.
  EXTRACTION GETDECLARATIONS(const BLOCKKIND& KIND, std::uint16_t& COUNT, DESC* ENTRIES,
                             int CAPACITY, std::string_view FULL);
  // Writes the hint of a tag at line I.
  void TAGHINT(std::string_view TAG, int I);
  // Notes that the block of TAG ("{S" and so on) on line TAGLINE documents line DECLLINE, and
  // that its page shows the source from there up to column SHOWNEND (from 0) of line SHOWNLINE;
  // a member's and an object's own block belong to the current object.
  void NOTEBLOCK(std::string_view TAG, int TAGLINE, int DECLLINE, int SHOWNLINE, int SHOWNEND) {
    assert(D.BLOCKLINES < MAXBLOCKLINES);
    assert(SHOWNEND >= 0 && SHOWNEND <= MAXSTRING);
    D.BLOCKLINE[D.BLOCKLINES++] = BLOCKLINE_RECORD{
        static_cast<std::uint16_t>(TAGLINE), static_cast<std::uint16_t>(DECLLINE), TAG[1],
        static_cast<std::uint8_t>(DOC.UOBJECTS), static_cast<std::uint16_t>(SHOWNLINE),
        static_cast<std::uint8_t>(SHOWNEND)};
  }
  // NOTEBLOCK for a block whose declaration was taken from line DECLLINE into EXPRESSION by
  // TAKEEXPRESSION: the page shows the lines that the stored text came from, as far as it goes.
  void NOTEEXPRESSION(std::string_view TAG, int TAGLINE, int DECLLINE,
                      const STRING& EXPRESSION);
  // The column (from 0) where the name and type of the field declared on line S end, as they are
  // taken: before the first ";" when it follows the first ":" (or there is no ":"), else before
  // the ":".
  static int FIELDEND(const STRING& S);

 private:
  // Takes the place of line LINES (just counted) of LINE in the shared table of lines.
  PSTRING& PLACEOF(std::uint8_t LINES, LINETABLE& LINE);
  // Takes the places of parameter ARGS (just counted) of R in the shared tables of parameters;
  // its description, type and name are null until they are set.
  void ADDPARAMETER(METHODDESC& R);
  // The tests of a block's tag line, whose tag stands at AT, and of its closing line, whose first
  // "}" stands at BRACE; a failed test writes the hint and keeps the text as a description line.
  void OPENINGTEST(int J, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE, int AT);
  FATALITY CLOSINGTEST(int C, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE,
                       int BRACE);
  // Takes a middle line of a routine block that holds ">" (a parameter) or "<" (the result)
  // into R (TAKEN); not TAKEN for an ordinary description line.
  FATALITY TAKEROUTINELINE(int I, const BLOCKKIND& KIND, METHODDESC& R, bool& TAKEN);
};

#endif  // KAVRIN2A_EXTRACT_BLOCK_H_
