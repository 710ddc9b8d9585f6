// The site's reader of Pascal: a unit's interface read from its own bytes and its include files,
// with every declaration it holds, where it stands, its text and the comment its authors wrote.
#ifndef KAVRIN2A_PASCAL_READER_H_
#define KAVRIN2A_PASCAL_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/includes.h"

// What a declaration declares. The first eight are those documentation coverage counts, in the
// same order; a class, an object and a class helper are OBJECTTYPE, a record, an interface, a
// record or type helper, a class reference and every other type TYPE, nested ones too.
enum class PASCALKIND : std::uint8_t {
  CONSTANT,
  TYPE,
  VARIABLE,
  OBJECTTYPE,
  FIELD,
  CONSTRUCTOR,
  DESTRUCTOR,
  METHOD,
  PROCEDURE,
  FUNCTION,
  OPERATOR,
  PROPERTY
};

// "constant", "type", "variable", "object type", "field", "constructor", "destructor", "method",
// "procedure", "function", "operator" or "property".
std::string_view PASCALKINDNAME(PASCALKIND KIND);

// The visibility section a member stands in. A member before any section is PUBLIC, in every
// kind of body (a class compiled with $M+ would publish them: the reader does not follow
// switches). A declaration of the unit itself has NOVISIBILITY.
enum class PASCALVISIBILITY : std::uint8_t {
  NOVISIBILITY,
  PRIVATE,
  PROTECTED,
  PUBLIC,
  PUBLISHED,
  STRICTPRIVATE,
  STRICTPROTECTED,
  AUTOMATED
};

// "", "private", "protected", "public", "published", "strict private", "strict protected" or
// "automated".
std::string_view PASCALVISIBILITYNAME(PASCALVISIBILITY V);

// Bytes FROM to TO (past the last) of the text of file FILE of a unit (PASCALUNIT::FILES); a
// FILE of -1 is no range.
struct PASCALRANGE {
  int FILE = -1;
  std::size_t FROM = 0;
  std::size_t TO = 0;
};

// One declaration. Every overload, and every declaration that the branches of a conditional
// give again, is an entry of its own.
struct PASCALDECLARATION {
  PASCALKIND KIND;
  PASCALVISIBILITY VISIBILITY;
  std::string NAME;  // its own name, without "&" or a generic's parameters; an operator's
                     // symbol or word (":=", "+", "Add")
  int OWNER;         // the index in PASCALUNIT::OWNERS of the type it is a member of; 0: none
  int FILE;          // the file that holds its name (PASCALUNIT::FILES)
  int LINE;          // the 1-based line of that file that holds its name
  // From its first token to its end (";" included, a routine's directives and a procedural
  // type's too); for a record, object, class or interface type with a body, only its head
  // ("TFoo = class(TBase)"). DECLARATIONTEXT makes the text shown of it.
  PASCALRANGE TEXT;
  // Its comment, delimiters included, or none; COMMENTTEXT makes the text shown of it.
  PASCALRANGE COMMENT;
};

// A file read: the unit (FILES[0]) or an include file, by the path its lookup gave. TEXT is in
// UTF-8: the file's bytes, or, where they are not valid UTF-8, the bytes read as Windows-1252
// (CONVERTED). An include file read more than once is one file.
struct PASCALFILE {
  std::string PATH;
  std::string TEXT;
  bool CONVERTED;
};

// "include not found: NAME" or "include not followed: NAME", with the file and the 1-based line
// of its directive.
struct PASCALNOTE {
  std::string TEXT;
  int FILE;
  int LINE;
};

struct PASCALUNIT {
  std::string NAME;     // as its "unit" line writes it, dotted names whole; empty without one
  // The comment the "unit" line would have as a declaration, else the file's first comment
  // before that line, else the first right after it (before the next code); directives are not
  // comments here.
  PASCALRANGE COMMENT;
  std::vector<std::string> USES;  // of its uses clauses, in order, each once ("in 'f'" left out)
  std::vector<PASCALFILE> FILES;
  std::vector<std::string> OWNERS;  // OWNERS[0] is "", the others "TOuter" or "TOuter.TInner"
  std::vector<PASCALDECLARATION> DECLARATIONS;  // in the order their names are read
  std::vector<PASCALNOTE> NOTES;                // in the order their directives are read
  int NOTFOUND = 0;  // the notes "include not found"
  bool ENDED = false;  // whether the word "implementation" ended the reading
};

// The most include files open inside one another below the unit.
inline constexpr int MAXINCLUDEDEPTH = 16;

// Reads the unit whose own bytes are BYTES and whose path is PATH, up to the end of its
// interface: the word "implementation" outside comments and strings, in the unit or in any file
// it includes; else "end." or a "begin", "initialization" or "finalization" at the unit's level,
// else the end of the bytes. The include directives ("{$I name}", "{$INCLUDE name}") are
// followed through INCLUDES: a file is read where the directive stands, unless it is already
// open (a loop) or would be opened past MAXINCLUDEDEPTH levels, or INCLUDES answers NOTFOUND or
// NOTFOLLOWED: then a note says so and nothing is read. Every branch of a conditional directive
// is read. The time taken is linear in the bytes read.
//
// The declarations: constants (resourcestring ones too), types, variables (threadvar ones too),
// routines of the unit (procedures, functions, operators), properties; and in each class,
// object, record, interface and helper its fields (var and class var sections too, a record's
// variant parts too), constructors, destructors, methods, operators, properties, and its nested
// types and constants, whose members are owned by "TOuter.TInner". A forward declaration
// ("TFoo = class;", "IFoo = interface;") is none; "TFoo = class(TBase);" is one. A procedural type
// is a type. Enumeration values are part of their type. An interface method mapped to another
// ("procedure IFoo.Bar = Baz;") is none.
//
// The comment of a declaration is the ordinary comment that stands on lines of its own (nothing
// but blanks before it on its first line and after it on its last) and ends on the line right
// above the line of the declaration's first token, or right above directive lines (each alone on
// its line) right above it; a run of "//" lines, one a line, is one comment. This holds only when
// no ";" stands before the declaration on its line. Else it is the comment that follows the
// declaration's last token on its line ("X = 1; // one"), the "end;" of a type with a body.
//
// EXPECTED, the declarations of an earlier reading of the same unit, makes room for that many at
// the start, so that a unit of many is read without its table of them growing by copies.
PASCALUNIT READPASCAL(std::string_view BYTES, std::string_view PATH, PASCALINCLUDES& INCLUDES,
                      std::size_t EXPECTED = 0);

// The text of D shown: lines "\n"-joined, without "\r" or trailing blanks; the first line
// from D's first token on, the others with their own indentation less the indentation common to
// all (the first line's is the indentation of its own line); at most 30 lines, then a line
// "...".
std::string DECLARATIONTEXT(const PASCALUNIT& U, const PASCALDECLARATION& D);

// The text of comment C shown, or "" for none: without its delimiters ("{" "}", "(*" "*)", the
// "//" of each line), without "\r", trailing blanks and blank lines at either end; the first
// line without its leading blanks, the others less the indentation common to them (for "//"
// lines, what follows the "//" of each, less what is common to all).
std::string COMMENTTEXT(const PASCALUNIT& U, const PASCALRANGE& C);

#endif  // KAVRIN2A_PASCAL_READER_H_
