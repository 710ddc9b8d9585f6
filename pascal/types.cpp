// The parser's declarations of types: type declarations, structured heads, bodies and their
// members, variant parts.

#include "pascal/parser.h"

namespace {
// Bodies and variant parts nested deeper than this are passed over without their members.
constexpr int MAXNEST = 32;
}  // namespace

// Adds a declaration for each name, then passes the shared rest once, so that the names end up
// with the same text: "A, B: Byte;" adds A and B, and FINISH covers both from "A" on. Where no
// name stands at START, FINISH gets -1 for both ends.
void PARSER::NAMELIST(PASCALKIND KIND, const SCOPE& S, bool STOPATPAREN) {
  const TOKEN START = T;
  int FIRST = -1, LAST = -1;
  while (NAMED(T)) {
    const int I = ADD(KIND, T, S);
    if (FIRST < 0) FIRST = I;
    LAST = I;
    NEXT();
    if (!SYMBOL(',')) break;
    NEXT();
  }
  SKIPDECLARATION(STOPATPAREN);
  if (KIND == PASCALKIND::VARIABLE) DIRECTIVES(false);  // "cvar; external;"
  FINISH(FIRST, LAST, START, PREV);
}

void PARSER::CONSTDECLARATION(const SCOPE& S) {
  const TOKEN START = T;
  const int I = ADD(PASCALKIND::CONSTANT, T, S);
  NEXT();
  SKIPDECLARATION();
  FINISH(I, I, START, PREV);
}

void PARSER::TYPEDECLARATION(const SCOPE& S) {
  const TOKEN START = T;
  if (T.WORD == WORDGENERIC && NAMED(AHEAD)) NEXT();  // "generic TList<T> = class"
  if (!NAMED(T) || !(AHEADSYMBOL('=') || AHEADSYMBOL('<'))) {
    SKIPDECLARATION();
    return;
  }
  // Kept because the declaration is added only after T has moved on to the right side of the "=".
  const TOKEN NAME = T;
  NEXT();
  if (SYMBOL('<')) SKIPGROUP();  // the type's parameters
  if (!SYMBOL('=')) {
    SKIPDECLARATION();
    return;
  }
  NEXT();
  if (T.WORD == WORDPACKED || T.WORD == WORDBITPACKED) NEXT();
  // Asked now, since SKIPDECLARATION below moves T past the word that tells it.
  const bool ROUTINETYPE =
      T.WORD == WORDPROCEDURE || T.WORD == WORDFUNCTION || T.WORD == WORDREFERENCE;
  int INDEX = -1;
  TOKEN HEADEND = T;
  bool WITHBODY = false;
  const SHAPE SH = STRUCTURED(&NAME, S, INDEX, HEADEND, WITHBODY);
  // For the other shapes STRUCTURED has done the adding itself, ahead of the members; a FORWARD
  // adds nothing and leaves INDEX at -1, so "TA = class;" gives no declaration.
  if (SH == NOTSTRUCTURED || SH == REFERENCE) INDEX = ADD(PASCALKIND::TYPE, NAME, S);
  SKIPDECLARATION();
  if (ROUTINETYPE) DIRECTIVES(S.INBODY);  // "TProc = procedure; cdecl;"
  // The text of a type with a body stops at its head, as the members have texts of their own; any
  // other type's runs to the end of its declaration.
  FINISH(INDEX, INDEX, START, WITHBODY ? HEADEND : PREV);
}

// T stands on the first word of the type. A null NAME means a type without a name: nothing is
// added for it, and unless the caller's INDEX is already 0 or more, its members get the owner -1.
PARSER::SHAPE PARSER::STRUCTURED(const TOKEN* NAME, const SCOPE& S, int& INDEX, TOKEN& HEADEND,
                                 bool& WITHBODY) {
  // "type helper for Integer" has a body; "type Integer" is a type like any other.
  if (!STRUCTUREWORD(T.WORD) && !(T.WORD == WORDTYPE && AHEAD.WORD == WORDHELPER))
    return NOTSTRUCTURED;
  const bool OBJECT = T.WORD == WORDCLASS || T.WORD == WORDOBJECT;
  const bool RECORD = T.WORD == WORDRECORD;
  NEXT();
  if (SYMBOL(';') && !RECORD) return FORWARD;
  if (OBJECT && T.WORD == WORDOF) return REFERENCE;
  bool ANCESTORS = false;
  WITHBODY = HERITAGE(ANCESTORS);
  // "class external 'java.lang' name 'Object';" is a forward declaration too; "class(TBase);" is
  // a whole one.
  if (!WITHBODY && !ANCESTORS && !RECORD) return FORWARD;
  // Added before BODY runs, so that the type is there as the owner when its members are added.
  if (NAME != nullptr)
    INDEX = ADD(OBJECT ? PASCALKIND::OBJECTTYPE : PASCALKIND::TYPE, *NAME, S);
  // PREV is still the last token of the head here; BODY moves it on.
  HEADEND = PREV;
  if (WITHBODY) BODY(INDEX >= 0 ? OWNERINDEX(S.OWNER, *NAME) : -1);
  return OBJECT ? OBJECTSHAPE : OTHERSHAPE;
}

// Passes whatever may stand between the structure's word and its members, in any order, and stops
// at the first token that is none of it. A ";" there means no body: "class(TBase);" gives false
// with ANCESTORS set, "class(TBase) X: Byte; end" stops at X and gives true.
bool PARSER::HERITAGE(bool& ANCESTORS) {
  for (;;) {
    const PASCALWORD W = WORDHERE();
    if (SYMBOL('(')) {
      ANCESTORS = true;
      SKIPGROUP();
    } else if (W == WORDSEALED || W == WORDABSTRACT) {
      NEXT();
    } else if (W == WORDHELPER && (AHEADSYMBOL('(') || AHEAD.WORD == WORDFOR)) {
      // Only before "(" or "for" is it part of the head; in "Helper: Byte" it is the first field,
      // and the head is over.
      NEXT();
    } else if (W == WORDFOR && NAMED(AHEAD)) {  // the helped type, dotted, specialised
      NEXT();
      if (T.WORD == WORDSPECIALIZE && NAMED(AHEAD)) NEXT();
      NEXT();
      while (SYMBOL('.') && NAMED(AHEAD)) NEXT(), NEXT();
      if (SYMBOL('<')) SKIPGROUP();
    } else if (W == WORDEXTERNAL) {
      NEXT();
      if (T.CLASS == LEXCLASS::STRING && !T.END) NEXT();
      if (T.WORD == WORDNAME && AHEAD.CLASS == LEXCLASS::STRING) NEXT(), NEXT();
    } else {
      return !SYMBOL(';');
    }
  }
}

// The head is already passed, so one "end" is owed from the start. In "A: record B: Byte; end;
// end" DEPTH goes 1, 2, 1, 0, and the return leaves T after the last "end".
void PARSER::FLATBODY() {
  int DEPTH = 1;
  while (!T.END) {
    if (T.WORD == WORDEND) {
      NEXT();
      if (--DEPTH == 0) return;
      continue;
    }
    if (STRUCTUREWORD(T.WORD) && !(T.WORD == WORDCLASS && CLASSMEMBER()) &&
        !AHEADSYMBOL(';') && AHEAD.WORD != WORDOF && PREV.WORD != WORDOF)
      ++DEPTH;
    NEXT();
  }
}

void PARSER::BODY(int OWNER) {
  // Tested before NEST grows, so that this early return needs no matching decrement.
  if (NEST >= MAXNEST) {
    FLATBODY();
    return;
  }
  ++NEST;
  // Members ahead of the first visibility word count as public.
  SCOPE S{OWNER, PASCALVISIBILITY::PUBLIC, true};
  MEMBERSECTION AT = AMONGFIELDS;
  bool PENDING = false;  // whether START is a "class" or "generic" before the member
  TOKEN START = T;
  while (!T.END) {
    // A "class" or "generic" before a member keeps its place in START, so that the member's text
    // begins with it.
    if (!PENDING) START = T;
    const PASCALWORD W = WORDHERE();
    if (W == WORDEND) {
      NEXT();
      break;
    }
    if ((W == WORDCLASS || W == WORDGENERIC) && CLASSMEMBER()) {
      PENDING = true;
      NEXT();
      continue;
    }
    PENDING = false;
    if (BODYSECTION(W, S, AT)) continue;
    if (BODYROUTINE(W, S, START)) {
      // A routine ends a "const" or "type" section: a "Name: Type" after it is a field again.
      AT = AMONGFIELDS;
    } else if (W == WORDCASE) {
      // Leaves the "end" unread, since the variant part and its record share a single one; the
      // next round closes the body with it.
      VARIANTPART(S);
    } else {
      BODYMEMBER(S, AT);
    }
  }
  --NEST;
}

bool PARSER::BODYSECTION(PASCALWORD W, SCOPE& S, MEMBERSECTION& AT) {
  using V = PASCALVISIBILITY;
  switch (W) {
    case WORDSTRICT:
      NEXT();
      if (T.WORD == WORDPRIVATE || T.WORD == WORDPROTECTED) {
        S.VISIBILITY = T.WORD == WORDPRIVATE ? V::STRICTPRIVATE : V::STRICTPROTECTED;
        NEXT();
      }
      AT = AMONGFIELDS;
      return true;
    case WORDPRIVATE: S.VISIBILITY = V::PRIVATE; break;
    case WORDPROTECTED: S.VISIBILITY = V::PROTECTED; break;
    case WORDPUBLIC: S.VISIBILITY = V::PUBLIC; break;
    case WORDPUBLISHED: S.VISIBILITY = V::PUBLISHED; break;
    case WORDAUTOMATED: S.VISIBILITY = V::AUTOMATED; break;
    case WORDVAR: case WORDTHREADVAR: break;
    // The visibility stays as it was: after "private type" the nested types are private too.
    case WORDTYPE: AT = AMONGTYPES; NEXT(); return true;
    case WORDCONST: case WORDRESOURCESTRING: AT = AMONGCONSTS; NEXT(); return true;
    default: return false;
  }
  AT = AMONGFIELDS;
  NEXT();
  return true;
}

bool PARSER::BODYROUTINE(PASCALWORD W, const SCOPE& S, const TOKEN& START) {
  switch (W) {
    case WORDPROCEDURE: case WORDFUNCTION: ROUTINE(PASCALKIND::METHOD, S, START); return true;
    case WORDCONSTRUCTOR: ROUTINE(PASCALKIND::CONSTRUCTOR, S, START); return true;
    case WORDDESTRUCTOR: ROUTINE(PASCALKIND::DESTRUCTOR, S, START); return true;
    case WORDOPERATOR: ROUTINE(PASCALKIND::OPERATOR, S, START); return true;
    case WORDPROPERTY: PROPERTY(S, START); return true;
    default: return false;
  }
}

void PARSER::BODYMEMBER(SCOPE& S, MEMBERSECTION AT) {
  if (SYMBOL('[')) {  // an attribute, or an interface's identity
    SKIPGROUP();
  } else if (AT == AMONGFIELDS && NAMED(T) && (AHEADSYMBOL(':') || AHEADSYMBOL(','))) {
    NAMELIST(PASCALKIND::FIELD, S);
  } else if (AT == AMONGFIELDS && NAMED(T) && AHEADSYMBOL('=')) {
    REPEATEDHEAD();
  } else if (AT == AMONGTYPES && NAMED(T)) {
    TYPEDECLARATION(S);
  } else if (AT == AMONGCONSTS && NAMED(T) && (AHEADSYMBOL('=') || AHEADSYMBOL(':'))) {
    CONSTDECLARATION(S);
  } else {
    SKIPDECLARATION();
  }
}

// Passes a second head met among the fields, such as the one in "TA = class(TB) TA = class(TC) X:
// Byte; end". Nothing is added and no body is opened, so X belongs to the first TA and the one
// "end" closes it.
void PARSER::REPEATEDHEAD() {
  NEXT();
  NEXT();
  if (T.WORD == WORDPACKED || T.WORD == WORDBITPACKED) NEXT();
  if (!STRUCTUREWORD(T.WORD)) {
    SKIPDECLARATION();
    return;
  }
  NEXT();
  bool ANCESTORS = false;
  HERITAGE(ANCESTORS);
}

void PARSER::VARIANTPART(const SCOPE& S) {
  NEXT();  // "case", then the tag and its type, to "of"; a named tag is a field
  const TOKEN START = T;
  // "case Kind: Byte of" adds the field Kind; "case Byte of" has no tag to add, and TAG is -1.
  const int TAG = NAMED(T) && AHEADSYMBOL(':') ? ADD(PASCALKIND::FIELD, T, S) : -1;
  while (!T.END && T.WORD != WORDOF && T.WORD != WORDEND && !SYMBOL(';')) NEXT();
  // Must come before "of" is passed, or the tag's text would take it in.
  FINISH(TAG, TAG, START, PREV);
  if (T.WORD == WORDOF) NEXT();
  // An "end" or ")" is left to the caller, whose record or group it closes.
  while (!T.END && T.WORD != WORDEND && !SYMBOL(')')) {
    while (!T.END && !SYMBOL(':') && T.WORD != WORDEND && !SYMBOL(')')) {  // the labels
      // A label in parentheses is passed whole, or its ")" would be taken for the end of the
      // enclosing group.
      if (SYMBOL('('))
        SKIPGROUP();
      else
        NEXT();
    }
    if (!SYMBOL(':')) break;
    NEXT();
    if (!SYMBOL('(')) continue;
    NEXT();
    VARIANTFIELDS(S);
    if (SYMBOL(')')) NEXT();
    if (SYMBOL(';')) NEXT();
  }
}

void PARSER::VARIANTFIELDS(const SCOPE& S) {
  if (NEST >= MAXNEST) {
    // Too deep: goes to the ")" that closes this group and leaves it unread, as the loop below
    // does, because VARIANTPART passes it.
    for (int DEPTH = 0; !T.END && !(DEPTH == 0 && SYMBOL(')')); NEXT())
      DEPTH += SYMBOL('(') - SYMBOL(')');
    return;
  }
  ++NEST;
  // The last field may lack its ";", as in "(A: Byte)", which is why the calls below are told to
  // stop at ")".
  while (!T.END && !SYMBOL(')') && T.WORD != WORDEND) {
    if (T.WORD == WORDCASE)
      VARIANTPART(S);
    else if (NAMED(T) && (AHEADSYMBOL(':') || AHEADSYMBOL(',')))
      NAMELIST(PASCALKIND::FIELD, S, true);
    else if (SYMBOL(';'))
      NEXT();
    else
      SKIPDECLARATION(true);
  }
  --NEST;
}
