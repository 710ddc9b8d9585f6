// The tokens of a unit and the files it includes, as one stream, with the comments they hold:
// the reader's view of its sources (a header of the reader's own, not for other folders).
#ifndef KAVRIN2A_PASCAL_STREAM_H_
#define KAVRIN2A_PASCAL_STREAM_H_

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/lexer.h"
#include "pascal/reader.h"

// A token of code: a name, a reserved word, a number, a string or another character; or the end.
struct TOKEN {
  LEXCLASS CLASS;
  PASCALWORD WORD;
  bool HINT;
  bool END;    // past the last token read
  char SYMBOL;  // the character of an OTHER, else 0
  bool AFTERSEMI;  // whether a ";" stands before it on its line
  int FILE;
  int LINE;
  std::size_t FROM;
  std::size_t TO;
  int CBEFORE;  // the comments read before it
  int HEADC;    // CBEFORE of the first token of code on its line
};

// A comment or a directive; a run of "//" comments alone on consecutive lines is one.
struct COMMENT {
  int FILE;
  int LINE;
  int ENDLINE;
  std::size_t FROM;
  std::size_t TO;
  bool DIRECTIVE;
  bool SLASHES;
  bool ALONEBEFORE;  // nothing before it on its first line
  bool ALONEAFTER;   // nothing after it on its last line
};

class TOKENSTREAM {
 public:
  TOKENSTREAM(std::string_view BYTES, std::string_view PATH, PASCALUNIT& U,
              PASCALINCLUDES& INCLUDES);

  // The token K places ahead of the current one (K = 0); the end token from the end on.
  const TOKEN& PEEK(int K);
  // Passes the current token.
  void POP();

  // The text of file FILE, whose bytes stay in place while the stream lives.
  std::string_view TEXTOF(int FILE) const { return FILES[static_cast<std::size_t>(FILE)].TEXT; }
  // Hands the files read over to the unit; the stream reads no more after it.
  void HANDOVER();

  std::vector<COMMENT> COMMENTS;

 private:
  struct OPENFILE {
    int FILE;
    PASCALLEXER LEXER;
    bool ANY = false;   // whether a lexeme of it was read
    int LASTLINE = 0;   // the last line of the lexeme read last
    int LASTCOMMENT = -1;  // the comment read last, while it is the lexeme read last
    int CODELINE = 0;   // the line of the token of code read last
    int HEADC = 0;
    bool SEMI = false;  // whether a ";" was read on CODELINE
  };

  // The next token of code, comments recorded and include files entered on the way.
  TOKEN LEX();
  // Records comment L of the innermost file; follows it when it includes a file.
  void TAKECOMMENT(const LEXEME& L);
  void INCLUDE(const std::string& NAME, int LINE);
  void NOTE(std::string TEXT, int LINE);
  TOKEN ENDTOKEN();

  PASCALUNIT& U;
  PASCALINCLUDES& INCLUDES;
  std::deque<PASCALFILE> FILES;  // a deque, so that the lexers' views stay valid as it grows
  std::vector<OPENFILE> OPEN;
  std::vector<TOKEN> AHEAD;
  std::size_t HEAD = 0;
  bool OVER = false;
};

#endif  // KAVRIN2A_PASCAL_STREAM_H_
