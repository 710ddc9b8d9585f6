// The declarations of a unit's interface that documentation coverage counts: its constants,
// types, variables and object types, and the fields, constructors, destructors and methods of
// each object type, found in the source lines as the core loads them.
#ifndef KAVRIN2A_PASCAL_DECLARATIONS_H_
#define KAVRIN2A_PASCAL_DECLARATIONS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a declaration declares. A record type, a class reference ("class of"), a record or type
// helper and an interface are each a TYPE; a type declared as object or class, a class helper
// among them, is an OBJECTTYPE.
enum class DECLARATIONKIND : std::uint8_t {
  CONSTANT,
  TYPE,
  VARIABLE,
  OBJECTTYPE,
  FIELD,
  CONSTRUCTOR,
  DESTRUCTOR,
  METHOD
};

// The kind's name as pages and messages show it: "constant", "type", "variable", "object type",
// "field", "constructor", "destructor" or "method".
std::string_view KINDNAME(DECLARATIONKIND KIND);

// Where a name stands in the lines: its 1-based line and the columns (from 0) of its first byte
// and of the byte after its last, as the line is written ("&" in front included).
struct NAMEPLACE {
  int LINE;
  int FROM;
  int TO;
};

// One declaration. A kind, owner and name that the lines declare more than once (overloads, the
// branches of a conditional directive) is one declaration, at the line of its first name; names
// and owners compare without regard to letter case, and keep the spelling they first have.
struct DECLARATION {
  DECLARATIONKIND KIND;
  std::string NAME;   // a member's own name, without its owner
  std::string OWNER;  // the object type of a field, constructor, destructor or method, else empty
  int LINE;           // the 1-based line that holds the name
  int FROM, TO;       // the columns of the name in LINE, as in a NAMEPLACE
  std::vector<NAMEPLACE> AGAIN;  // the later places that declare it again, in line order
};

// The declarations of the interface in LINES (LINES[0] is line 1), in line order. Only the
// lines that the core loads for the interface are read: at most MAXLINES of them, up to and
// including the first that ENDOFINTERFACE accepts; the word "implementation", the unit's final
// "end", or a "begin", "initialization" or "finalization" outside any declaration ends the scan
// within them. Include files are not followed.
//
// Counted: the names of const and resourcestring sections (constants; "Pi : real = 3.14" gives
// Pi), of type sections (types and object types; a forward declaration such as "TFoo = class;" or
// "TFoo = class external 'x';" is not counted, the full one is; "TFoo = class(TBase);" is a full
// one), of var and threadvar sections ("A, B: integer" gives A and B),
// and in each object type its fields (var and class var sections inside it included),
// constructors, destructors and methods, class ones included, whatever their visibility.
// Not counted: the unit heading, uses clauses, routines outside object types, operators,
// properties, the fields of records, and the types and constants declared inside an object type
// (whose bodies are passed over whole).
//
// The three kinds of comment ("{ }", "(* *)" and "//" to the end of the line) do not nest and may
// span lines; compiler directives are comments, so every branch of a conditional is read, and an
// object's head given in two branches opens one body. Strings ('...', with '' inside) hide what
// looks like comments; parentheses, brackets, nested and variant records are followed to their
// ends. A name is made of letters, digits, "_" and bytes above 127 (so a name in a code page or
// in UTF-8 is kept as the core shows it); "&" before a reserved word makes it a name, without
// the "&". A type declared in a var section is taken as a type. The time taken is linear in the
// lines read.
std::vector<DECLARATION> SCANDECLARATIONS(std::span<const std::string_view> LINES);

// A stretch of the lines that a page shows: from the start of line FIRST to column END (from 0,
// the byte at END not included) of line LAST, the lines between whole; nothing when LAST is
// before FIRST, or is FIRST with END 0.
struct SHOWNSTRETCH {
  int FIRST;
  int LAST;
  int END;
};

// Which of STRETCHES (the stretches that a unit's tag blocks show, in the order of the blocks)
// show which of DECLARATIONS: a stretch shows a declaration when the whole of its name, at its
// first place or at any place that declares it again, stands within the stretch.
struct SHOWING {
  std::vector<int> FIRST;   // for each declaration, the first stretch that shows it, or -1
  std::vector<bool> SHOWS;  // for each stretch, whether it shows any declaration
};
SHOWING SHOWNDECLARATIONS(std::span<const DECLARATION> DECLARATIONS,
                          std::span<const SHOWNSTRETCH> STRETCHES);

// What a source is by its first word after blanks, comments and compiler directives (and a
// UTF-8 byte order mark): a PROGRAM when the word is "program" or "library" in any letter case,
// else a UNIT; UNKNOWN when HEAD, the first bytes of the source, ends before that word is read
// whole and WHOLE (HEAD is all of the source) is false.
enum class SOURCEKIND : std::uint8_t { UNIT, PROGRAM, UNKNOWN };
SOURCEKIND KINDOFSOURCE(std::string_view HEAD, bool WHOLE);

#endif  // KAVRIN2A_PASCAL_DECLARATIONS_H_
