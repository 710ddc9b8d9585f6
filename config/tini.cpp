// The INI reader: a two-level list of sections and keys, built once and walked on every query.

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

template <typename NODE>
NODE* NTH(NODE* HEAD, int N) {
  if (N < 1) return nullptr;
  for (NODE* P = HEAD; P != nullptr; P = P->NEXT)
    if (--N == 0) return P;
  return nullptr;
}

template <typename NODE>
std::uint8_t COUNTOF(const NODE* HEAD) {
  int N = 0;
  for (const NODE* P = HEAD; P != nullptr && N < 255; P = P->NEXT) ++N;
  return static_cast<std::uint8_t>(N);
}

// Appends a new node to a list whose last node is LAST (null for an empty list at HEAD).
template <typename NODE>
NODE* APPENDNODE(NODE*& HEAD) {
  NODE* N = new NODE{};
  NODE** AT = &HEAD;
  while (*AT != nullptr) AT = &(*AT)->NEXT;
  *AT = N;
  return N;
}

// Key N of section P, appended when N lies behind the last key; null without such a section.
PDEF_PARAMS KEYTOSET(PDEF_PARAGRAPH HEAD, int P, int N) {
  const PDEF_PARAGRAPH S = NTH(HEAD, P);
  if (S == nullptr) return nullptr;
  const PDEF_PARAMS K = NTH(S->PARAMS, N);
  return K != nullptr ? K : APPENDNODE(S->PARAMS);
}

void REPLACETEXT(PDEF_PARAMS K, PINITEXT DEF_PARAMS::*FIELD, const STRING& TEXT) {
  if (K == nullptr) return;
  DISPOSETEXT(K->*FIELD);
  K->*FIELD = NEWTEXT(TEXT);
}

}  // namespace

bool INIFILE::INIT(const std::string& FILENAME) {
  PARAGRAPH = nullptr;
  FNAME = NEWTEXT(FILENAME);
  TEXTFILE F;
  // A failure ends the run; what the reader holds goes back first.
  const auto FAIL = [&](std::string_view OPERATION, int ERR) {
    DONE();
    IOFAILURE(OPERATION, FILENAME, ERR);
  };
  if (int ERR = OPENREAD(FILENAME, F)) {
    if (ERR != ENOENT) FAIL("open", ERR);
    // A missing file is created empty and read as empty. It is created as a new file: a link
    // of that name that points nowhere is not followed.
    int H = -1;
    if (int CERR = THEPLATFORM().CREATENEW(FILENAME, H)) FAIL("create", CERR);
    if (int CERR = THEPLATFORM().CLOSE(H)) FAIL("create", CERR);
    return true;
  }
  PDEF_PARAGRAPH CURRENT = nullptr;
  PDEF_PARAMS* LASTKEY = nullptr;
  int ERR = 0;
  while (!ENDOFFILE(F, ERR)) {
    STRING LINE;
    if ((ERR = READLN(F, LINE)) != 0) break;
    STRING TEST = LINE;
    if (CURRENT != nullptr) {
      const int EQ = POS('=', LINE);
      if (EQ > 0) {
        PDEF_PARAMS KEY = new DEF_PARAMS{};
        TEST = COPY(LINE, 1, EQ - 1);
        KEY->NAME = NEWTEXT(TEST);
        KEY->VALUE = NEWTEXT(COPY(LINE, EQ + 1, MAXINITEXT));
        *LASTKEY = KEY;
        LASTKEY = &KEY->NEXT;
      }
    }
    // A header opens a section; within a section a key whose text holds both brackets, or a line
    // without "=" holding both, ends it and opens the next.
    if (HASBRACKETS(TEST)) {
      CURRENT = APPENDNODE(PARAGRAPH);
      CURRENT->NAME = NEWTEXT(HEADERNAME(LINE));
      LASTKEY = &CURRENT->PARAMS;
    }
  }
  if (ERR != 0) FAIL("read", ERR);
  if (int CERR = CLOSEFILE(F)) FAIL("read", CERR);
  return true;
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
}

void INIFILE::SAVEDONE() {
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
  if (int ERR = STAGEFILE(NAME, TEXT, OPERATION)) IOFAILURE(OPERATION, NAME, ERR);
  std::string FAILED;
  if (int ERR = PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", NAME, ERR);
  DONE();
}

std::uint8_t INIFILE::GETPARAGRAPHX() const { return COUNTOF(PARAGRAPH); }

STRING INIFILE::GETPARAGRAPH(std::uint8_t N) const {
  const PDEF_PARAGRAPH P = NTH(PARAGRAPH, N);
  return P == nullptr ? STR("") : TEXTOF(P->NAME);
}

std::uint8_t INIFILE::GETPARAMETERX(std::uint8_t P) const {
  const PDEF_PARAGRAPH S = NTH(PARAGRAPH, P);
  return S == nullptr ? 0 : COUNTOF(S->PARAMS);
}

STRING INIFILE::GETPARAMETER(std::uint8_t P, std::uint8_t N) const {
  const PDEF_PARAGRAPH S = NTH(PARAGRAPH, P);
  const PDEF_PARAMS K = S == nullptr ? nullptr : NTH(S->PARAMS, N);
  return K == nullptr ? STR("") : TEXTOF(K->NAME);
}

STRING INIFILE::GETVALUE(std::uint8_t P, std::uint8_t N) const {
  const PDEF_PARAGRAPH S = NTH(PARAGRAPH, P);
  const PDEF_PARAMS K = S == nullptr ? nullptr : NTH(S->PARAMS, N);
  return K == nullptr ? STR("") : TEXTOF(K->VALUE);
}

void INIFILE::SETPARAGRAPH(std::uint8_t N, const STRING& TEXT) {
  PDEF_PARAGRAPH S = NTH(PARAGRAPH, N);
  if (S == nullptr) S = APPENDNODE(PARAGRAPH);
  DISPOSETEXT(S->NAME);
  S->NAME = NEWTEXT(TEXT);
}

void INIFILE::SETPARAMETER(std::uint8_t P, std::uint8_t N, const STRING& TEXT) {
  REPLACETEXT(KEYTOSET(PARAGRAPH, P, N), &DEF_PARAMS::NAME, TEXT);
}

void INIFILE::SETVALUE(std::uint8_t P, std::uint8_t N, const STRING& TEXT) {
  REPLACETEXT(KEYTOSET(PARAGRAPH, P, N), &DEF_PARAMS::VALUE, TEXT);
}
