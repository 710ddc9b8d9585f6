// The words of Pascal that the reader turns on, and Free Pascal's reserved words, in one table
// looked up by a name's spelling in any letter case.
#ifndef KAVRIN2A_PASCAL_WORDS_H_
#define KAVRIN2A_PASCAL_WORDS_H_

#include <cstdint>
#include <string_view>

// The words the reader's parser tells apart. WORDRESERVED is any other reserved word, WORDHINT a
// directive that may follow a routine's heading ("overload", "cdecl", "deprecated" ...), and
// WORDNONE any other name.
enum PASCALWORD : std::uint8_t {
  WORDNONE,
  WORDRESERVED,
  WORDHINT,
  WORDABSTRACT,
  WORDAUTOMATED,
  WORDBEGIN,
  WORDBITPACKED,
  WORDCASE,
  WORDCLASS,
  WORDCONST,
  WORDCONSTRUCTOR,
  WORDCPPCLASS,
  WORDDEFAULT,
  WORDDESTRUCTOR,
  WORDDISPINTERFACE,
  WORDEND,
  WORDEXPORTS,
  WORDEXTERNAL,
  WORDFINALIZATION,
  WORDFOR,
  WORDFUNCTION,
  WORDGENERIC,
  WORDHELPER,
  WORDIMPLEMENTATION,
  WORDIN,
  WORDINITIALIZATION,
  WORDINTERFACE,
  WORDLABEL,
  WORDLIBRARY,
  WORDNAME,
  WORDOBJCCATEGORY,
  WORDOBJCCLASS,
  WORDOBJCPROTOCOL,
  WORDOBJECT,
  WORDOF,
  WORDOPERATOR,
  WORDPACKAGE,
  WORDPACKED,
  WORDPRIVATE,
  WORDPROCEDURE,
  WORDPROGRAM,
  WORDPROPERTY,
  WORDPROTECTED,
  WORDPUBLIC,
  WORDPUBLISHED,
  WORDRECORD,
  WORDREFERENCE,
  WORDRESOURCESTRING,
  WORDSEALED,
  WORDSPECIALIZE,
  WORDSTRICT,
  WORDTHREADVAR,
  WORDTYPE,
  WORDUNIT,
  WORDUSES,
  WORDVAR,
  WORDCOUNT
};

// What a name is: its word, and whether Free Pascal reserves it (in its Turbo Pascal and Object
// Pascal lists: "and", "array", "class", "property", "self", "string" ...; not the modifiers
// such as "private", "virtual" or "overload", which are names where they stand as names).
struct WORDINFO {
  PASCALWORD WORD;
  bool RESERVED;
  // Whether it is a directive that may stand after a routine's heading and its ";".
  bool HINT;
};

// The word NAME is, in any letter case of A to Z; {WORDNONE, false, false} for any other name.
WORDINFO LOOKUPWORD(std::string_view NAME);

// Whether W is a word only where the syntax makes it one, and may elsewhere be a declared name
// ("Public: Boolean", "Name = 3"): a word that Free Pascal does not reserve, and "operator", a
// word only where an operator's heading follows.
constexpr bool SOFTWORD(const WORDINFO& W) {
  return W.WORD != WORDNONE && (!W.RESERVED || W.WORD == WORDOPERATOR);
}

// Whether W begins a structured type, which may have a body through "end": "class", "object",
// "record", "interface", "dispinterface", "cppclass" and the three Objective-C kinds.
bool STRUCTUREWORD(PASCALWORD W);

// Whether W, at a unit's level, opens the block after its declarations, where the reading of
// its interface ends: "begin", "initialization" or "finalization".
constexpr bool BLOCKWORD(PASCALWORD W) {
  return W == WORDBEGIN || W == WORDINITIALIZATION || W == WORDFINALIZATION;
}

// Whether W begins a routine or a property: "procedure", "function", "constructor",
// "destructor", "operator" or "property".
bool ROUTINEWORD(PASCALWORD W);

#endif  // KAVRIN2A_PASCAL_WORDS_H_
