// The table of words: each spelling with its word and flags, found through a small open hash
// table built at compile time.

#include "pascal/words.h"

#include <array>
#include <cstddef>

namespace {

// A row of TABLE, filled by position, so the order of the fields matters. RESERVED and HINT are
// independent: "inline" has both, "begin" only the first, "cdecl" only the second, "helper"
// neither.
struct ENTRY {
  // LOOKUPWORD folds the letters of the name asked for but not these, so a spelling with a capital
  // here would never be found.
  std::string_view SPELLING;  // in small letters
  PASCALWORD WORD;
  // SOFTWORD reads this to decide whether the word may also be a declared name, so a wrong flag
  // changes which declarations are seen.
  bool RESERVED;
  bool HINT;
};

// Short names that keep the rows of TABLE narrow: the third column holds R or N, the fourth H or
// N.
constexpr bool R = true;   // reserved
constexpr bool H = true;   // a directive after a routine's heading
constexpr bool N = false;

// Free Pascal's reserved words, the words the parser turns on, and the directives of routines.
constexpr ENTRY TABLE[] = {
    {"absolute", WORDRESERVED, R, N},   {"and", WORDRESERVED, R, N},
    {"array", WORDRESERVED, R, N},      {"as", WORDRESERVED, R, N},
    {"asm", WORDRESERVED, R, N},        {"begin", WORDBEGIN, R, N},
    {"case", WORDCASE, R, N},           {"class", WORDCLASS, R, N},
    {"const", WORDCONST, R, N},         {"constructor", WORDCONSTRUCTOR, R, N},
    {"destructor", WORDDESTRUCTOR, R, N}, {"dispinterface", WORDDISPINTERFACE, R, N},
    {"div", WORDRESERVED, R, N},        {"do", WORDRESERVED, R, N},
    {"downto", WORDRESERVED, R, N},     {"else", WORDRESERVED, R, N},
    {"end", WORDEND, R, N},             {"except", WORDRESERVED, R, N},
    {"exports", WORDEXPORTS, R, N},     {"file", WORDRESERVED, R, N},
    {"finalization", WORDFINALIZATION, R, N}, {"finally", WORDRESERVED, R, N},
    {"for", WORDFOR, R, N},             {"function", WORDFUNCTION, R, N},
    {"goto", WORDRESERVED, R, N},       {"if", WORDRESERVED, R, N},
    {"implementation", WORDIMPLEMENTATION, R, N}, {"in", WORDIN, R, N},
    {"inherited", WORDRESERVED, R, N},  {"initialization", WORDINITIALIZATION, R, N},
    {"inline", WORDHINT, R, H},         {"interface", WORDINTERFACE, R, N},
    {"is", WORDRESERVED, R, N},         {"label", WORDLABEL, R, N},
    {"library", WORDLIBRARY, R, H},     {"mod", WORDRESERVED, R, N},
    {"nil", WORDRESERVED, R, N},        {"not", WORDRESERVED, R, N},
    {"object", WORDOBJECT, R, N},       {"of", WORDOF, R, N},
    {"on", WORDRESERVED, R, N},         {"operator", WORDOPERATOR, R, N},
    {"or", WORDRESERVED, R, N},         {"out", WORDRESERVED, R, N},
    {"packed", WORDPACKED, R, N},       {"procedure", WORDPROCEDURE, R, N},
    {"program", WORDPROGRAM, R, N},     {"property", WORDPROPERTY, R, N},
    {"raise", WORDRESERVED, R, N},      {"record", WORDRECORD, R, N},
    {"reintroduce", WORDHINT, R, H},    {"repeat", WORDRESERVED, R, N},
    {"resourcestring", WORDRESOURCESTRING, R, N}, {"self", WORDRESERVED, R, N},
    {"set", WORDRESERVED, R, N},        {"shl", WORDRESERVED, R, N},
    {"shr", WORDRESERVED, R, N},        {"string", WORDRESERVED, R, N},
    {"then", WORDRESERVED, R, N},       {"threadvar", WORDTHREADVAR, R, N},
    {"to", WORDRESERVED, R, N},         {"try", WORDRESERVED, R, N},
    {"type", WORDTYPE, R, N},           {"unit", WORDUNIT, R, N},
    {"until", WORDRESERVED, R, N},      {"uses", WORDUSES, R, N},
    {"var", WORDVAR, R, N},             {"while", WORDRESERVED, R, N},
    {"with", WORDRESERVED, R, N},       {"xor", WORDRESERVED, R, N},
    // Words only where the syntax makes them words.
    {"abstract", WORDABSTRACT, N, H},   {"automated", WORDAUTOMATED, N, N},
    {"bitpacked", WORDBITPACKED, N, N}, {"cppclass", WORDCPPCLASS, N, N},
    {"default", WORDDEFAULT, N, H},     {"external", WORDEXTERNAL, N, H},
    {"generic", WORDGENERIC, N, N},     {"helper", WORDHELPER, N, N},
    {"name", WORDNAME, N, N},           {"objccategory", WORDOBJCCATEGORY, N, N},
    {"objcclass", WORDOBJCCLASS, N, N}, {"objcprotocol", WORDOBJCPROTOCOL, N, N},
    {"package", WORDPACKAGE, N, N},     {"private", WORDPRIVATE, N, N},
    {"protected", WORDPROTECTED, N, N}, {"public", WORDPUBLIC, N, H},
    {"published", WORDPUBLISHED, N, N}, {"reference", WORDREFERENCE, N, N},
    {"sealed", WORDSEALED, N, N},       {"specialize", WORDSPECIALIZE, N, N},
    {"strict", WORDSTRICT, N, N},
    // The directives of routines, of procedural types and of variables.
    {"alias", WORDHINT, N, H},          {"assembler", WORDHINT, N, H},
    {"cdecl", WORDHINT, N, H},          {"compilerproc", WORDHINT, N, H},
    {"cppdecl", WORDHINT, N, H},        {"cvar", WORDHINT, N, H},
    {"deprecated", WORDHINT, N, H},     {"dispid", WORDHINT, N, H},
    {"dynamic", WORDHINT, N, H},        {"enumerator", WORDHINT, N, H},
    {"experimental", WORDHINT, N, H},   {"export", WORDHINT, N, H},
    {"far", WORDHINT, N, H},            {"far16", WORDHINT, N, H},
    {"final", WORDHINT, N, H},          {"forward", WORDHINT, N, H},
    {"hardfloat", WORDHINT, N, H},      {"internconst", WORDHINT, N, H},
    {"internproc", WORDHINT, N, H},     {"interrupt", WORDHINT, N, H},
    {"iocheck", WORDHINT, N, H},        {"local", WORDHINT, N, H},
    {"message", WORDHINT, N, H},        {"mwpascal", WORDHINT, N, H},
    {"near", WORDHINT, N, H},           {"nodefault", WORDHINT, N, H},
    {"noinline", WORDHINT, N, H},       {"noreturn", WORDHINT, N, H},
    {"nostackframe", WORDHINT, N, H},   {"oldfpccall", WORDHINT, N, H},
    {"overload", WORDHINT, N, H},       {"override", WORDHINT, N, H},
    {"pascal", WORDHINT, N, H},         {"platform", WORDHINT, N, H},
    {"register", WORDHINT, N, H},       {"rtlproc", WORDHINT, N, H},
    {"safecall", WORDHINT, N, H},       {"saveregisters", WORDHINT, N, H},
    {"softfloat", WORDHINT, N, H},      {"static", WORDHINT, N, H},
    {"stdcall", WORDHINT, N, H},        {"syscall", WORDHINT, N, H},
    {"unimplemented", WORDHINT, N, H},  {"varargs", WORDHINT, N, H},
    {"vectorcall", WORDHINT, N, H},     {"virtual", WORDHINT, N, H},
    {"weakexternal", WORDHINT, N, H},   {"winapi", WORDHINT, N, H},
};

constexpr int SLOTS = 512;  // more than three times the words: probes stay short
// The longest spelling now has 14 letters. LOOKUPWORD turns away longer names than this unhashed,
// so a new word of more than 16 letters needs a higher limit, or it would sit in the table
// unfound.
constexpr std::size_t LONGEST = 16;

// The bit 0x20 is all that parts the two cases in ASCII: "A" is 0x41, "a" is 0x61. Hash and
// comparison both fold through here and so agree on what counts as the same letter.
constexpr char SMALL(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C | 0x20) : C; }

// A hash of a spelling in any letter case: its length, first, second and last letters.
constexpr unsigned HASHOF(std::string_view S) {
  // Unsigned, so that a byte above 127 can't make the sum wrap through a negative value. B(1)
  // below needs a spelling of at least two letters, which LOOKUPWORD checks first.
  const auto B = [&](std::size_t I) { return static_cast<unsigned char>(SMALL(S[I])); };
  // For "in": 2 * 131 + 105 * 31 + 110 * 7 + 110 = 4397, and 4397 % 512 = 301. "IN" gives the same
  // slot.
  return (static_cast<unsigned>(S.size()) * 131u + B(0) * 31u + B(1) * 7u + B(S.size() - 1)) %
         SLOTS;
}

// Each slot holds an index of TABLE plus 1, or 0 when free.
constexpr std::array<std::uint8_t, SLOTS> MAKESLOTS() {
  // Starts with all slots free.
  std::array<std::uint8_t, SLOTS> T{};
  for (std::size_t I = 0; I < std::size(TABLE); ++I) {
    // Where the slot is taken, the entry goes to the next free one, from the last slot round to
    // the first. LOOKUPWORD must step in the same way to meet it again.
    unsigned AT = HASHOF(TABLE[I].SPELLING);
    while (T[AT] != 0) AT = (AT + 1) % SLOTS;
    // The 1 added keeps the first entry, index 0, apart from a free slot.
    T[AT] = static_cast<std::uint8_t>(I + 1);
  }
  return T;
}

// Keeps the index plus 1 within the 8 bits of a slot. It also leaves more than half of the 512
// slots free, so the probing loops come to a free one and end.
static_assert(std::size(TABLE) < 255);
// Being constexpr, the table is complete before the program runs and can be used during the start
// of other files.
constexpr std::array<std::uint8_t, SLOTS> SLOT = MAKESLOTS();

}  // namespace

// Walks from the name's hash to the first free slot. As nothing is ever taken out of the table, a
// free slot proves that the name is not in it. "Begin" gives {WORDBEGIN, true, false}.
WORDINFO LOOKUPWORD(std::string_view NAME) {
  // Besides sparing the work for long names, this keeps HASHOF from reading letters that an empty
  // or one-letter name doesn't have.
  if (NAME.size() < 2 || NAME.size() > LONGEST) return {WORDNONE, false, false};
  for (unsigned AT = HASHOF(NAME); SLOT[AT] != 0; AT = (AT + 1) % SLOTS) {
    // Undoes the 1 that MAKESLOTS added; the loop's condition has ruled out 0.
    const ENTRY& E = TABLE[SLOT[AT] - 1];
    // Another word in the slot does not end the search: the one sought may have been pushed
    // further on.
    if (E.SPELLING.size() != NAME.size()) continue;
    std::size_t I = 0;
    while (I < NAME.size() && SMALL(NAME[I]) == E.SPELLING[I]) ++I;
    if (I == NAME.size()) return {E.WORD, E.RESERVED, E.HINT};
  }
  return {WORDNONE, false, false};
}

// STRUCTURED takes these words as the start of a structured type, and FLATBODY counts an "end" for
// them, so a new kind of structure belongs here as well as in TABLE. "type helper" is not covered,
// since "type" alone opens a section; STRUCTURED tests for it separately.
bool STRUCTUREWORD(PASCALWORD W) {
  switch (W) {
    case WORDCLASS: case WORDOBJECT: case WORDRECORD: case WORDINTERFACE:
    case WORDDISPINTERFACE: case WORDOBJCCLASS: case WORDOBJCPROTOCOL: case WORDOBJCCATEGORY:
    case WORDCPPCLASS:
      return true;
    default:
      return false;
  }
}

// UNITSECTION asks this of the word after "generic": if it holds, "generic" becomes the start of
// the routine's text, otherwise it is left to be read as part of a type's declaration or as a
// name.
bool ROUTINEWORD(PASCALWORD W) {
  return W == WORDPROCEDURE || W == WORDFUNCTION || W == WORDCONSTRUCTOR ||
         W == WORDDESTRUCTOR || W == WORDOPERATOR || W == WORDPROPERTY;
}
