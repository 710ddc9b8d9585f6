// The scan of an interface's declarations: a reader of Pascal tokens over the loaded lines and a
// parser of sections, type bodies and member lists that does just enough to name what is declared.

#include "pascal/declarations.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "model/lines.h"
#include "model/records.h"
#include "model/text.h"
#include "pascal/lexer.h"
#include "pascal/reader.h"
#include "pascal/words.h"
#include "runtime/ascii.h"
#include "runtime/bytes.h"

namespace {
// The kinds coverage counts are the reader's first eight, in the same order.
constexpr bool SAMEKIND(DECLARATIONKIND A, PASCALKIND B) {
  return static_cast<int>(A) == static_cast<int>(B);
}
}  // namespace
static_assert(SAMEKIND(DECLARATIONKIND::CONSTANT, PASCALKIND::CONSTANT) &&
              SAMEKIND(DECLARATIONKIND::TYPE, PASCALKIND::TYPE) &&
              SAMEKIND(DECLARATIONKIND::VARIABLE, PASCALKIND::VARIABLE) &&
              SAMEKIND(DECLARATIONKIND::OBJECTTYPE, PASCALKIND::OBJECTTYPE) &&
              SAMEKIND(DECLARATIONKIND::FIELD, PASCALKIND::FIELD) &&
              SAMEKIND(DECLARATIONKIND::CONSTRUCTOR, PASCALKIND::CONSTRUCTOR) &&
              SAMEKIND(DECLARATIONKIND::DESTRUCTOR, PASCALKIND::DESTRUCTOR) &&
              SAMEKIND(DECLARATIONKIND::METHOD, PASCALKIND::METHOD));

std::string_view KINDNAME(DECLARATIONKIND KIND) {
  return PASCALKINDNAME(static_cast<PASCALKIND>(KIND));
}

SHOWING SHOWNDECLARATIONS(std::span<const DECLARATION> DECLARATIONS,
                          std::span<const SHOWNSTRETCH> STRETCHES) {
  // Every place of every declaration, with the declaration's index, in the order of the lines.
  struct PLACED {
    NAMEPLACE AT;
    int WHICH;
  };
  std::vector<PLACED> PLACES;
  PLACES.reserve(DECLARATIONS.size());
  for (std::size_t K = 0; K < DECLARATIONS.size(); ++K) {
    const DECLARATION& D = DECLARATIONS[K];
    PLACES.push_back({{D.LINE, D.FROM, D.TO}, static_cast<int>(K)});
    for (const NAMEPLACE& P : D.AGAIN) PLACES.push_back({P, static_cast<int>(K)});
  }
  const auto BEFORE = [](const PLACED& A, const PLACED& B) {
    return A.AT.LINE != B.AT.LINE ? A.AT.LINE < B.AT.LINE : A.AT.FROM < B.AT.FROM;
  };
  std::sort(PLACES.begin(), PLACES.end(), BEFORE);
  SHOWING S{std::vector<int>(DECLARATIONS.size(), -1), std::vector<bool>(STRETCHES.size())};
  for (std::size_t B = 0; B < STRETCHES.size(); ++B) {
    const SHOWNSTRETCH& R = STRETCHES[B];
    const PLACED START{{R.FIRST, 0, 0}, 0};
    for (auto P = std::lower_bound(PLACES.begin(), PLACES.end(), START, BEFORE);
         P != PLACES.end() && (P->AT.LINE < R.LAST || (P->AT.LINE == R.LAST && P->AT.FROM < R.END));
         ++P) {
      if (P->AT.LINE == R.LAST && P->AT.TO > R.END) continue;  // the name is cut off
      S.SHOWS[B] = true;
      int& FIRST = S.FIRST[static_cast<std::size_t>(P->WHICH)];
      if (FIRST < 0) FIRST = static_cast<int>(B);
    }
  }
  return S;
}

namespace {

constexpr std::string_view STARCLOSE = "*)";

enum TOKENKIND : std::uint8_t {
  TOKENEND,     // past the last line read, or the word "implementation"
  TOKENNAME,    // a name, or a word
  TOKENSYMBOL,  // one character of punctuation or an operator
  TOKENVALUE,   // a string, a character code or a number
};

struct TOKEN {
  TOKENKIND KIND;
  PASCALWORD IS;  // the word of a TOKENNAME
  bool SOFT;      // whether IS is a word only where the syntax makes it one (SOFTWORD)
  char SYMBOL;    // the character of a TOKENSYMBOL
  int LINE;     // 1-based
  std::string_view TEXT;
};

// The tokens of lines 1 to LAST, comments and blanks passed over.
class TOKENREADER {
 public:
  TOKENREADER(std::span<const std::string_view> LINES, int LAST) : LINES(LINES), LAST(LAST) {
    if (LAST > 0) ENTER();
  }

  TOKEN READ();

 private:
  enum COMMENT : std::uint8_t { NOCOMMENT, BRACECOMMENT, STARCOMMENT };

  // Makes line ROW the line read.
  void ENTER() {
    const std::string_view L = LINES[static_cast<std::size_t>(ROW)];
    P = L.data();
    END = L.data() + L.size();
  }
  // Passes over the comments, blanks and line ends from P on, to the next token's first byte or
  // past the last line: false there.
  bool SKIPSPACE();

  std::span<const std::string_view> LINES;
  int LAST;
  int ROW = 0;  // 0-based
  const char* P = nullptr;  // the place read in line ROW, which ends at END
  const char* END = nullptr;
  COMMENT IN = NOCOMMENT;
};

bool TOKENREADER::SKIPSPACE() {
  // The place is read and moved in locals: a member would be stored again at every byte read,
  // since a byte read through a char pointer might be the member itself.
  const char* AT = P;
  for (;;) {
    const char* STOP = END;
    while (AT < STOP) {
      if (IN == BRACECOMMENT) {
        const void* CLOSE = std::memchr(AT, '}', static_cast<std::size_t>(STOP - AT));
        if (CLOSE == nullptr) break;
        AT = static_cast<const char*>(CLOSE) + 1;
        IN = NOCOMMENT;
      } else if (IN == STARCOMMENT) {
        const char* CLOSE = std::search(AT, STOP, STARCLOSE.begin(), STARCLOSE.end());
        if (CLOSE == STOP) break;
        AT = CLOSE + 2;
        IN = NOCOMMENT;
      } else if (static_cast<unsigned char>(*AT) <= ' ') {
        ++AT;
      } else if (*AT == '{') {
        IN = BRACECOMMENT;
        ++AT;
      } else if (*AT == '(' && STOP - AT > 1 && AT[1] == '*') {
        IN = STARCOMMENT;
        AT += 2;
      } else if (*AT == '/' && STOP - AT > 1 && AT[1] == '/') {
        break;
      } else {
        P = AT;
        return true;
      }
    }
    if (++ROW >= LAST) return false;
    ENTER();
    AT = P;
  }
}

TOKEN TOKENREADER::READ() {
  if (!SKIPSPACE()) return {TOKENEND, WORDNONE, false, 0, LAST, {}};
  const char* const FROM = P;
  const char* const STOP = END;
  const char* AT = FROM + 1;
  const char C = *FROM;
  const auto MADE = [&](TOKENKIND KIND, WORDINFO W = {WORDNONE, false, false}, char SYMBOL = 0) {
    P = AT;
    return TOKEN{KIND, W.WORD, SOFTWORD(W), SYMBOL, ROW + 1,
                 std::string_view(FROM, static_cast<std::size_t>(AT - FROM))};
  };
  if (NAMESTART(C) || (C == '&' && AT < STOP && NAMESTART(*AT))) {
    while (AT < STOP && NAMEBYTE(*AT)) ++AT;
    if (C == '&') return MADE(TOKENNAME);  // a word written as a name
    const WORDINFO W = LOOKUPWORD(std::string_view(FROM, static_cast<std::size_t>(AT - FROM)));
    if (W.WORD == WORDIMPLEMENTATION)  // the end, which holds the word
      return {TOKENEND, WORDNONE, false, 0, ROW + 1,
              std::string_view(FROM, static_cast<std::size_t>(AT - FROM))};
    return MADE(TOKENNAME, W);
  }
  if (C == '\'') {  // to the closing quote, '' inside, or to the end of the line
    for (;;) {
      const void* QUOTE = std::memchr(AT, '\'', static_cast<std::size_t>(STOP - AT));
      AT = QUOTE == nullptr ? STOP : static_cast<const char*>(QUOTE) + 1;
      if (AT == STOP || *AT != '\'') break;
      ++AT;
    }
    return MADE(TOKENVALUE);
  }
  const bool NUMBER = (C >= '0' && C <= '9') || C == '#' ||
                      ((C == '$' || C == '%' || C == '&') && AT < STOP && NAMEBYTE(*AT));
  if (NUMBER) {  // digits and letters, and a fraction's point: "1..9" is two numbers
    if (C == '#' && AT < STOP && *AT == '$') ++AT;
    while (AT < STOP &&
           (NAMEBYTE(*AT) || (*AT == '.' && STOP - AT > 1 && AT[1] >= '0' && AT[1] <= '9')))
      ++AT;
    return MADE(TOKENVALUE);
  }
  return MADE(TOKENSYMBOL, {WORDNONE, false, false}, C);
}

// Where a statement of a type or object body stands: among fields, or in a type or const
// section of its own inside the body.
enum MEMBERSECTION : std::uint8_t { AMONGFIELDS, AMONGTYPES, AMONGCONSTS };

// How a type began: with no structured-type word, as a forward declaration ("class;"), as a class
// reference ("class of"), or as an object type or another structured type, whose body is read.
enum SHAPE : std::uint8_t { NOTSTRUCTURED, FORWARD, REFERENCE, OBJECTSHAPE, OTHERSHAPE };

// The parser. It reads one token ahead; every step takes at least one token, so the scan ends.
class SCANNER {
 public:
  SCANNER(std::span<const std::string_view> LINES, int LAST) : LINES(LINES), READER(LINES, LAST) {
    // Room for a declaration a line, about the most that real units hold, so that the list is
    // not moved as it grows; the room that is not filled is not touched.
    OUT.reserve(static_cast<std::size_t>(LAST));
    T = READER.READ();
    AHEAD = READER.READ();
  }

  // The unit level: sections, routines and the rest, to the end of the lines read.
  void UNITLEVEL();

  std::vector<DECLARATION> OUT;

 private:
  enum SECTION : std::uint8_t { NOSECTION, CONSTSECTION, TYPESECTION, VARSECTION };

  // Takes the word W at T when it opens a section (AT tells which) or begins what declares
  // nothing counted (a routine, the heading, a uses clause ...), which is passed over: true then.
  bool UNITSECTION(PASCALWORD W, SECTION& AT);
  // Reads the declaration at T that no word begins, in section AT: a constant, variables or a
  // type, each counted; an attribute or anything else passed over.
  void UNITMEMBER(SECTION AT);

  void NEXT() {
    T = AHEAD;
    if (AHEAD.KIND != TOKENEND) AHEAD = READER.READ();
  }
  bool SYMBOL(char C) const { return T.KIND == TOKENSYMBOL && T.SYMBOL == C; }
  bool AHEADSYMBOL(char C) const { return AHEAD.KIND == TOKENSYMBOL && AHEAD.SYMBOL == C; }
  // The word of the token, or WORDNONE for a word that is no reserved word and stands as a
  // declared name: one followed by ":", "," or "=" ("Name: string", "Public = 3"), unless it is
  // an operator's heading ("operator := (V: word): T", "operator = (A, B: T): boolean").
  PASCALWORD WORDHERE() const {
    if (T.KIND != TOKENNAME || !T.SOFT) return T.IS;
    if (T.IS == WORDOPERATOR && OPERATORHEADING()) return T.IS;
    if (AHEADSYMBOL(':') || AHEADSYMBOL(',') || AHEADSYMBOL('=')) return WORDNONE;
    return T.IS;
  }
  // Whether the "operator" at T, with ":" or "=" after it, heads an operator: ":" and "=" make
  // ":=", or "=" is followed by a parameter list, a "(" whose first few tokens hold a ":" before
  // its ")" (an enumeration "(A, B)" holds none). Only the next tokens are looked at, so that
  // the scan stays linear.
  bool OPERATORHEADING() const;
  // Whether the "class" or "generic" at T begins a member of a body ("class var", "generic
  // class function") rather than a type.
  bool CLASSMEMBER() const {
    return ROUTINEWORD(AHEAD.IS) || AHEAD.IS == WORDVAR || AHEAD.IS == WORDTHREADVAR ||
           (T.IS == WORDGENERIC && AHEAD.IS == WORDCLASS);
  }

  // Adds KIND NAME of OWNER (or of none) to OUT, or, when OUT has it, the line of NAME to it.
  void ADD(DECLARATIONKIND KIND, const TOKEN& NAME, std::string_view OWNER);
  // SEEN at twice its size.
  void REHASH();
  // Passes over the rest of a declaration: to its ";" outside parentheses and brackets, which is
  // taken, or to the "end" of the body around it, which is left; structured types on the way
  // are passed over whole.
  void SKIPDECLARATION();
  // Passes over a group in "(" and ")" or "[" and "]", nested ones inside, or in "<" and ">":
  // a generic's parameters, whose constraints ";" may part ("<TKey; TData: TObject>"), which
  // end at the latest before a "=".
  void SKIPGROUP();
  // A variable or field declaration: the names before its ":", each added as KIND of OWNER (or
  // of none) when COUNT.
  void NAMELIST(DECLARATIONKIND KIND, const TOKEN* OWNER, bool COUNT);
  // A type declaration at T; its names are counted when COUNT.
  void TYPEDECLARATION(bool COUNT);
  // The head of a structured type at T and its body, if it has one, through its "end": the
  // type NAME is added when COUNT, and an object type's members with it.
  SHAPE STRUCTURED(const TOKEN* NAME, bool COUNT);
  // Passes over what stands between a structured type's word and its body: ancestors (then
  // ANCESTORS is set), "sealed", "abstract", "helper for X", "external 'name'". False when a ";"
  // follows, so that the type has no body ("class(TBase);").
  bool HERITAGE(bool& ANCESTORS);
  // The members of a body, through its "end"; those of object type OWNER are counted.
  void BODY(const TOKEN* OWNER);
  // Takes the word W at T when it opens a section of a body ("private", "var", "type", "const"
  // ...; AT tells which) or is the "class" or "generic" of a member: true then.
  bool BODYSECTION(PASCALWORD W, MEMBERSECTION& AT);
  // Reads the routine or property that W begins, counting the constructors, destructors and
  // methods of OWNER: true then, with AT back among the fields.
  bool BODYROUTINE(PASCALWORD W, const TOKEN* OWNER, MEMBERSECTION& AT);
  // Reads the member at T that no word begins, in section AT: fields of OWNER, counted; a type
  // declaration, not counted; the head of the body given again; anything else passed over.
  void BODYMEMBER(const TOKEN* OWNER, MEMBERSECTION AT);
  // Passes over "TFoo = object(TBase)" among the members of a body, which is the head of the body
  // once more, as the other branch of a conditional directive gives it: the members that follow
  // belong to the body.
  void REPEATEDHEAD();
  // A constructor, destructor or method of OWNER (when counted), its heading passed over.
  void ROUTINE(DECLARATIONKIND KIND, const TOKEN* OWNER);

  // Where the name NAME stands in its line.
  NAMEPLACE PLACEOF(const TOKEN& NAME) const {
    const char* START = LINES[static_cast<std::size_t>(NAME.LINE - 1)].data();
    const auto FROM = static_cast<int>(NAME.TEXT.data() - START);
    return {NAME.LINE, FROM, FROM + static_cast<int>(NAME.TEXT.size())};
  }

  std::span<const std::string_view> LINES;
  TOKENREADER READER;
  TOKEN T;
  TOKEN AHEAD;
  // The declarations of OUT by kind, owner and name in any letter case: an open table, at most
  // half full, of their hashes and indices in OUT plus 1; INDEX 0 marks a free slot.
  struct SLOT {
    std::uint32_t HASH;  // the high half of the key's hash; the low half chose the slot
    std::uint32_t INDEX;
  };
  std::vector<SLOT> SEEN = std::vector<SLOT>(64);
};

// A hash of S that letter case does not change, on from H: of its length and its first and last
// eight bytes, each with bit 5 set, which leaves every small letter and makes every capital one.
std::uint64_t FOLDEDHASH(std::string_view S, std::uint64_t H) {
  constexpr std::uint64_t SMALL = 0x2020202020202020ULL, MIX = 0x9E3779B97F4A7C15ULL;
  std::uint64_t FIRST = 0, LAST = 0;
  if (S.size() >= 8) {
    FIRST = WORDAT(S.data());
    LAST = WORDAT(S.data() + S.size() - 8);
  } else {
    for (std::size_t I = 0; I < S.size(); ++I)
      FIRST |= static_cast<std::uint64_t>(static_cast<unsigned char>(S[I])) << (8 * I);
  }
  H = (H ^ S.size() ^ (FIRST | SMALL)) * MIX;
  H = (H ^ (H >> 32) ^ (LAST | SMALL)) * MIX;
  return H ^ (H >> 29);
}

// The hash of KIND NAME of OWNER.
std::uint64_t KEYHASH(DECLARATIONKIND KIND, std::string_view OWNER, std::string_view NAME) {
  return FOLDEDHASH(NAME, FOLDEDHASH(OWNER, static_cast<std::uint64_t>(KIND)));
}

void SCANNER::ADD(DECLARATIONKIND KIND, const TOKEN& NAME, std::string_view OWNER) {
  std::string_view NAMED = NAME.TEXT;
  if (!OWNER.empty() && OWNER[0] == '&') OWNER.remove_prefix(1);
  if (!NAMED.empty() && NAMED[0] == '&') NAMED.remove_prefix(1);
  const std::uint64_t H = KEYHASH(KIND, OWNER, NAMED);
  const std::size_t MASK = SEEN.size() - 1;
  const auto HIGH = static_cast<std::uint32_t>(H >> 32);
  std::size_t AT = H & MASK;
  for (; SEEN[AT].INDEX != 0; AT = (AT + 1) & MASK) {
    if (SEEN[AT].HASH != HIGH) continue;
    DECLARATION& D = OUT[SEEN[AT].INDEX - 1];
    if (D.KIND != KIND || !SAMEBLIND(D.NAME, NAMED) || !SAMEBLIND(D.OWNER, OWNER)) continue;
    const NAMEPLACE P = PLACEOF(NAME);
    const NAMEPLACE& LAST = D.AGAIN.empty() ? NAMEPLACE{D.LINE, D.FROM, D.TO} : D.AGAIN.back();
    if (P.LINE != LAST.LINE || P.FROM != LAST.FROM) D.AGAIN.push_back(P);
    return;
  }
  const NAMEPLACE P = PLACEOF(NAME);
  OUT.push_back({KIND, std::string(NAMED), std::string(OWNER), P.LINE, P.FROM, P.TO, {}});
  SEEN[AT] = {HIGH, static_cast<std::uint32_t>(OUT.size())};
  if (2 * OUT.size() > SEEN.size()) REHASH();
}

void SCANNER::REHASH() {
  std::vector<SLOT> OLD(2 * SEEN.size());
  OLD.swap(SEEN);
  const std::size_t MASK = SEEN.size() - 1;
  for (const SLOT& S : OLD) {
    if (S.INDEX == 0) continue;
    const DECLARATION& D = OUT[S.INDEX - 1];
    std::size_t AT = KEYHASH(D.KIND, D.OWNER, D.NAME) & MASK;
    while (SEEN[AT].INDEX != 0) AT = (AT + 1) & MASK;
    SEEN[AT] = S;
  }
}

void SCANNER::SKIPDECLARATION() {
  int DEPTH = 0;
  while (T.KIND != TOKENEND) {
    if (T.KIND == TOKENSYMBOL) {
      if (T.SYMBOL == '(' || T.SYMBOL == '[') {
        ++DEPTH;
      } else if (T.SYMBOL == ')' || T.SYMBOL == ']') {
        DEPTH -= DEPTH > 0;
      } else if (T.SYMBOL == ';' && DEPTH == 0) {
        NEXT();
        return;
      }
    } else if (T.KIND == TOKENNAME) {
      if (T.IS == WORDEND) return;
      if (T.IS == WORDOF) {  // "class of TBase", "procedure of object": no type body follows
        NEXT();
        if (T.IS == WORDCLASS || T.IS == WORDOBJECT) NEXT();
        continue;
      }
      const bool MAYBEGIN = STRUCTUREWORD(T.IS) || T.IS == WORDTYPE;
      if (MAYBEGIN && (T.IS != WORDCLASS || !CLASSMEMBER()) &&
          STRUCTURED(nullptr, false) != NOTSTRUCTURED)
        continue;
    }
    NEXT();
  }
}

bool SCANNER::OPERATORHEADING() const {
  constexpr int LOOK = 32;  // tokens of the parameter list looked at
  if (!AHEADSYMBOL(':') && !AHEADSYMBOL('=')) return false;
  TOKENREADER PEEK = READER;  // a copy reads on without moving the scan
  TOKEN N = PEEK.READ();
  const auto IS = [&](char C) { return N.KIND == TOKENSYMBOL && N.SYMBOL == C; };
  if (AHEADSYMBOL(':')) return IS('=');
  if (!IS('(')) return false;
  for (int K = 0; K < LOOK; ++K) {
    N = PEEK.READ();
    if (N.KIND == TOKENEND || IS(')') || IS(';') || IS('(')) return false;
    if (IS(':')) return true;
  }
  return false;
}

void SCANNER::SKIPGROUP() {
  if (SYMBOL('<')) {
    int DEPTH = 0;
    do {
      DEPTH += SYMBOL('<') - SYMBOL('>');
      NEXT();
    } while (DEPTH > 0 && T.KIND != TOKENEND && !SYMBOL('='));
    return;
  }
  int DEPTH = 0;
  do {
    if (SYMBOL('(') || SYMBOL('[')) ++DEPTH;
    if (SYMBOL(')') || SYMBOL(']')) --DEPTH;
    NEXT();
  } while (DEPTH > 0 && T.KIND != TOKENEND);
}

void SCANNER::NAMELIST(DECLARATIONKIND KIND, const TOKEN* OWNER, bool COUNT) {
  while (T.KIND == TOKENNAME) {
    if (COUNT) ADD(KIND, T, OWNER != nullptr ? OWNER->TEXT : std::string_view());
    NEXT();
    if (!SYMBOL(',')) break;
    NEXT();
  }
  SKIPDECLARATION();
}

void SCANNER::TYPEDECLARATION(bool COUNT) {
  if (T.IS == WORDGENERIC && AHEAD.KIND == TOKENNAME) NEXT();  // "generic TList<T> = class"
  if (T.KIND != TOKENNAME || !(AHEADSYMBOL('=') || AHEADSYMBOL('<'))) {
    SKIPDECLARATION();
    return;
  }
  const TOKEN NAME = T;
  NEXT();
  if (SYMBOL('<')) SKIPGROUP();  // the type's parameters
  if (!SYMBOL('=')) {
    SKIPDECLARATION();
    return;
  }
  NEXT();
  if (T.IS == WORDPACKED || T.IS == WORDBITPACKED) NEXT();
  const SHAPE S = STRUCTURED(&NAME, COUNT);
  if (COUNT && (S == NOTSTRUCTURED || S == REFERENCE)) ADD(DECLARATIONKIND::TYPE, NAME, {});
  SKIPDECLARATION();
}

SHAPE SCANNER::STRUCTURED(const TOKEN* NAME, bool COUNT) {
  // "type helper for Integer" has a body; "type Integer" is a type like any other.
  if (!STRUCTUREWORD(T.IS) && !(T.IS == WORDTYPE && AHEAD.IS == WORDHELPER)) return NOTSTRUCTURED;
  const bool OBJECT = T.IS == WORDCLASS || T.IS == WORDOBJECT;
  const bool RECORD = T.IS == WORDRECORD;
  NEXT();
  if (SYMBOL(';') && !RECORD) return FORWARD;
  if (OBJECT && T.IS == WORDOF) return REFERENCE;
  bool ANCESTORS = false;
  const bool WITHBODY = HERITAGE(ANCESTORS);
  // "class external 'java.lang' name 'Object';" is a forward declaration too; "class(TBase);" is
  // a whole one.
  if (!WITHBODY && !ANCESTORS && !RECORD) return FORWARD;
  if (COUNT)
    ADD(OBJECT ? DECLARATIONKIND::OBJECTTYPE : DECLARATIONKIND::TYPE, *NAME, {});
  if (WITHBODY) BODY(OBJECT && COUNT ? NAME : nullptr);
  return OBJECT ? OBJECTSHAPE : OTHERSHAPE;
}

bool SCANNER::HERITAGE(bool& ANCESTORS) {
  for (;;) {
    const PASCALWORD W = WORDHERE();
    if (SYMBOL('(')) {
      ANCESTORS = true;
      SKIPGROUP();
    } else if (W == WORDSEALED || W == WORDABSTRACT) {
      NEXT();
    } else if (W == WORDHELPER && (AHEADSYMBOL('(') || AHEAD.IS == WORDFOR)) {
      NEXT();
    } else if (W == WORDFOR && AHEAD.KIND == TOKENNAME) {  // the helped type, dotted, specialised
      NEXT();
      if (T.IS == WORDSPECIALIZE && AHEAD.KIND == TOKENNAME) NEXT();
      NEXT();
      while (SYMBOL('.') && AHEAD.KIND == TOKENNAME) NEXT(), NEXT();
      if (SYMBOL('<')) SKIPGROUP();
    } else if (W == WORDEXTERNAL) {
      NEXT();
      if (T.KIND == TOKENVALUE) NEXT();
      if (T.IS == WORDNAME && AHEAD.KIND == TOKENVALUE) NEXT(), NEXT();
    } else {
      return !SYMBOL(';');
    }
  }
}

void SCANNER::REPEATEDHEAD() {
  NEXT();
  NEXT();
  if (T.IS == WORDPACKED || T.IS == WORDBITPACKED) NEXT();
  if (!STRUCTUREWORD(T.IS)) {
    SKIPDECLARATION();
    return;
  }
  NEXT();
  bool ANCESTORS = false;
  HERITAGE(ANCESTORS);
}

void SCANNER::ROUTINE(DECLARATIONKIND KIND, const TOKEN* OWNER) {
  NEXT();
  // "procedure IFoo.Bar = Baz;" maps an interface's method and declares none.
  if (OWNER != nullptr && T.KIND == TOKENNAME && !AHEADSYMBOL('.')) ADD(KIND, T, OWNER->TEXT);
  SKIPDECLARATION();
}

void SCANNER::BODY(const TOKEN* OWNER) {
  MEMBERSECTION AT = AMONGFIELDS;
  while (T.KIND != TOKENEND) {
    const PASCALWORD W = WORDHERE();
    if (W == WORDEND) {
      NEXT();
      return;
    }
    if (!BODYSECTION(W, AT) && !BODYROUTINE(W, OWNER, AT)) BODYMEMBER(OWNER, AT);
  }
}

bool SCANNER::BODYSECTION(PASCALWORD W, MEMBERSECTION& AT) {
  switch (W) {
    case WORDSTRICT: case WORDPRIVATE: case WORDPROTECTED: case WORDPUBLIC: case WORDPUBLISHED:
    case WORDAUTOMATED: case WORDVAR: case WORDTHREADVAR:
      AT = AMONGFIELDS;
      break;
    case WORDTYPE:
      AT = AMONGTYPES;
      break;
    case WORDCONST: case WORDRESOURCESTRING:
      AT = AMONGCONSTS;
      break;
    case WORDCLASS:    // "class var", "class function", "class property" ...
    case WORDGENERIC:  // "generic function", "generic class function"
      if (!CLASSMEMBER()) return false;
      break;
    default:
      return false;
  }
  NEXT();
  return true;
}

bool SCANNER::BODYROUTINE(PASCALWORD W, const TOKEN* OWNER, MEMBERSECTION& AT) {
  switch (W) {
    case WORDPROCEDURE: case WORDFUNCTION:
      ROUTINE(DECLARATIONKIND::METHOD, OWNER);
      break;
    case WORDCONSTRUCTOR:
      ROUTINE(DECLARATIONKIND::CONSTRUCTOR, OWNER);
      break;
    case WORDDESTRUCTOR:
      ROUTINE(DECLARATIONKIND::DESTRUCTOR, OWNER);
      break;
    case WORDOPERATOR: case WORDPROPERTY:
      NEXT();
      SKIPDECLARATION();
      break;
    default:
      return false;
  }
  AT = AMONGFIELDS;
  return true;
}

void SCANNER::BODYMEMBER(const TOKEN* OWNER, MEMBERSECTION AT) {
  if (SYMBOL('[')) {  // an attribute, or an interface's identity
    SKIPGROUP();
  } else if (AT == AMONGFIELDS && T.KIND == TOKENNAME && (AHEADSYMBOL(':') || AHEADSYMBOL(','))) {
    NAMELIST(DECLARATIONKIND::FIELD, OWNER, OWNER != nullptr);
  } else if (AT == AMONGFIELDS && T.KIND == TOKENNAME && AHEADSYMBOL('=')) {
    REPEATEDHEAD();
  } else if (AT == AMONGTYPES && T.KIND == TOKENNAME) {
    TYPEDECLARATION(false);
  } else {
    SKIPDECLARATION();
  }
}

void SCANNER::UNITLEVEL() {
  SECTION AT = NOSECTION;
  while (T.KIND != TOKENEND) {
    const PASCALWORD W = WORDHERE();
    if (BLOCKWORD(W) || (W == WORDEND && AHEADSYMBOL('.'))) return;  // the block, or "end."
    if (W == WORDEND) {  // an "end" that stands alone here
      NEXT();
      continue;
    }
    if (!UNITSECTION(W, AT)) UNITMEMBER(AT);
  }
}

bool SCANNER::UNITSECTION(PASCALWORD W, SECTION& AT) {
  switch (W) {
    case WORDCONST: case WORDRESOURCESTRING:
      AT = CONSTSECTION;
      break;
    case WORDTYPE:
      AT = TYPESECTION;
      break;
    case WORDVAR: case WORDTHREADVAR:
      AT = VARSECTION;
      break;
    case WORDINTERFACE:
      AT = NOSECTION;
      break;
    case WORDGENERIC:  // "generic function Max<T>(...)"
      if (!ROUTINEWORD(AHEAD.IS)) return false;
      [[fallthrough]];
    case WORDPROCEDURE: case WORDFUNCTION: case WORDOPERATOR: case WORDCONSTRUCTOR:
    case WORDDESTRUCTOR: case WORDPROPERTY: case WORDUNIT: case WORDPROGRAM: case WORDLIBRARY:
    case WORDPACKAGE: case WORDUSES: case WORDLABEL: case WORDEXPORTS:
      AT = NOSECTION;
      NEXT();
      SKIPDECLARATION();
      return true;
    default:
      return false;
  }
  NEXT();
  return true;
}

void SCANNER::UNITMEMBER(SECTION AT) {
  if (AT == CONSTSECTION && T.KIND == TOKENNAME && (AHEADSYMBOL('=') || AHEADSYMBOL(':'))) {
    ADD(DECLARATIONKIND::CONSTANT, T, {});
    NEXT();
    SKIPDECLARATION();
  } else if (AT == VARSECTION && T.KIND == TOKENNAME && (AHEADSYMBOL(':') || AHEADSYMBOL(','))) {
    NAMELIST(DECLARATIONKIND::VARIABLE, nullptr, true);
  } else if ((AT == TYPESECTION || (AT == VARSECTION && AHEADSYMBOL('='))) &&
             T.KIND == TOKENNAME) {
    TYPEDECLARATION(true);  // a type among variables is taken as one all the same
  } else if (SYMBOL('[')) {  // an attribute of the declaration that follows
    SKIPGROUP();
  } else {
    SKIPDECLARATION();
  }
}

// ENDOFINTERFACE of the line S, cut to MAXSTRING as the core's lines are, without a copy of it.
bool ENDSINTERFACE(std::string_view S) {
  const std::size_t N = std::min<std::size_t>(S.size(), MAXSTRING);
  constexpr std::size_t WORDLENGTH = 14;
  if (N < WORDLENGTH) return false;
  const char* P = S.data();
  const char* LASTSTART = P + (N - WORDLENGTH);
  for (; P <= LASTSTART; ++P)
    if (IMPLEMENTATIONAT(P, S.data() + N)) return true;
  return false;
}

// The lines the core reads for the interface: at most MAXLINES, up to the first that ends it.
int INTERFACELINES(std::span<const std::string_view> LINES) {
  const int LAST = static_cast<int>(std::min<std::size_t>(LINES.size(), MAXLINES));
  for (int I = 0; I < LAST; ++I)
    if (ENDSINTERFACE(LINES[static_cast<std::size_t>(I)])) return I + 1;
  return LAST;
}

}  // namespace

std::vector<DECLARATION> SCANDECLARATIONS(std::span<const std::string_view> LINES) {
  SCANNER S(LINES, INTERFACELINES(LINES));
  S.UNITLEVEL();
  return std::move(S.OUT);
}

SOURCEKIND KINDOFSOURCE(std::string_view HEAD, bool WHOLE) {
  constexpr std::string_view MARK = "\xEF\xBB\xBF";
  const char* const END = HEAD.data() + HEAD.size();
  if (HEAD.starts_with(MARK)) HEAD.remove_prefix(MARK.size());
  // The word comes after a few lines of comments: the head is parted into lines only as far as
  // that, a few at first and then twice as many each time the lines run out before a token.
  std::vector<std::string_view> LINES;
  std::size_t FROM = 0;  // where the next line starts; past HEAD when every line is parted
  for (std::size_t MOST = 16;; MOST *= 2) {
    while (LINES.size() < MOST && FROM <= HEAD.size()) {
      const std::size_t BREAK = std::min(HEAD.find('\n', FROM), HEAD.size());
      LINES.push_back(HEAD.substr(FROM, BREAK - FROM));
      FROM = BREAK + 1;
    }
    TOKENREADER READER(LINES, static_cast<int>(LINES.size()));
    const TOKEN FIRST = READER.READ();
    if (FIRST.TEXT.empty() && FROM <= HEAD.size()) continue;
    // The head ends within a comment, or may end within the first word.
    const bool CUT = FIRST.TEXT.empty() ||
                     (FIRST.KIND == TOKENNAME && FIRST.TEXT.data() + FIRST.TEXT.size() == END);
    if (CUT && !WHOLE) return SOURCEKIND::UNKNOWN;
    return FIRST.IS == WORDPROGRAM || FIRST.IS == WORDLIBRARY ? SOURCEKIND::PROGRAM
                                                                : SOURCEKIND::UNIT;
  }
}
