// How a description block is read: the opening-line and closing-line tests of each tag.
#ifndef KAVRIN2A_EXTRACT_BLOCK_H_
#define KAVRIN2A_EXTRACT_BLOCK_H_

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
  const char* TAG;  // "{" and the upper-case tag letter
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

#endif  // KAVRIN2A_EXTRACT_BLOCK_H_
