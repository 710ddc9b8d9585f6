// Whole runs on the fake platform: the console with and without a terminal, the fatal path and
// failed file operations; and the reporting of diagnostics.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/heap.h"
#include "tests/toolbox.h"

namespace {

const std::string TINY = "unit Tiny;\ninterface\nimplementation\nend.\n";

// What a clean run of TINY writes after the banner. The order matters: the summary comes between
// "memory usage" and "memory at end" here, while after a fatal diagnostic it follows the memory
// lines.
const char* const REPORT =
    "memory at start: 65536KB\n"
    "memory usage   :    0KB\n"
    "0 hints and 0 warnings\n"
    "memory at end  : 65536KB\n"
    "all memory was released exactly\n";

}  // namespace

// With no argument the run is the banner alone. The columns of an inner line are counted from 0:
// the frame at 0, a blank, the logo from 2 to 13, a blank at 14, the text from 15 to 50 and the
// frame at 51, which makes 52. The frame bytes are the double-line characters of the DOS code
// page.
TEST(KAVRIN2A, BannerIsSevenLinesOf52Characters) {
  FAKEPLATFORM P;
  EXPECT_EQ(0, P.RUN());
  const auto LINES = SPLITLINES(P.OUT);
  ASSERT_EQ(7u, LINES.size());
  for (const auto& L : LINES) EXPECT_EQ(52u, L.size()) << L;
  EXPECT_EQ(std::string(1, '\xC9').append(50, '\xCD').append(1, '\xBB'), LINES[0]);
  EXPECT_EQ(std::string(1, '\xC8').append(50, '\xCD').append(1, '\xBC'), LINES[6]);
  // Each text is padded to exactly 36 characters, since substr(15, 36) is compared whole; a text
  // of another length fails even if its words are right.
  const std::string TEXTS[5] = {"RUVELA SOFTWARE's Kavrin2a          ", "Pascal unit documentation generator ",
                                "date      : 20 April 2001           ", std::string(36, ' '),
                                "        HTML pages from tag comments"};
  for (int I = 1; I <= 5; ++I) {
    EXPECT_EQ("\xBA ", LINES[I].substr(0, 2));
    EXPECT_EQ(' ', LINES[I][14]);
    EXPECT_EQ(TEXTS[I - 1], LINES[I].substr(15, 36));
    EXPECT_EQ('\xBA', LINES[I][51]);
  }
}

// The same frame in UTF-8. Its characters take three bytes each there, so the lines are no longer
// 52 bytes long and the test searches for text instead of measuring columns.
TEST(KAVRIN2A, BannerInUtf8WhenTheLocaleIsUtf8) {
  FAKEPLATFORM P;
  P.UTF8 = true;
  EXPECT_EQ(0, P.RUN());
  std::string TOP = "\u2554";
  for (int I = 0; I < 50; ++I) TOP += "\u2550";
  TOP += "\u2557\n";
  EXPECT_EQ(0u, P.OUT.find(TOP));
  EXPECT_NE(std::string::npos, P.OUT.find("\u2551 \u2593\u2593  \u2593\u2593 \u2592"));
  EXPECT_NE(std::string::npos, P.OUT.find("\u255A"));
  // A byte BA would be a side of the frame left untranslated; none of the characters searched for
  // above has it among its UTF-8 bytes.
  EXPECT_EQ(std::string::npos, P.OUT.find('\xBA'));
}

TEST(KAVRIN2A, WrongArgumentCountsShowTheBannerOnly) {
  for (const auto& ARGS : {std::vector<std::string>{}, std::vector<std::string>{"a.pas", "b.pas"}}) {
    FAKEPLATFORM P;
    P.ARGS = ARGS;
    P.FILES["a.pas"] = TINY;
    EXPECT_EQ(0, P.RUN());
    EXPECT_EQ(7u, SPLITLINES(P.OUT).size());
    // A run that got as far as the settings would have created the missing "kavrin.ini", so a
    // count of one shows that it stopped before them.
    EXPECT_EQ(1u, P.FILES.size()) << "nothing read or created";
  }
}

TEST(KAVRIN2A, TerminalGetsClearingColoursAndAResetAtTheEnd) {
  FAKEPLATFORM P;
  P.TERMINAL = true;
  P.ARGS = {"tiny.pas"};
  P.FILES["tiny.pas"] = TINY;
  EXPECT_EQ(0, P.RUN());
  const std::string CLEAR = "\x1b[2J\x1b[H";
  ASSERT_EQ(0u, P.OUT.find(CLEAR));
  const auto LINES = SPLITLINES(P.OUT.substr(CLEAR.size()));
  // Seven banner lines, five report lines, and the reset, which has no line end of its own and so
  // counts as a thirteenth.
  ASSERT_EQ(13u, LINES.size());
  EXPECT_EQ(52u, LINES[6].size()) << "no colour before the banner";
  // The colour is set once, before the first report line, and stays on; the lines after it
  // therefore start with plain text.
  EXPECT_EQ("\x1b[37m\x1b[97mmemory at start: 65536KB", LINES[7]);
  EXPECT_EQ("memory usage   :    0KB", LINES[8]);
  EXPECT_EQ("0 hints and 0 warnings", LINES[9]);
  EXPECT_EQ("all memory was released exactly", LINES[11]);
  EXPECT_EQ("\x1b[0m", LINES[12]) << "the reset follows the last line end";
}

TEST(KAVRIN2A, WithoutTerminalNoControlSequenceAtAll) {
  FAKEPLATFORM P;
  P.ARGS = {"tiny.pas"};
  P.FILES["tiny.pas"] = TINY;
  EXPECT_EQ(0, P.RUN());
  EXPECT_EQ(std::string::npos, P.OUT.find('\x1b'));
  EXPECT_NE(std::string::npos, P.OUT.find(REPORT));
}

// The source has MAXLINES + 3 = 5003 lines, the unit line and 5002 of "x", and no end of the
// interface. The table keeps the first 5000, so the diagnostic names 5001, the first line that did
// not fit.
TEST(KAVRIN2A, SourceLongerThanTheTable) {
  std::string SOURCE = "unit Long;\n";
  for (int I = 2; I <= MAXLINES + 3; ++I) SOURCE += "x\n";
  {
    FAKEPLATFORM P;
    P.TERMINAL = true;
    P.ARGS = {"long.pas"};
    P.FILES["long.pas"] = SOURCE;
    EXPECT_EQ(1, P.RUN());
    // After a fatal diagnostic the memory is released and reported first, and the summary comes
    // last with its longer ending. The kind is bright red, the text bright white and the position
    // bright blue.
    const std::string FATAL =
        "\x1b[37m\x1b[91mfatal: \x1b[97mtoo many source lines, max. 5000 \x1b[94mat line :5001\n"
        "memory at end  : 65536KB\n"
        "all memory was released exactly\n"
        "0 hints and 0 warnings and a fatal error occured\n"
        "\x1b[0m";
    // Stops the test when the output is shorter than the expected tail; otherwise the unsigned
    // subtraction below would wrap and substr would throw.
    ASSERT_GE(P.OUT.size(), FATAL.size());
    EXPECT_EQ(FATAL, P.OUT.substr(P.OUT.size() - FATAL.size()));
    EXPECT_FALSE(P.FILES.count("index.htm"));
  }
  // An interface that ends within the table needs none of the rest.
  SOURCE.replace(SOURCE.find("x\n"), 2, "implementation\n");
  FAKEPLATFORM P;
  P.ARGS = {"long.pas"};
  P.FILES["long.pas"] = SOURCE;
  EXPECT_EQ(0, P.RUN());
  EXPECT_TRUE(P.FILES.count("unit.htm"));
}

TEST(KAVRIN2A, PageThatCannotBePutInPlaceEndsTheRun) {
  FAKEPLATFORM P;
  P.ARGS = {"tiny.pas"};
  P.FILES["tiny.pas"] = TINY;
  P.READONLY.insert("unit.htm");
  // The exit status is the error number of the failed operation itself, not a general 1, which is
  // kept for fatal diagnostics.
  EXPECT_EQ(EACCES, P.RUN());
  EXPECT_EQ("kavrin2a: cannot create \"unit.htm\": Permission denied\n", P.ERR);
  // The pages before it are in place; none after it is, and no temporary file is left.
  EXPECT_EQ((std::vector<std::string>{"kavrin.ini", "index.htm", "all.htm"}), P.WRITTEN);
  EXPECT_EQ(std::vector<std::string>{}, P.TEMPORARIES());
  EXPECT_EQ(std::string::npos, P.OUT.find("hints and")) << "no summary after a failed page";
  // The memory usage is written before the pages are put in place, so it is still shown although
  // the summary is not.
  EXPECT_NE(std::string::npos, P.OUT.find("memory usage   :    0KB\n"));
}

TEST(KAVRIN2A, FailedReadsAndWritesNameTheFileAndTheReason) {
  // "index.htm" of the tiny unit takes 180 bytes; a device with 200 left is full at "all.htm".
  static const struct { const char* UNREADABLE; long long SPACE; const char* ERR; int STATUS; } CASES[] = {
      {"tiny.pas", -1, "kavrin2a: cannot read \"tiny.pas\": Input/output error\n", EIO},
      {"kavrin.ini", -1, "kavrin2a: cannot read \"kavrin.ini\": Input/output error\n", EIO},
      {"", 200, "kavrin2a: cannot write \"all.htm\": No space left on device\n", ENOSPC},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    P.ARGS = {"tiny.pas"};
    P.FILES["tiny.pas"] = TINY;
    // The settings exist beforehand, so the run does not create them and the files left over are
    // the same two in each row.
    P.FILES["kavrin.ini"] = "[COMMON]\nHINTS=YES\n";
    // For the last row this inserts an empty name, which matches no file, so only the space limit
    // acts there.
    P.UNREADABLE.insert(C.UNREADABLE);
    P.SPACE = C.SPACE;
    EXPECT_EQ(C.STATUS, P.RUN()) << C.ERR;
    EXPECT_EQ(C.ERR, P.ERR);
    // In the last row "index.htm" was written, with 200 - 180 = 20 bytes left for "all.htm", yet
    // it is not among the files: all pages are written under temporary names before the first is
    // put in place.
    EXPECT_EQ((std::vector<std::string>{"kavrin.ini", "tiny.pas"}), P.NAMES()) << "no page at all";
  }
}

TEST(KAVRIN2A, SourceThatIsADirectory) {
  FAKEPLATFORM P;
  P.ARGS = {"src"};
  P.DIRECTORIES.insert("src");
  EXPECT_EQ(EISDIR, P.RUN());
  EXPECT_EQ("kavrin2a: cannot open \"src\": Is a directory\n", P.ERR);
  // The settings are read before the source is opened, so the missing "kavrin.ini" is created even
  // though the run then fails.
  EXPECT_EQ((std::vector<std::string>{"kavrin.ini"}), P.WRITTEN);
}

TEST(KAVRIN2A, LongArgumentIsUsedWhole) {
  // The name has 304 characters, more than the 255 a STRING can hold. The file exists only under
  // the full name, so a name cut on the way would end in "No such file or directory".
  const std::string NAME = std::string(300, 'n') + ".pas";
  FAKEPLATFORM P;
  P.ARGS = {NAME};
  P.FILES[NAME] = TINY;
  EXPECT_EQ(0, P.RUN());
  EXPECT_EQ("", P.ERR);
}

TEST(ERROROUT, HintsAndWarningsUnderTheirSwitches) {
  static const struct { int KIND; bool ON; const char* OUT; } CASES[] = {
      {ERRHINT, true, "\x1b[92mhint: \x1b[97mlook \x1b[94mat line :12\n"},
      {ERRHINT, false, ""},
      {ERRWARNING, true, "\x1b[93mwarning: \x1b[97mlook \x1b[94mat line :12\n"},
      {ERRWARNING, false, ""},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.PLATFORM.TERMINAL = true;
    P.D.HINTS = P.D.WARNINGS = C.ON;
    // The same diagnostic twice: repeats are neither merged nor dropped, and each one sets its
    // colours anew.
    P.ERROROUT(P.D, C.KIND, "look", 12);
    P.ERROROUT(P.D, C.KIND, "look", 12);
    EXPECT_EQ(std::string(C.OUT) + C.OUT, P.PLATFORM.OUT) << C.KIND << C.ON;
    // A diagnostic whose switch is off is not counted either, and each kind adds to its own
    // counter only.
    EXPECT_EQ(C.ON && C.KIND == ERRHINT ? 2 : 0, P.D.COUNTHINTS);
    EXPECT_EQ(C.ON && C.KIND == ERRWARNING ? 2 : 0, P.D.COUNTWARNINGS);
  }
}

TEST(ERROROUT, FatalReleasesReportsAndHaltsWithOne) {
  DOCUMENTATIONPROBE P(false);
  P.D.DOC.USESUNITS = 1;
  // A heap string hung in the document, where the release has to find it; the null pointer checked
  // at the end shows that it did.
  P.D.DOC.USESUNIT[1] = NEWSTRING(STR("dos"));
  P.D.COUNTHINTS = 3;
  const auto FATAL = [](DOCUMENTATION& D) {
    return FATALITY{DOCUMENTATIONPROBE::ERROROUT(D, ERRFATAL, "bad", 7)};
  };
  // The 3 is the number of hints set above, which the fatal summary must still report.
  EXPECT_TRUE(ENDSFATAL(P, FATAL, "bad", 7, 3));
  EXPECT_EQ(nullptr, P.D.DOC.USESUNIT[1]);
}

TEST(ERROROUT, TextOf255CharactersLosesTheBlank) {
  DOCUMENTATIONPROBE P;
  // A STRING is full at 255 characters, so the blank that otherwise separates the text from "at
  // line" has no room and is left out.
  const std::string TEXT(255, 't');
  P.ERROROUT(P.D, ERRHINT, TEXT, 1);
  EXPECT_EQ("hint: " + TEXT + "at line :1\n", P.PLATFORM.OUT);
}

TEST(DONE, ReportsBytesNotReleased) {
  DOCUMENTATIONPROBE P;
  // The level that DONE compares with. It is taken before the allocation below, so that string
  // counts as not released.
  P.D.L = MEMAVAIL();
  // Eleven characters still cost 256 bytes, the room for a length byte and 255 characters. That
  // leaves 65535.75KB, shown rounded down as 65535KB.
  PSTRING STRAY = NEWSTRING(STR("unreachable"));
  P.D.DONE();
  EXPECT_EQ("memory at end  : 65535KB\n256 bytes not released\n", P.PLATFORM.OUT);
  // The document never knew this string, so the test has to give it back itself.
  DISPOSESTRING(STRAY);
}

TEST(KAVRIN2A, HelpAndVersionTouchNoFile) {
  static const struct { const char* ARG; bool TERMINAL; const char* BEGINS; } CASES[] = {
      {"--help", false, "usage: kavrin2a UNIT\n"},
      {"--help", true, "usage: kavrin2a UNIT\n"},
      {"--version", true, "kavrin2a " KAVRIN2A_VERSION "\n"},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    P.TERMINAL = C.TERMINAL;
    P.ARGS = {C.ARG};
    EXPECT_EQ(0, P.RUN()) << C.ARG;
    EXPECT_EQ(0u, P.OUT.find(C.BEGINS)) << C.ARG << ": " << P.OUT;
    EXPECT_EQ(std::string::npos, P.OUT.find('\x1b')) << "no clearing, no colour";
    EXPECT_EQ(std::string::npos, P.OUT.find('\xC9')) << "no banner";
    EXPECT_EQ(0, P.OPERATIONS) << C.ARG;
  }
  FAKEPLATFORM P;
  P.ARGS = {"--version"};
  EXPECT_EQ(0, P.RUN());
  EXPECT_EQ("kavrin2a " KAVRIN2A_VERSION "\n", P.OUT);
  // A unit of that name is documented when named with its folder.
  FAKEPLATFORM U;
  U.ARGS = {"./--help"};
  U.FILES["./--help"] = TINY;
  EXPECT_EQ(0, U.RUN());
  EXPECT_TRUE(U.FILES.count("unit.htm"));
}

TEST(KAVRIN2A, AConsoleThatFailsDropsItsTextAndTheRunGoesOn) {
  const std::string LOST = "kavrin2a: cannot write \"standard output\": No space left on device\n";
  static const struct { const char* SOURCE; int OUTERROR; int STATUS; std::string ERR; } CASES[] = {
      {"tiny.pas", ENOSPC, ENOSPC, LOST},
      {"tiny.pas", EPIPE, 0, ""},  // a reader that went away wants no more text
      {"fatal.pas", ENOSPC, 1, LOST},
      {"missing.pas", ENOSPC, ENOENT,
       "kavrin2a: cannot open \"missing.pas\": No such file or directory\n" + LOST},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    P.TERMINAL = true;
    P.OUTERROR = C.OUTERROR;
    P.ARGS = {C.SOURCE};
    P.FILES["tiny.pas"] = TINY;
    P.FILES["fatal.pas"] = "unit Fatal;\ninterface\n{S\n";
    // A failed console sets the status only when the run itself succeeded: the fatal source keeps
    // its 1 and the missing source its ENOENT.
    EXPECT_EQ(C.STATUS, P.RUN()) << C.SOURCE << " " << C.OUTERROR;
    // The lost output is reported once, however many lines were dropped, and after the message of
    // the run's own failure.
    EXPECT_EQ(C.ERR, P.ERR) << C.SOURCE << " " << C.OUTERROR;
    EXPECT_EQ("", P.OUT);
    // True for the first two rows, where only the console failed: their pages must exist. The
    // fatal and the missing source must leave none.
    EXPECT_EQ(C.STATUS == C.OUTERROR || C.STATUS == 0, P.FILES.count("unit.htm") == 1) << C.SOURCE;
  }
}

TEST(IOFAILURE, ControlBytesOfANameAreShownEscaped) {
  FAKEPLATFORM P;
  // The bytes below 20, the byte 7F and the byte 9B from the range 80 to 9F come out as \x and two
  // digits. A0, the first byte past that range, is passed on as it is.
  P.ARGS = {"\x1b]0;owned\x07\x7f\x9b\xa0z.pas"};
  EXPECT_EQ(ENOENT, P.RUN());
  EXPECT_EQ(
      "kavrin2a: cannot open \"\\x1b]0;owned\\x07\\x7f\\x9b\xa0z.pas\": No such file or "
      "directory\n",
      P.ERR);
}

// Each step of a run tells how far the run got and what stopped it: the failed operation with its
// file and error number, unreported, or a fatal diagnostic, shown; nothing stops the process.
TEST(DOCUMENTATION, EachStepTellsHowFarTheRunGotAndWhatStoppedIt) {
  const std::string UNIT = "unit U;\ninterface\n{O\nthe first\n}\n  TA=object\n  end;\n";
  static const struct {
    const char* SOURCE;  // null: no source file
    const char* DIRECTORY;
    // The last stage completed, not the one that failed: a source that cannot be opened leaves
    // SETTINGSREAD.
    RUNSTAGE REACHED;
    bool FATAL;
    const char* OPERATION;
    const char* NAME;
    int ERR;
  } CASES[] = {
      {"", "kavrin.ini", RUNSTAGE::STARTED, false, "open", "kavrin.ini", EISDIR},
      {nullptr, "", RUNSTAGE::SETTINGSREAD, false, "open", "u.pas", ENOENT},
      {"unit U;\ninterface\n{S\n", "", RUNSTAGE::SOURCELOADED, true, "", "", 0},
      {"unit U;\ninterface\n", "unit.htm", RUNSTAGE::EXTRACTED, false, "create", "unit.htm",
       EISDIR},
      {"unit U;\ninterface\n", "", RUNSTAGE::PAGESINPLACE, false, "", "", 0},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P;
    INSTALLPLATFORM(P);
    if (C.SOURCE != nullptr) P.FILES["u.pas"] = C.SOURCE;
    // A directory in the place of a file makes opening or creating it fail with EISDIR; the empty
    // name in the other rows matches nothing.
    P.DIRECTORIES.insert(C.DIRECTORY);
    const auto D = std::make_unique<DOCUMENTATION>();
    RUNOUTCOME OUTCOME = D->INIT(P, "u.pas");
    // RUN is called only after an INIT that was not stopped; an outcome converts to true when
    // something stopped the run.
    if (!OUTCOME) OUTCOME = D->RUN();
    EXPECT_EQ(C.REACHED, OUTCOME.REACHED) << C.NAME;
    EXPECT_EQ(C.FATAL, OUTCOME.WHY.FATAL) << C.NAME;
    EXPECT_EQ(C.OPERATION, OUTCOME.WHY.OPERATION) << C.NAME;
    EXPECT_EQ(C.NAME, OUTCOME.WHY.NAME) << C.NAME;
    EXPECT_EQ(C.ERR, OUTCOME.WHY.ERR) << C.NAME;
    EXPECT_EQ("", P.ERR) << C.NAME;  // the caller reports it
    // The status is still at its starting value, so no step asked the platform to end the process.
    EXPECT_EQ(-1, P.STATUS) << C.NAME;
    EXPECT_EQ(C.REACHED == RUNSTAGE::PAGESINPLACE, P.FILES.count("index.htm") == 1) << C.NAME;
    D->DONE();
  }
  // A page operation that fails stops the run while the pages are written, or, once all are
  // written, while they are put in place; some of each.
  bool STAGING = false, PLACING = false;
  // Moves a single failure through the run, one operation further each time. The 200 is only a
  // bound; the loop normally ends at the break below.
  for (int AT = 1; AT < 200; ++AT) {
    FAKEPLATFORM P;
    INSTALLPLATFORM(P);
    P.FILES["u.pas"] = UNIT;
    // Pages from an earlier run, so that putting the new ones in place also has to replace files.
    P.FILES["index.htm"] = P.FILES["TA.htm"] = "old";
    const auto D = std::make_unique<DOCUMENTATION>();
    ASSERT_FALSE(D->INIT(P, "u.pas"));
    // FAILAT counts from the start of the platform, so the operations INIT has already used are
    // added: AT = 1 is the first operation of RUN.
    P.FAILAT = P.OPERATIONS + AT;
    const RUNOUTCOME OUTCOME = D->RUN();
    D->DONE();
    if (!OUTCOME) {  // a failure the run gets over, or none: past its last operation
      EXPECT_EQ(RUNSTAGE::PAGESINPLACE, OUTCOME.REACHED) << AT;
      // The failure lies beyond the last operation of the run, so every operation has had its
      // turn. Otherwise the run met the failure and got over it, and the next one is tried.
      if (P.FAILAT > P.OPERATIONS) break;
      continue;
    }
    EXPECT_FALSE(OUTCOME.WHY.FATAL) << AT;
    EXPECT_EQ(EIO, OUTCOME.WHY.ERR) << AT;
    if (OUTCOME.REACHED == RUNSTAGE::PAGESSTAGED) {
      PLACING = true;
    } else {
      EXPECT_EQ(RUNSTAGE::EXTRACTED, OUTCOME.REACHED) << AT;
      // Once a failure has hit the placing, no later one may hit the writing, since the first page
      // is placed only after the last is written.
      EXPECT_FALSE(PLACING) << AT << ": the pages were all written before";
      STAGING = true;
    }
  }
  // Without these two checks the loop would also pass if it broke off early or only ever met one
  // kind of failure.
  EXPECT_TRUE(STAGING);
  EXPECT_TRUE(PLACING);
}

// Two runs alive at once in one process, each on a machine of its own and their steps taken in
// turn, give each the pages and the console text of a run on its own: the run's text without the
// banner and the summary line that the program's entry writes around it.
TEST(DOCUMENTATION, TwoRunsAliveAtOnceAreEachARunOnItsOwn) {
  static const struct { const char* SETTINGS; const char* SOURCE; const char* FIRST; } UNITS[] = {
      {"[COMMON]\nHINTS=YES\nCONSTINFO=YES\n",
       "unit U;\ninterface\nconst\n{S a size\n}\n  Size = 1;\ntype\n{O\nthe first\n}\n"
       "  TA=object\n  end;\nimplementation\n",
       "hint: \"{S\",comment and \"}\" should be on seperated lines at line :4\n"},
      {"", "unit Tiny;\ninterface\nimplementation\nend.\n", "memory at start: 65536KB\n"},
  };
  FAKEPLATFORM ALONE[2], TOGETHER[2];
  for (int I = 0; I < 2; ++I)
    for (FAKEPLATFORM* P : {&ALONE[I], &TOGETHER[I]}) {
      P->ARGS = {"u.pas"};
      P->FILES["u.pas"] = UNITS[I].SOURCE;
      P->FILES["kavrin.ini"] = UNITS[I].SETTINGS;
    }
  for (FAKEPLATFORM& P : ALONE) ASSERT_EQ(0, P.RUN());
  std::unique_ptr<DOCUMENTATION> D[2] = {std::make_unique<DOCUMENTATION>(),
                                         std::make_unique<DOCUMENTATION>()};
  // Each step is taken for both runs before the next step begins, so state shared between them
  // would show up in the pages or the console text of either.
  for (int I = 0; I < 2; ++I) ASSERT_FALSE(D[I]->INIT(TOGETHER[I], "u.pas"));
  for (int I = 0; I < 2; ++I) EXPECT_FALSE(D[I]->RUN());
  // Both hold what they extracted while either reports its memory.
  for (int I = 0; I < 2; ++I) D[I]->DONE();
  for (int I = 0; I < 2; ++I) {
    const std::string ROW = "unit " + std::to_string(I + 1);
    EXPECT_EQ(ALONE[I].FILES, TOGETHER[I].FILES) << ROW;
    std::vector<std::string> LINES = SPLITLINES(ALONE[I].OUT);
    // More than 8 lines must be there, or erasing the seven of the banner could run past the end.
    ASSERT_GT(LINES.size(), 8u) << ROW;
    LINES.erase(LINES.begin(), LINES.begin() + 7);  // the banner
    const auto SUMMARY = std::find_if(LINES.begin(), LINES.end(), [](const std::string& L) {
      return L.find(" hints and ") != std::string::npos;
    });
    // Erasing the end iterator is undefined, so the test stops here if no summary was found.
    ASSERT_NE(LINES.end(), SUMMARY) << ROW;
    LINES.erase(SUMMARY);
    std::string RUNTEXT;
    for (const std::string& L : LINES) RUNTEXT += L + "\n";
    EXPECT_EQ(RUNTEXT, TOGETHER[I].OUT) << ROW;
    EXPECT_EQ(0u, TOGETHER[I].OUT.find(UNITS[I].FIRST)) << ROW;
    EXPECT_NE(std::string::npos, TOGETHER[I].OUT.find("all memory was released exactly")) << ROW;
  }
  // The two files taken off are the source and the settings, which were there before the run.
  EXPECT_EQ(5u, TOGETHER[0].FILES.size() - 2) << "index, all, unit, consts and TA";
}

TEST(PLATFORMWRAPPER, ARunThroughTheWrapperIsTheRunOnWhatItWraps) {
  static const struct {
    const char* NAME;
    bool TERMINAL;  // and UTF-8, both streams
    const char* SOURCE;
    const char* READONLY;  // a name that cannot be created, or ""
  } CASES[] = {
      {"a run on a terminal", true,
       "unit U;\ninterface\ntype\n{O\nthe first\n}\n  TA=object\n  end;\n", ""},
      {"a fatal diagnostic", true, "unit U;\ninterface\n{S\n", ""},
      {"a page that cannot be created", false, "unit U;\ninterface\n", "unit.htm"},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM DIRECT, WRAPPED;
    for (FAKEPLATFORM* P : {&DIRECT, &WRAPPED}) {
      // Set alike on both machines, so that a question the wrapper answered itself, instead of
      // passing it on, would change the colours or the characters of its output.
      P->TERMINAL = P->ERRTERMINAL = P->UTF8 = C.TERMINAL;
      P->ARGS = {"u.pas"};
      P->FILES["u.pas"] = C.SOURCE;
      if (*C.READONLY != '\0') P->READONLY.insert(C.READONLY);
    }
    const int STATUS = DIRECT.RUN();
    PLATFORMWRAPPER WRAPPER(&WRAPPED);
    EXPECT_EQ(STATUS, KAVRIN2A(WRAPPER)) << C.NAME;
    EXPECT_EQ(DIRECT.OUT, WRAPPED.OUT) << C.NAME;
    EXPECT_EQ(DIRECT.ERR, WRAPPED.ERR) << C.NAME;
    EXPECT_EQ(DIRECT.FILES, WRAPPED.FILES) << C.NAME;
    // The attempts to take a lock leave no trace in the output or the files, so they are compared
    // on their own.
    EXPECT_EQ(DIRECT.LOCKTRIES, WRAPPED.LOCKTRIES) << C.NAME;
  }
}
