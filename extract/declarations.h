// The declarations of a unit's interface that documentation coverage counts: its constants,
// types, variables and object types, and the fields, constructors, destructors and methods of
// each object type, found in the source lines as the core loads them.
#ifndef KAVRIN2A_EXTRACT_DECLARATIONS_H_
#define KAVRIN2A_EXTRACT_DECLARATIONS_H_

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

// One declaration. A kind, owner and name that the lines declare more than once (overloads, the
// branches of a conditional directive) is one declaration, at the line of its first name; names
// and owners compare without regard to letter case, and keep the spelling they first have.
struct DECLARATION {
  DECLARATIONKIND KIND;
  std::string NAME;   // a member's own name, without its owner
  std::string OWNER;  // the object type of a field, constructor, destructor or method, else empty
  int LINE;           // the 1-based line that holds the name
  std::vector<int> AGAIN;  // the later lines that declare it again, ascending, none twice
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

// For each of DECLARATIONS, whether it is documented: whether a line of DOCUMENTEDLINES (the
// 1-based lines that the unit's tag blocks document, in any order) holds its name, at its first
// line or at any line that declares it again.
std::vector<bool> DOCUMENTEDDECLARATIONS(std::span<const DECLARATION> DECLARATIONS,
                                         std::span<const int> DOCUMENTEDLINES);

#endif  // KAVRIN2A_EXTRACT_DECLARATIONS_H_
