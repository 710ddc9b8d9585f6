// The INI reader: sections and keys by position, from files in every layout.

#include "config/tini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakeplatform.h"

namespace {

// A section as read: its name and its key=value pairs, each written "key|value".
struct SECTION {
  std::string NAME;
  std::vector<std::string> KEYS;
  bool operator==(const SECTION&) const = default;
};

std::vector<SECTION> READ(FAKEPLATFORM& P, const std::string& TEXT) {
  P.FILES["t.ini"] = TEXT;
  INSTALLPLATFORM(P);
  INIFILE INI{};
  INI.INIT("t.ini");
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
  }
}

TEST(INIFILE, QueriesOutOfRangeAnswerEmpty) {
  FAKEPLATFORM P;
  P.FILES["t.ini"] = "[A]\nk=v\n";
  INSTALLPLATFORM(P);
  INIFILE INI{};
  INI.INIT("t.ini");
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
  INSTALLPLATFORM(P);
  INIFILE INI{};
  INI.INIT("new.ini");
  EXPECT_EQ(0, INI.GETPARAGRAPHX());
  INI.DONE();
  ASSERT_TRUE(P.FILES.count("new.ini"));
  EXPECT_EQ("", P.FILES["new.ini"]);
}

TEST(INIFILE, SettersAndSaveDone) {
  FAKEPLATFORM P;
  P.FILES["t.ini"] = "junk\n[A]\nk=v\n";
  INSTALLPLATFORM(P);
  INIFILE INI{};
  INI.INIT("t.ini");
  INI.SETVALUE(1, 1, STR("w"));
  INI.SETPARAMETER(1, 2, STR("new"));
  INI.SETVALUE(1, 2, STR("1"));
  INI.SETPARAGRAPH(1, STR("B"));
  INI.SETPARAGRAPH(5, STR("C"));
  INI.SETVALUE(9, 1, STR("ignored"));
  INI.SAVEDONE();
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
    INSTALLPLATFORM(P);
    INIFILE INI{};
    EXPECT_THROW(INI.INIT("t.ini"), HALTED);
    EXPECT_EQ(C.STATUS, P.STATUS);
    EXPECT_EQ(C.ERR, P.ERR);
    INI.DONE();
  }
}
