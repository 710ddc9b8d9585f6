// The settings of "kavrin.ini" and the loading of the source lines.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "model/useful.h"
#include "tests/toolbox.h"

namespace {

// Runs INIT on a source "u.pas" with the settings INI.
void INITWITH(DOCUMENTATIONPROBE& P, const std::string& INI, const std::string& SOURCE = "") {
  P.PLATFORM.FILES["kavrin.ini"] = INI;
  P.PLATFORM.FILES["u.pas"] = SOURCE;
  P.D.HINTS = false;
  EXPECT_FALSE(P.D.INIT(P.PLATFORM, "u.pas"));
}

}  // namespace

TEST(INIT, Switches) {
  static const struct { const char* INI; bool HINTS; } CASES[] = {
      {"[COMMON]\nHINTS=YES", true},     {"[COMMON]\nHINTS=yes", true},
      {"[COMMON]\nHINTS=TRUE", false},   {"[COMMON]\nHINTS=1", false},
      {"[COMMON]\nHINTS = YES", false},  {"[COMMON]\nHI NTS=YES", true},
      {"[ Common ]\nhints=Yes", true},   {"[OTHER]\nHINTS=YES", false},
      {"[COMMON]\nHINTS=YES\n[COMMON]\nHINTS=NO", false},
      {"[COMMON]\nHINTS=NO\nHINTS=YES", true}, {"", false},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    INITWITH(P, C.INI);
    EXPECT_EQ(C.HINTS, P.D.HINTS) << C.INI;
  }
}

TEST(INIT, EachKeySetsItsOwnSwitch) {
  static const struct { const char* NAME; bool DOCUMENT::*FIELD; } SWITCHES[] = {
      {"HINTS", &DOCUMENT::HINTS},       {"WARNINGS", &DOCUMENT::WARNINGS},
      {"UNITINFO", &DOCUMENT::UNITINFO}, {"CONSTINFO", &DOCUMENT::CONSTINFO},
      {"TYPEINFO", &DOCUMENT::TYPEINFO}, {"VARINFO", &DOCUMENT::VARINFO},
  };
  static const struct { const char* INI; const char* ON; } CASES[] = {
      {"[COMMON]\nHINTS=YES\n", "HINTS"},
      {"[COMMON]\nWARNINGS=YES\n", "WARNINGS"},
      {"[COMMON]\nUNITINFO=YES\n", "UNITINFO"},
      {"[COMMON]\nCONSTINFO=YES\n", "CONSTINFO"},
      {"[COMMON]\nTYPEINFO=yes\n", "TYPEINFO"},
      {"[COMMON]\nVARINFO=Yes\n", "VARINFO"},
      {"[COMMON]\nWARNINGS=YES\nUNITINFO=YES\nCONSTINFO=YES\nTYPEINFO=yes\nVARINFO=YES\n",
       "WARNINGS UNITINFO CONSTINFO TYPEINFO VARINFO"},
      {"[COLORS]\nWARNINGS=YES\nVARINFO=YES\n", ""},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    INITWITH(P, C.INI);
    const std::string ON = " " + std::string(C.ON) + " ";
    for (const auto& S : SWITCHES) {
      const bool WANT = ON.find(" " + std::string(S.NAME) + " ") != std::string::npos;
      EXPECT_EQ(WANT, P.D.*S.FIELD) << S.NAME << " after \"" << C.INI << "\"";
    }
  }
}

TEST(INIT, ColoursCopiedAsWritten) {
  DOCUMENTATIONPROBE P;
  INITWITH(P,
           "[COLORS]\nBARBACK = #FF0000\nBARSELECT=red\nMAINBACK=Silver\nFIELDNAME=a b\n"
           "FIELDTYPE=#00f\nCONST=green\nDESC=navy\nCONSTFORE=x\nDESCFORE=y\n");
  EXPECT_EQ(" #FF0000", STDSTR(P.D.BARBACK));
  EXPECT_EQ("red", STDSTR(P.D.BARSELECT));
  EXPECT_EQ("Silver", STDSTR(P.D.MAINBACK));
  EXPECT_EQ("a b", STDSTR(P.D.FIELDNAME));
  EXPECT_EQ("#00f", STDSTR(P.D.FIELDTYPE));
  EXPECT_EQ("green", STDSTR(P.D.CONSTFORE));
  EXPECT_EQ("navy", STDSTR(P.D.DESCFORE));
}

TEST(INIT, SourceLinesNormalisedAsLoaded) {
  DOCUMENTATIONPROBE P;
  INITWITH(P, "", "unit A;\r\n\t  x  :=\t1;\n\nlast");
  ASSERT_EQ(4, P.D.FLINES);
  EXPECT_EQ("unit A;", STDSTR(P.D.FLINE[1]));
  EXPECT_EQ(" x := 1;", STDSTR(P.D.FLINE[2]));
  EXPECT_EQ("", STDSTR(P.D.FLINE[3]));
  EXPECT_EQ("last", STDSTR(P.D.FLINE[4]));
  EXPECT_FALSE(P.D.LINESCUT);
}

TEST(INIT, EmptySourceAndMissingSettings) {
  DOCUMENTATIONPROBE P;
  P.PLATFORM.FILES["u.pas"] = "";
  EXPECT_FALSE(P.D.INIT(P.PLATFORM, "u.pas"));
  EXPECT_EQ(0, P.D.FLINES);
  EXPECT_EQ("", P.PLATFORM.FILES["kavrin.ini"]);
}

TEST(INIT, TheLineTableHoldsFiveThousandLines) {
  std::string SOURCE;
  for (int I = 1; I <= MAXLINES; ++I) SOURCE += "line " + std::to_string(I) + "\n";
  {
    DOCUMENTATIONPROBE P;
    INITWITH(P, "", SOURCE);
    EXPECT_EQ(MAXLINES, P.D.FLINES);
    EXPECT_FALSE(P.D.LINESCUT);
  }
  DOCUMENTATIONPROBE P;
  INITWITH(P, "", SOURCE + "one more");
  EXPECT_EQ(MAXLINES, P.D.FLINES);
  EXPECT_EQ("line 5000", STDSTR(P.D.FLINE[MAXLINES]));
  EXPECT_TRUE(P.D.LINESCUT);
}

TEST(LOADSOURCE, LoadsTheLinesALineReaderReads) {
  // Lines that end at, just before and across the end of the reading buffer in every line-end
  // style, lines longer than a text, indented and untidy lines, and a last line with no end: each
  // loaded line is the line read alone, normalised.
  std::vector<std::string> FILES = {"a\nb\r\nc\rd", "", "\n\n", "x\r", "  \t x  y\t\tz\r\n{S}\n"};
  for (const int AT : {TEXTBUFFER - 2, TEXTBUFFER - 1, TEXTBUFFER, TEXTBUFFER + 1})
    for (const char* END : {"\n", "\r\n", "\r"})
      FILES.push_back("  " + std::string(static_cast<std::size_t>(AT - 2), 'p') + END + "\tq" +
                      END + "r");
  // The word that ends the interface cut off at the end of a long line, then whole.
  FILES.push_back(std::string(250, 'x') + "implementation\r\n  implementation\r\n");
  FILES.push_back(std::string(4900, '\n') + std::string(TEXTBUFFER, 's') + "\nt");
  FILES.push_back(std::string(TEXTBUFFER - 100, '\n') + std::string(400, 's') + "\nt");
  std::string MANY;
  for (int I = 0; I < 3000; ++I)
    MANY += std::string(static_cast<std::size_t>(I % 300), ' ') + "line {m\r\n";
  FILES.push_back(MANY);
  // Files of random lines, a few buffers long.
  std::mt19937 RANDOM(122226);
  static const char ALPHABET[] = "   \t\t{{sSmMiIpPlLeEnNtTaAoO;x\xcd";
  for (int N = 0; N < 40; ++N) {
    std::string BYTES;
    while (BYTES.size() < 40000) {
      const std::size_t LEN = RANDOM() % 5 == 0 ? RANDOM() % 400 : RANDOM() % 40;
      for (std::size_t I = 0; I < LEN; ++I) BYTES += ALPHABET[RANDOM() % (sizeof ALPHABET - 1)];
      if (RANDOM() % 60 == 0) BYTES += " {T ImplementatioN";
      static const char* const ENDS[] = {"\n", "\r\n", "\r", "\n\r"};
      BYTES += ENDS[RANDOM() % 4];
    }
    if (N % 2 == 1) BYTES.pop_back();  // a last line without its end, or a CR without its LF
    FILES.push_back(BYTES);
  }
  // Each again after a first line that ends the interface: the lines after it are loaded alike.
  for (std::size_t K = 0, N = FILES.size(); K < N; ++K)
    FILES.push_back("implementation\n" + FILES[K]);
  for (const std::string& BYTES : FILES) {
    FAKEPLATFORM P;
    P.FILES["u.pas"] = BYTES;
    INSTALLPLATFORM(P);
    std::vector<std::string> WANT;
    TEXTFILE F;
    ASSERT_EQ(0, OPENREAD(P, "u.pas", F));
    for (int ERR = 0; !ENDOFFILE(F, ERR);) {
      STRING S;
      int LEN = 0;
      ASSERT_EQ(0, READLN(F, S.CH, LEN));
      S.LEN = static_cast<std::uint8_t>(LEN);
      DELETEZEROS(S);
      WANT.push_back(STDSTR(S));
    }
    CLOSEFILE(F);
    const bool CUT = WANT.size() > MAXLINES;
    if (CUT) WANT.resize(MAXLINES);  // the table holds the first lines of a longer file
    DOCUMENTATIONPROBE D;
    D.PLATFORM.FILES["u.pas"] = BYTES;
    EXPECT_FALSE(LOADSOURCE(D.PLATFORM, D.D, "u.pas"));
    std::vector<std::string> GOT;
    for (int I = 1; I <= D.D.FLINES; ++I) GOT.push_back(STDSTR(D.D.FLINE[I]));
    EXPECT_EQ(WANT, GOT) << BYTES.size() << " bytes";
    EXPECT_EQ(D.D.FLINE.COUNT, D.D.FLINES);
    EXPECT_EQ(CUT, D.D.LINESCUT);
    // The tags and the end of the interface of every line, before and after the first end.
    for (int I = 1; I <= D.D.FLINES; ++I) {
      const STRING& LINE = D.D.FLINE[I];
      ASSERT_EQ(ENDOFINTERFACE(LINE), D.D.FLINE.ENDSAT(I)) << "line " << I;
      for (const char* TAG : {"{U", "{S", "{T", "{V", "{O", "{I", "{F", "{C", "{D", "{M"})
        ASSERT_EQ(UPOS(TAG, LINE) > 0, D.D.FLINE.TAGGED(I, TAG)) << TAG << " in line " << I;
    }
  }
}

// Every line is loaded at INIT, those after the interface too, and the source is closed there: a
// read that fails anywhere in the file, also past the interface, ends the run as a failed read
// before any extractor runs, and nothing is read from the file later.
TEST(LOADSOURCE, EveryLineIsReadAndTheFileClosedBeforeItComesBack) {
  const std::string SOURCE = "unit U;\ninterface\nimplementation\n  a {S\r\n\tb\nlast";
  {
    DOCUMENTATIONPROBE D;
    D.PLATFORM.FILES["u.pas"] = SOURCE;
    EXPECT_FALSE(LOADSOURCE(D.PLATFORM, D.D, "u.pas"));
    EXPECT_EQ(0u, D.PLATFORM.HANDLES.size());
    D.PLATFORM.UNREADABLE.insert("u.pas");  // no later read would succeed
    ASSERT_EQ(6, D.D.FLINES);
    EXPECT_TRUE(D.D.FLINE.TAGGED(4, "{S"));
    EXPECT_EQ("a {S", STDSTR(D.D.FLINE[4]));
    EXPECT_EQ("b", STDSTR(D.D.FLINE[5]));
    EXPECT_EQ("last", STDSTR(D.D.FLINE[6]));
    EXPECT_EQ("", D.PLATFORM.ERR);
  }
  {
    // The interface ends in the first buffer of the file; the second read fails.
    const std::string LONG = SOURCE + "\n" + std::string(2 * TEXTBUFFER, 'z') + "\nend.\n";
    DOCUMENTATIONPROBE D;
    D.PLATFORM.FILES["u.pas"] = LONG;
    D.PLATFORM.FAILAT = D.PLATFORM.OPERATIONS + 3;  // the open, the first read, the second
    EXPECT_EQ(EIO, D.CALL([&](DOCUMENTATION& X) { return LOADSOURCE(D.PLATFORM, X, "u.pas"); }));
    EXPECT_EQ("kavrin2a: cannot read \"u.pas\": Input/output error\n", D.PLATFORM.ERR);
    EXPECT_EQ(0u, D.PLATFORM.HANDLES.size());
  }
}

// A block that runs on past the interface reads the lines after it from the source, and the
// line of "missing "}"" counts them all, whatever ends them, a last line without an end too.
TEST(LOADSOURCE, ABlockThatRunsOnReadsTheCountedLines) {
  for (const char* END : {"\n", "\r\n", "\r"})
    for (const bool LASTEND : {true, false}) {
      std::string SOURCE;
      for (const char* LINE : {"unit U;", "interface", "{S", "implementation", "  x", "", "y"})
        SOURCE += std::string(LINE) + END;
      if (!LASTEND) SOURCE.resize(SOURCE.size() - std::strlen(END));
      FAKEPLATFORM P;
      P.FILES["u.pas"] = SOURCE;
      P.FILES["kavrin.ini"] = "";
      P.ARGS = {"u.pas"};
      EXPECT_TRUE(ENDSFATAL(P, "missing \"}\"", 8)) << SOURCE;
    }
}
