// The parser of the reader: sections, type bodies and member lists, read just far enough to
// name each declaration, to place it and to find its comment (a header of the reader's own).
#ifndef KAVRIN2A_PASCAL_PARSER_H_
#define KAVRIN2A_PASCAL_PARSER_H_

#include <string>
#include <string_view>
#include <vector>

#include "pascal/reader.h"
#include "pascal/stream.h"

// It reads one token ahead (T, AHEAD) and peeks further only a bounded number of tokens; every
// step takes at least one token, so the parse ends, in time linear in the tokens.
class PARSER {
 public:
  PARSER(std::string_view BYTES, std::string_view PATH, PASCALUNIT& U, PASCALINCLUDES& INCLUDES);

  // The unit level: heading, uses clauses, sections and routines, to the end of what is read.
  void UNITLEVEL();
  // Hands the files read over to the unit.
  void HANDOVER() { IN.HANDOVER(); }

 private:
  // Where a member of a body stands: among fields, or in a type or const section in the body.
  enum MEMBERSECTION : std::uint8_t { AMONGFIELDS, AMONGTYPES, AMONGCONSTS };
  // How a type began: not structured, a forward declaration, a class reference, a type with a
  // body (or an ancestor list) of an object type or of another kind.
  enum SHAPE : std::uint8_t { NOTSTRUCTURED, FORWARD, REFERENCE, OBJECTSHAPE, OTHERSHAPE };
  // What a declaration belongs to: the index of its owner in OWNERS (0 for the unit), or -1 in
  // a body whose members are not declarations (an anonymous record); the section it is in.
  struct SCOPE {
    int OWNER;
    PASCALVISIBILITY VISIBILITY;
    bool INBODY;
  };

  void NEXT();
  bool SYMBOL(char C) const { return !T.END && T.SYMBOL == C; }
  bool AHEADSYMBOL(char C) const { return !AHEAD.END && AHEAD.SYMBOL == C; }
  static bool NAMED(const TOKEN& K) {
    return !K.END && (K.CLASS == LEXCLASS::NAME || K.CLASS == LEXCLASS::RESERVED);
  }
  // The word of T, or WORDNONE where a word that is not reserved stands as a declared name.
  PASCALWORD WORDHERE();
  bool OPERATORHEADING();
  bool CLASSMEMBER() const;

  // Adds a declaration named by token NAME (or by TEXT when it is not empty); its index.
  int ADD(PASCALKIND KIND, const TOKEN& NAME, const SCOPE& S, std::string_view TEXT = {});
  // Sets the text of the declarations FIRST to LAST from START through TEXTEND, and their
  // comment: above START, else after the last token taken.
  void FINISH(int FIRST, int LAST, const TOKEN& START, const TOKEN& TEXTEND);
  PASCALRANGE ABOVE(const TOKEN& START) const;
  PASCALRANGE AFTER(const TOKEN& LASTEND, const TOKEN& NX) const;
  int OWNERINDEX(int PARENT, const TOKEN& NAME);

  void SKIPDECLARATION(bool STOPATPAREN = false);
  void SKIPGROUP();
  void DIRECTIVES(bool INBODY);
  void NAMELIST(PASCALKIND KIND, const SCOPE& S, bool STOPATPAREN = false);
  void CONSTDECLARATION(const SCOPE& S);
  void TYPEDECLARATION(const SCOPE& S);
  // A structured type's head at T and its body through its "end", if it has one (WITHBODY);
  // declared as NAME (none for an anonymous one) at INDEX, its head through HEADEND.
  SHAPE STRUCTURED(const TOKEN* NAME, const SCOPE& S, int& INDEX, TOKEN& HEADEND,
                   bool& WITHBODY);
  bool HERITAGE(bool& ANCESTORS);
  void BODY(int OWNER);
  bool BODYSECTION(PASCALWORD W, SCOPE& S, MEMBERSECTION& AT);
  bool BODYROUTINE(PASCALWORD W, const SCOPE& S, const TOKEN& START);
  void BODYMEMBER(SCOPE& S, MEMBERSECTION AT);
  void FLATBODY();
  void VARIANTPART(const SCOPE& S);
  void VARIANTFIELDS(const SCOPE& S);
  void REPEATEDHEAD();
  // A routine or a property at T, of the unit or of a body alike (routines.cpp), its text from
  // START (a "class" or "generic" before it) through its directives.
  void ROUTINE(PASCALKIND KIND, const SCOPE& S, const TOKEN& START);
  std::string OPERATORNAME();
  void PROPERTY(const SCOPE& S, const TOKEN& START);
  void UNITHEAD();
  void USESCLAUSE();
  bool UNITSECTION(PASCALWORD W, int& AT, TOKEN& START, bool& PENDING);

  PASCALUNIT& U;
  TOKENSTREAM IN;
  TOKEN T;
  TOKEN AHEAD;
  TOKEN PREV;  // the token taken last
  std::vector<std::size_t> LASTTO;  // by file: the end of the token taken last from it
  int NEST = 0;  // bodies open inside one another
};

#endif  // KAVRIN2A_PASCAL_PARSER_H_
