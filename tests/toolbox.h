// The test toolbox: files read whole and console text split into lines. It brings the fake
// platform and the document probe with it, so a test file includes this header alone.
#ifndef KAVRIN2A_TESTS_TOOLBOX_H_
#define KAVRIN2A_TESTS_TOOLBOX_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fakeplatform.h"
#include "tests/probe.h"

// The bytes of the file at PATH as they stand; empty when it cannot be opened.
inline std::string READWHOLE(const std::filesystem::path& PATH) {
  std::ifstream IN(PATH, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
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

#endif  // KAVRIN2A_TESTS_TOOLBOX_H_
