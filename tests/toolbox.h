// The test toolbox: files read whole, console text split into lines, and a document or a whole
// run carried to its fatal end with the console text that end leaves. It brings the fake
// platform and the document probe with it, so a test file includes this header alone.
#ifndef KAVRIN2A_TESTS_TOOLBOX_H_
#define KAVRIN2A_TESTS_TOOLBOX_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fakeplatform.h"
#include "tests/probe.h"

// The bytes of the file at PATH as they stand; empty when it cannot be opened, and what could be
// read when a read fails (a file of /proc whose process has ended).
inline std::string READWHOLE(const std::filesystem::path& PATH) {
  std::ifstream IN(PATH, std::ios::binary);
  std::ostringstream BYTES;
  if (IN) BYTES << IN.rdbuf();  // a failed read sets a bit of BYTES, it throws nothing
  return BYTES.str();
}

// The lines of TEXT without their "\n". Text after the last "\n" is a last line of its own, so
// nothing of TEXT is lost; an empty TEXT has no lines.
inline std::vector<std::string> SPLITLINES(const std::string& TEXT) {
  std::vector<std::string> R;
  std::size_t FROM = 0;
  for (std::size_t AT; (AT = TEXT.find('\n', FROM)) != std::string::npos; FROM = AT + 1)
    R.push_back(TEXT.substr(FROM, AT - FROM));
  if (FROM < TEXT.size()) R.push_back(TEXT.substr(FROM));
  return R;
}

// The console text of a fatal diagnostic TEXT at line LINE, after HINTS hints, that ends a run
// in which everything stored was released, on a console that is not a terminal.
inline std::string FATALOUT(const std::string& TEXT, int LINE, int HINTS = 0) {
  return "fatal: " + TEXT + " at line :" + std::to_string(LINE) +
         "\nmemory at end  : 65536KB\nall memory was released exactly\n" + std::to_string(HINTS) +
         " hints and 0 warnings and a fatal error occured\n";
}

// Success when STATUS is 1 and OUT is WANT, or only ends in WANT when ENDING; else what differs.
inline testing::AssertionResult CHECKFATAL(int STATUS, const std::string& OUT,
                                           const std::string& WANT, bool ENDING) {
  const bool ENDS = OUT.size() >= WANT.size() && OUT.substr(OUT.size() - WANT.size()) == WANT;
  const bool TEXTRIGHT = ENDING ? ENDS : OUT == WANT;
  if (STATUS == 1 && TEXTRIGHT) return testing::AssertionSuccess();
  testing::AssertionResult R = testing::AssertionFailure();
  if (STATUS != 1) R << "exit status " << STATUS << " where 1 was expected\n";
  if (!TEXTRIGHT) {
    R << "console text:\n" << OUT << "\n" << (ENDING ? "does not end in" : "is not") << ":\n";
    R << WANT;
  }
  return R;
}

// Runs OPERATION on the document of P and tells whether it ended on the fatal diagnostic TEXT at
// line LINE after HINTS hints: exit status 1, and a console text that is BEFORE (the lines of
// those hints, as written) followed by FATALOUT, so that every text stored since P was made is
// released again.
template <typename FN>
testing::AssertionResult ENDSFATAL(DOCUMENTATIONPROBE& P, FN&& OPERATION, const std::string& TEXT,
                                   int LINE, int HINTS = 0, const std::string& BEFORE = "") {
  const int STATUS = P.CALL(OPERATION);
  return CHECKFATAL(STATUS, P.PLATFORM.OUT, BEFORE + FATALOUT(TEXT, LINE, HINTS), false);
}

// Runs the whole program on P and tells whether it ended on the fatal diagnostic TEXT at line
// LINE after HINTS hints: exit status 1 and a console text that ends in FATALOUT.
inline testing::AssertionResult ENDSFATAL(FAKEPLATFORM& P, const std::string& TEXT, int LINE,
                                          int HINTS = 0) {
  const int STATUS = P.RUN();
  return CHECKFATAL(STATUS, P.OUT, FATALOUT(TEXT, LINE, HINTS), true);
}

#endif  // KAVRIN2A_TESTS_TOOLBOX_H_
