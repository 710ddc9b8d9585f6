// The INI reader: a two-level list of sections and keys, built in one pass with a tail at each
// level, and walked by the queries from where the previous query ended.

#include "config/tini.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "runtime/platform.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "runtime/textfile.h"

namespace {

constexpr int MAXINITEXT = 100;  // section names and values keep at most this many characters

PINITEXT NEWTEXT(const STRING& S) {
  if (S.LEN == 0) return nullptr;
  PINITEXT P = new std::uint8_t[S.LEN + 1];
  P[0] = S.LEN;
  std::memcpy(P + 1, S.CH, S.LEN);
  return P;
}

PINITEXT NEWTEXT(std::string_view S) { return NEWTEXT(STR(S)); }

STRING TEXTOF(const PINITEXT P) {
  if (P == nullptr) return STR("");
  return STR(std::string_view(reinterpret_cast<const char*>(P + 1), P[0]));
}

void DISPOSETEXT(PINITEXT& P) {
  delete[] P;
  P = nullptr;
}

// The name of a header line: what stands between its first "[" and the first "]" after it.
STRING HEADERNAME(const STRING& LINE) {
  const STRING AFTER = COPY(LINE, POS('[', LINE) + 1, MAXSTRING);
  const int CLOSE = POS(']', AFTER);
  return COPY(AFTER, 1, CLOSE == 0 ? 0 : std::min(CLOSE - 1, MAXINITEXT));
}

bool HASBRACKETS(const STRING& S) { return POS('[', S) > 0 && POS(']', S) > 0; }

// Counts one more entry into a count that stops at 255.
void COUNTUP(std::uint8_t& X) {
  if (X < 255) ++X;
}

// Links a new empty node in at TAIL, the null link that ends a list, and moves TAIL on to the new
// node's link.
template <typename NODE>
NODE* ADDNODE(NODE**& TAIL) {
  NODE* N = new NODE{};
  *TAIL = N;
  TAIL = &N->NEXT;
  return N;
}

// Appends a new node to the list at HEAD, walking the list to find its end.
template <typename NODE>
NODE* APPENDNODE(NODE*& HEAD) {
  NODE** TAIL = &HEAD;
  while (*TAIL != nullptr) TAIL = &(*TAIL)->NEXT;
  return ADDNODE(TAIL);
}

template <typename NODE>
std::uint8_t COUNTOF(const NODE* HEAD) {
  int N = 0;
  for (const NODE* P = HEAD; P != nullptr && N < 255; P = P->NEXT) ++N;
  return static_cast<std::uint8_t>(N);
}

// Node N of the list at HEAD, null when the list is shorter. AT and NODEAT are a position in that
// list and its node (AT 0 for none): the walk starts there unless N lies before it, and ends with
// them at node N, or at the last node when the list is shorter.
template <typename NODE>
NODE* SEEK(NODE* HEAD, int N, std::uint8_t& AT, NODE*& NODEAT) {
  if (N < 1 || HEAD == nullptr) return nullptr;
  if (AT == 0 || AT > N) {
    AT = 1;
    NODEAT = HEAD;
  }
  for (; AT < N && NODEAT->NEXT != nullptr; ++AT) NODEAT = NODEAT->NEXT;
  return AT == N ? NODEAT : nullptr;
}

// Section P, through the cursor; the key half of the cursor is dropped when the section changes.
PDEF_PARAGRAPH SEEKPARAGRAPH(INIFILE& INI, int P) {
  INICURSOR& C = INI.CURSOR;
  const std::uint8_t WAS = C.P;
  const PDEF_PARAGRAPH S = SEEK(INI.PARAGRAPH, P, C.P, C.SECTION);
  if (C.P != WAS) {
    C.N = 0;
    C.COUNTED = false;
  }
  return S;
}

// Key N of section P, through the cursor.
PDEF_PARAMS SEEKPARAMETER(INIFILE& INI, int P, int N) {
  const PDEF_PARAGRAPH S = SEEKPARAGRAPH(INI, P);
  return S == nullptr ? nullptr : SEEK(S->PARAMS, N, INI.CURSOR.N, INI.CURSOR.KEY);
}

// Key N of section P, appended when N lies behind the last key; null without such a section.
PDEF_PARAMS KEYTOSET(INIFILE& INI, int P, int N) {
  const PDEF_PARAGRAPH S = SEEKPARAGRAPH(INI, P);
  if (S == nullptr) return nullptr;
  if (const PDEF_PARAMS K = SEEKPARAMETER(INI, P, N)) return K;
  INI.CURSOR.COUNTED = false;
  return APPENDNODE(S->PARAMS);
}

void REPLACETEXT(PDEF_PARAMS K, PINITEXT DEF_PARAMS::*FIELD, const STRING& TEXT) {
  if (K == nullptr) return;
  DISPOSETEXT(K->*FIELD);
  K->*FIELD = NEWTEXT(TEXT);
}

// The lists of a reader built line by line, in file order, with a tail at each level.
struct LISTBUILDER {
  INIFILE& INI;
  PDEF_PARAGRAPH CURRENT;       // the section that keys go to; none before the first header
  PDEF_PARAGRAPH* LASTSECTION;  // the null link that ends the sections
  PDEF_PARAMS* LASTKEY;         // the null link that ends CURRENT's keys

  void ADD(const STRING& LINE) {
    STRING TEST = LINE;
    if (CURRENT != nullptr) {
      const int EQ = POS('=', LINE);
      if (EQ > 0) {
        const PDEF_PARAMS KEY = ADDNODE(LASTKEY);
        TEST = COPY(LINE, 1, EQ - 1);
        KEY->NAME = NEWTEXT(TEST);
        KEY->VALUE = NEWTEXT(COPY(LINE, EQ + 1, MAXINITEXT));
      }
    }
    // A header opens a section; within a section a key whose text holds both brackets, or a line
    // without "=" holding both, ends it and opens the next.
    if (HASBRACKETS(TEST)) {
      CURRENT = ADDNODE(LASTSECTION);
      COUNTUP(INI.PARAGRAPHX);
      CURRENT->NAME = NEWTEXT(HEADERNAME(LINE));
      LASTKEY = &CURRENT->PARAMS;
    }
  }
};

}  // namespace

FAILURE INIFILE::INIT(FILEPLATFORM& P, const std::string& FILENAME) {
  *this = INIFILE{};
  TEXTFILE F;
  FNAME = NEWTEXT(FILENAME);
  // What the reader holds goes back before a failure is given back.
  const auto FAIL = [&](std::string_view OPERATION, int ERR) {
    DONE();
    return FILEFAILURE(OPERATION, FILENAME, ERR);
  };
  if (int ERR = OPENREAD(P, FILENAME, F)) {
    if (ERR != ENOENT) return FAIL("open", ERR);
    // A missing file is created empty and read as empty. It is created as a new file: a link
    // of that name that points nowhere is not followed.
    int H = -1;
    if (int CERR = P.CREATENEW(FILENAME, H)) return FAIL("create", CERR);
    if (int CERR = P.CLOSE(H)) return FAIL("create", CERR);
    return FAILURE{};
  }
  LISTBUILDER B{*this, nullptr, &PARAGRAPH, nullptr};
  int ERR = 0;
  while (!ENDOFFILE(F, ERR)) {
    STRING LINE;
    int LEN = 0;
    if ((ERR = READLN(F, LINE.CH, LEN)) != 0) break;
    LINE.LEN = static_cast<std::uint8_t>(LEN);
    B.ADD(LINE);
  }
  if (ERR != 0) return FAIL("read", ERR);
  if (int CERR = CLOSEFILE(F)) return FAIL("read", CERR);
  return FAILURE{};
}

void INIFILE::INITBYTES(std::string_view BYTES) {
  *this = INIFILE{};
  LISTBUILDER B{*this, nullptr, &PARAGRAPH, nullptr};
  for (const char *P = BYTES.data(), *const STOP = P + BYTES.size(); P != STOP;) {
    const char* END = FIRSTLINEEND(P, STOP);
    B.ADD(STR(std::string_view(P, static_cast<std::size_t>(END - P))));  // cut to 255
    // The line end: LF, CR LF or a lone CR.
    P = END == STOP ? STOP : END + (END[0] == '\r' && END + 1 != STOP && END[1] == '\n' ? 2 : 1);
  }
}

void INIFILE::DONE() {
  DISPOSETEXT(FNAME);
  while (PARAGRAPH != nullptr) {
    PDEF_PARAGRAPH P = PARAGRAPH;
    while (P->PARAMS != nullptr) {
      PDEF_PARAMS K = P->PARAMS;
      DISPOSETEXT(K->NAME);
      DISPOSETEXT(K->VALUE);
      P->PARAMS = K->NEXT;
      delete K;
    }
    DISPOSETEXT(P->NAME);
    PARAGRAPH = P->NEXT;
    delete P;
  }
  *this = INIFILE{};
}

FAILURE INIFILE::SAVEDONE(STAGER& STAGE) {
  const std::string NAME(VIEW(TEXTOF(FNAME)));
  std::string TEXT;
  for (PDEF_PARAGRAPH P = PARAGRAPH; P != nullptr; P = P->NEXT) {
    TEXT += VIEW("[" + TEXTOF(P->NAME) + "]");
    TEXT += "\r\n";
    for (PDEF_PARAMS K = P->PARAMS; K != nullptr; K = K->NEXT) {
      STRING LINE = TEXTOF(K->NAME);
      APPEND(LINE, "=");
      APPEND(LINE, TEXTOF(K->VALUE));
      TEXT += VIEW(LINE);
      TEXT += "\r\n";
    }
  }
  // The file is replaced whole, like a page.
  std::string_view OPERATION;
  FAILURE WHY;
  std::string FAILED;
  if (int ERR = STAGE.STAGEFILE(NAME, TEXT, OPERATION))
    WHY = FILEFAILURE(OPERATION, NAME, ERR);
  else if ((ERR = STAGE.PUTSTAGEDINPLACE(FAILED)) != 0)
    WHY = FILEFAILURE("create", NAME, ERR);
  DONE();
  return WHY;
}

std::uint8_t INIFILE::GETPARAGRAPHX() const { return PARAGRAPHX; }

STRING INIFILE::GETPARAGRAPH(std::uint8_t N) {
  const PDEF_PARAGRAPH S = SEEKPARAGRAPH(*this, N);
  return S == nullptr ? STR("") : TEXTOF(S->NAME);
}

std::uint8_t INIFILE::GETPARAMETERX(std::uint8_t P) {
  const PDEF_PARAGRAPH S = SEEKPARAGRAPH(*this, P);
  if (S == nullptr) return 0;
  // Counted once while the queries stay in this section.
  if (!CURSOR.COUNTED) {
    CURSOR.KEYSX = COUNTOF(S->PARAMS);
    CURSOR.COUNTED = true;
  }
  return CURSOR.KEYSX;
}

STRING INIFILE::GETPARAMETER(std::uint8_t P, std::uint8_t N) {
  const PDEF_PARAMS K = SEEKPARAMETER(*this, P, N);
  return K == nullptr ? STR("") : TEXTOF(K->NAME);
}

STRING INIFILE::GETVALUE(std::uint8_t P, std::uint8_t N) {
  const PDEF_PARAMS K = SEEKPARAMETER(*this, P, N);
  return K == nullptr ? STR("") : TEXTOF(K->VALUE);
}

void INIFILE::SETPARAGRAPH(std::uint8_t N, const STRING& TEXT) {
  PDEF_PARAGRAPH S = SEEKPARAGRAPH(*this, N);
  if (S == nullptr) {
    COUNTUP(PARAGRAPHX);
    S = APPENDNODE(PARAGRAPH);
  }
  DISPOSETEXT(S->NAME);
  S->NAME = NEWTEXT(TEXT);
}

void INIFILE::SETPARAMETER(std::uint8_t P, std::uint8_t N, const STRING& TEXT) {
  REPLACETEXT(KEYTOSET(*this, P, N), &DEF_PARAMS::NAME, TEXT);
}

void INIFILE::SETVALUE(std::uint8_t P, std::uint8_t N, const STRING& TEXT) {
  REPLACETEXT(KEYTOSET(*this, P, N), &DEF_PARAMS::VALUE, TEXT);
}
