// The INI reader: sections and keys by position, from files in every layout.

#include "config/tini.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/replace.h"
#include "tests/toolbox.h"

namespace {

// A section as read: its name and its key=value pairs, each written "key|value".
struct SECTION {
  std::string NAME;
  std::vector<std::string> KEYS;
  bool operator==(const SECTION&) const = default;
};

// The sections of TEXT, read from a file that holds it, or with FROMBYTES from the bytes.
std::vector<SECTION> READ(FAKEPLATFORM& P, const std::string& TEXT, bool FROMBYTES = false) {
  P.FILES["t.ini"] = TEXT;
  INIFILE INI{};
  if (FROMBYTES)
    INI.INITBYTES(TEXT);
  else
    EXPECT_FALSE(INI.INIT(P, "t.ini"));
  std::vector<SECTION> R;
  for (int I = 1; I <= INI.GETPARAGRAPHX(); ++I) {
    const auto S = static_cast<std::uint8_t>(I);
    SECTION X{STDSTR(INI.GETPARAGRAPH(S)), {}};
    for (int J = 1; J <= INI.GETPARAMETERX(S); ++J) {
      const auto K = static_cast<std::uint8_t>(J);
      X.KEYS.push_back(STDSTR(INI.GETPARAMETER(S, K)) + "|" + STDSTR(INI.GETVALUE(S, K)));
    }
    R.push_back(X);
  }
  INI.DONE();
  return R;
}

std::ostream& operator<<(std::ostream& O, const SECTION& S) {
  O << "[" << S.NAME << "]";
  for (const auto& K : S.KEYS) O << " " << K;
  return O;
}

// A query written as its letter and one digit a position: "p" GETPARAGRAPHX, "P3" GETPARAGRAPH(3),
// "X3" GETPARAMETERX(3), "K32" GETPARAMETER(3, 2), "V32" GETVALUE(3, 2). Counts come as digits.
std::string ASK(INIFILE& INI, const std::string& Q) {
  const auto P = static_cast<std::uint8_t>(Q.size() > 1 ? Q[1] - '0' : 0);
  const auto N = static_cast<std::uint8_t>(Q.size() > 2 ? Q[2] - '0' : 0);
  switch (Q[0]) {
    case 'p': return std::to_string(INI.GETPARAGRAPHX());
    case 'P': return STDSTR(INI.GETPARAGRAPH(P));
    case 'X': return std::to_string(INI.GETPARAMETERX(P));
    case 'K': return STDSTR(INI.GETPARAMETER(P, N));
    default: return STDSTR(INI.GETVALUE(P, N));
  }
}

// What the query answers on the sections of M: the entry at the position, or empty or 0.
std::string EXPECTED(const std::vector<SECTION>& M, const std::string& Q) {
  const std::size_t P = Q.size() > 1 ? static_cast<std::size_t>(Q[1] - '0') : 0;
  const std::size_t N = Q.size() > 2 ? static_cast<std::size_t>(Q[2] - '0') : 0;
  const SECTION* S = P >= 1 && P <= M.size() ? &M[P - 1] : nullptr;
  const std::string* K = S != nullptr && N >= 1 && N <= S->KEYS.size() ? &S->KEYS[N - 1] : nullptr;
  switch (Q[0]) {
    case 'p': return std::to_string(M.size());
    case 'P': return S != nullptr ? S->NAME : "";
    case 'X': return std::to_string(S != nullptr ? S->KEYS.size() : 0);
    case 'K': return K != nullptr ? K->substr(0, K->find('|')) : "";
    default: return K != nullptr ? K->substr(K->find('|') + 1) : "";
  }
}

// Four sections, one of them without keys and one without a name; keys with an empty name or value.
const char* const SAMPLE =
    "[A]\r\na1=1\r\na2=2\r\na3=3\r\n[B]\r\n[C]\r\nc1=x\r\n=y\r\nc3=\r\n[]\r\nk=v\r\n";
const std::vector<SECTION> SAMPLESECTIONS = {
    {"A", {"a1|1", "a2|2", "a3|3"}}, {"B", {}}, {"C", {"c1|x", "|y", "c3|"}}, {"", {"k|v"}}};

// Orders of queries on SAMPLE; each query must answer as it would on a fresh reader.
const struct { const char* NAME; const char* QUERIES; } ORDERS[] = {
    {"file order",
     "p P1 X1 K11 V11 X1 K12 V12 X1 K13 V13 X1 P2 X2 P3 X3 K31 V31 K32 V32 K33 V33 "
     "X3 K34 V34 P4 X4 K41 V41 P5 X5 K51 V51 p"},
    {"backward", "V41 V34 P4 P3 P2 P1 K33 K32 K31 V13 V12 V11 X4 X1 P1"},
    {"between sections", "K12 V32 K13 V33 K11 K41 V31 X1 K33 X2 K21 K12 P3 V11"},
    {"same position again", "X3 X3 K33 V33 K33 K12 K12 V12 V12 P3 P3 p p"},
    {"out of range between", "K13 K14 V13 K10 V11 P5 P0 P4 K51 K31 V24 K32 P9 V33 X0 X5 K41 V90"},
};

void CHECKORDER(INIFILE& INI, const std::vector<SECTION>& M, const char* QUERIES,
                const std::string& WHEN) {
  std::istringstream IN(QUERIES);
  for (std::string Q; IN >> Q;) EXPECT_EQ(EXPECTED(M, Q), ASK(INI, Q)) << WHEN << ", " << Q;
}

}  // namespace

TEST(INIFILE, Layouts) {
  const std::string V100(100, 'v');
  const std::string N100(100, 'n');
  static const struct { std::string TEXT; std::vector<SECTION> SECTIONS; } CASES[] = {
      {"[COMMON]\nHINTS=YES\n", {{"COMMON", {"HINTS|YES"}}}},
      {"[COMMON]\r\nHINTS = YES\r\n", {{"COMMON", {"HINTS | YES"}}}},
      {"[C]\nK=" + V100 + "xyz\n", {{"C", {"K|" + V100}}}},
      {"  [COMMON]\nA=1", {{"COMMON", {"A|1"}}}},
      {"; settings\n[COMMON]\nA=1\n", {{"COMMON", {"A|1"}}}},
      {"[A]\nx=1\n[B]", {{"A", {"x|1"}}, {"B", {}}}},
      {"[ONLY]", {{"ONLY", {}}}},
      {"[A]\nk=1\n[A]\nk=2\nk=3\n", {{"A", {"k|1"}}, {"A", {"k|2", "k|3"}}}},
      {"[A]\nX=[a]\n", {{"A", {"X|[a]"}}}},
      {"[A]\n[X]=1\ny=2\n", {{"A", {"[X]|1"}}, {"X", {"y|2"}}}},
      {"k=1\n[A]\n\nno equals\n=v\nk=\n", {{"A", {"|v", "k|"}}}},
      {"[" + N100 + "tail]\n", {{N100, {}}}},
      {"[open\n[]\n", {{"", {}}}},
      {"]x[y\n", {{"", {}}}},
      {"", {}},
      {"[a]b]c\rk=v\r", {{"a", {"k|v"}}}},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    EXPECT_EQ(C.SECTIONS, READ(P, C.TEXT)) << "file \"" << C.TEXT << "\"";
    EXPECT_EQ(C.SECTIONS, READ(P, C.TEXT, true)) << "bytes \"" << C.TEXT << "\"";
  }
}

TEST(INIFILE, BytesAreReadAsTheFileThatHoldsThem) {
  const std::string LONG(300, 'l');
  // Line ends of every kind, at the end and not, lines past 255 characters, and bytes that are
  // ordinary characters; each text also after a first line, before any section, that puts it at
  // every place across the end of the file reader's buffer.
  const std::vector<std::string> TEXTS = {
      "[A]\rk=1\r\n\rj=2\n\n[B]\r",
      "[A]\r\nk=" + LONG + "\r\n[" + LONG + "]\r\n" + LONG + "=v\nx=" + LONG + "]\n",
      std::string("[A]\nk=\x1a\0v\n[\0]\r\n=\r\r\r", 18),
      "\r\n\r\n[C]",
      "[D]\nk=v\r",
  };
  for (const std::string& T : TEXTS) {
    FAKEPLATFORM P;
    EXPECT_EQ(READ(P, T), READ(P, T, true)) << "\"" << T << "\"";
    for (int AT = TEXTBUFFER - 320; AT <= TEXTBUFFER + 1; ++AT) {
      const std::string TEXT = std::string(static_cast<std::size_t>(AT - 1), 'f') + "\n" + T;
      EXPECT_EQ(READ(P, TEXT), READ(P, TEXT, true)) << "at " << AT << " \"" << T << "\"";
    }
  }
}

TEST(INIFILE, QueriesOutOfRangeAnswerEmpty) {
  FAKEPLATFORM P;
  P.FILES["t.ini"] = "[A]\nk=v\n";
  INIFILE INI{};
  EXPECT_FALSE(INI.INIT(P, "t.ini"));
  EXPECT_EQ("", STDSTR(INI.GETPARAGRAPH(0)));
  EXPECT_EQ("", STDSTR(INI.GETPARAGRAPH(2)));
  EXPECT_EQ(0, INI.GETPARAMETERX(0));
  EXPECT_EQ(0, INI.GETPARAMETERX(2));
  EXPECT_EQ("", STDSTR(INI.GETPARAMETER(1, 2)));
  EXPECT_EQ("", STDSTR(INI.GETVALUE(2, 1)));
  INI.DONE();
}

TEST(INIFILE, MissingFileIsCreatedEmpty) {
  FAKEPLATFORM P;
  INIFILE INI{};
  EXPECT_FALSE(INI.INIT(P, "new.ini"));
  EXPECT_EQ(0, INI.GETPARAGRAPHX());
  INI.DONE();
  ASSERT_TRUE(P.FILES.count("new.ini"));
  EXPECT_EQ("", P.FILES["new.ini"]);
}

TEST(INIFILE, SettersAndSaveDone) {
  FAKEPLATFORM P;
  P.FILES["t.ini"] = "junk\n[A]\nk=v\n";
  INIFILE INI{};
  EXPECT_FALSE(INI.INIT(P, "t.ini"));
  INI.SETVALUE(1, 1, STR("w"));
  INI.SETPARAMETER(1, 2, STR("new"));
  INI.SETVALUE(1, 2, STR("1"));
  INI.SETPARAGRAPH(1, STR("B"));
  INI.SETPARAGRAPH(5, STR("C"));
  INI.SETVALUE(9, 1, STR("ignored"));
  STAGER STAGE(P);
  EXPECT_FALSE(INI.SAVEDONE(STAGE));
  EXPECT_EQ(nullptr, INI.PARAGRAPH);
  EXPECT_EQ("[B]\r\nk=w\r\nnew=1\r\n[C]\r\n", P.FILES["t.ini"]);
}

TEST(INIFILE, FileThatCannotBeOpenedOrCreatedEndsTheRun) {
  static const struct { bool DIRECTORY; int STATUS; const char* ERR; } CASES[] = {
      {true, EISDIR, "kavrin2a: cannot open \"t.ini\": Is a directory\n"},
      {false, EACCES, "kavrin2a: cannot create \"t.ini\": Permission denied\n"},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    (C.DIRECTORY ? P.DIRECTORIES : P.READONLY).insert("t.ini");
    INIFILE INI{};
    const FAILURE F = INI.INIT(P, "t.ini");
    ASSERT_TRUE(F);
    CONSOLEOUT CON(P);
    EXPECT_EQ(C.STATUS, REPORTFAILURE(P, CON, F));
    EXPECT_EQ(C.ERR, P.ERR);
    INI.DONE();
  }
}

TEST(INIFILE, AnswersDoNotDependOnQueryOrder) {
  const std::vector<SECTION> AFTER = {{"A", {"a1|1", "a2|two", "a3|3"}},
                                      {"B", {"b1|"}},
                                      {"C", {"c1|x", "|y", "c3|", "|z"}},
                                      {"D", {"k|v"}},
                                      {"E", {"e1|"}}};
  for (const auto& O : ORDERS) {
    FAKEPLATFORM P;
    P.FILES["t.ini"] = SAMPLE;
    INIFILE INI{};
    EXPECT_FALSE(INI.INIT(P, "t.ini"));
    CHECKORDER(INI, SAMPLESECTIONS, O.QUERIES, std::string(O.NAME) + ", as read");
    // Texts replaced where the queries left off, and entries added behind the last; the last key
    // goes to a section whose keys were just counted.
    INI.SETVALUE(1, 2, STR("two"));
    INI.SETPARAMETER(2, 1, STR("b1"));
    INI.SETPARAGRAPH(4, STR("D"));
    INI.SETPARAGRAPH(9, STR("E"));
    INI.SETPARAMETER(5, 1, STR("e1"));
    EXPECT_EQ(3, INI.GETPARAMETERX(3));
    INI.SETVALUE(3, 7, STR("z"));
    CHECKORDER(INI, AFTER, O.QUERIES, std::string(O.NAME) + ", after the setters");
    INI.DONE();
  }
}

TEST(INIFILE, ClosedReaderIsEmptyAndReadsAgain) {
  const std::vector<SECTION> OTHER = {{"X", {"x1|9"}}, {"Y", {"y1|8", "y2|7"}}};
  for (const bool SAVE : {false, true}) {
    FAKEPLATFORM P;
    P.FILES["t.ini"] = SAMPLE;
    P.FILES["u.ini"] = "[X]\r\nx1=9\r\n[Y]\r\ny1=8\r\ny2=7\r\n";
    INIFILE INI{};
    EXPECT_FALSE(INI.INIT(P, "t.ini"));
    EXPECT_EQ("a1", STDSTR(INI.GETPARAMETER(1, 1)));  // leaves the queries at the first key
    STAGER STAGE(P);
    if (SAVE)
      EXPECT_FALSE(INI.SAVEDONE(STAGE));
    else
      INI.DONE();
    const std::string HOW = SAVE ? "SAVEDONE" : "DONE";
    for (const auto& O : ORDERS) CHECKORDER(INI, {}, O.QUERIES, HOW + ", " + O.NAME);
    EXPECT_FALSE(INI.INIT(P, "u.ini"));
    for (const auto& O : ORDERS) CHECKORDER(INI, OTHER, O.QUERIES, HOW + " and INIT, " + O.NAME);
    INI.DONE();
  }
}

TEST(INIFILE, CountsStopAt255) {
  std::string TEXT = "[S1]\r\n";
  for (int I = 1; I <= 300; ++I) TEXT += "k" + std::to_string(I) + "=" + std::to_string(I) + "\r\n";
  for (int I = 2; I <= 300; ++I) TEXT += "[S" + std::to_string(I) + "]\r\n";
  FAKEPLATFORM P;
  P.FILES["t.ini"] = TEXT;
  INIFILE INI{};
  EXPECT_FALSE(INI.INIT(P, "t.ini"));
  EXPECT_EQ(255, INI.GETPARAGRAPHX());
  EXPECT_EQ("S255", STDSTR(INI.GETPARAGRAPH(255)));
  EXPECT_EQ(255, INI.GETPARAMETERX(1));
  EXPECT_EQ("k255", STDSTR(INI.GETPARAMETER(1, 255)));
  EXPECT_EQ("255", STDSTR(INI.GETVALUE(1, 255)));
  EXPECT_EQ(0, INI.GETPARAMETERX(255));
  INI.DONE();
}
