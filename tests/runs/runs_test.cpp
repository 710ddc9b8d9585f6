// End-to-end runs of the whole program over the fixture folders in tests/runs/NAME/:
//   in/       files put into the current directory before the run
//   args      the command-line arguments, one a line (absent: none)
//   out/      the files the run must leave, byte for byte; no other file may be written
//   console   what the run prints on standard output (no terminal)
//   stderr    what it prints on standard error (absent: nothing)
//   status    its exit status (absent: 0)

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/toolbox.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> FOLDER(const fs::path& DIR) {
  std::map<std::string, std::string> R;
  if (!fs::is_directory(DIR)) return R;
  for (const auto& E : fs::directory_iterator(DIR))
    if (E.is_regular_file()) R[E.path().filename().string()] = READWHOLE(E.path());
  return R;
}

class RUNS : public testing::TestWithParam<std::string> {};

TEST_P(RUNS, ConsoleFilesAndStatusAsExpected) {
  const fs::path CASE = fs::path(KAVRIN2A_RUNS) / GetParam();
  FAKEPLATFORM P;
  P.FILES = FOLDER(CASE / "in");
  P.ARGS = SPLITLINES(READWHOLE(CASE / "args"));

  const int STATUS = P.RUN();

  const std::string WANTSTATUS = fs::exists(CASE / "status") ? READWHOLE(CASE / "status") : "0";
  EXPECT_EQ(std::stoi(WANTSTATUS), STATUS);
  EXPECT_EQ(READWHOLE(CASE / "console"), P.OUT);
  EXPECT_EQ(fs::exists(CASE / "stderr") ? READWHOLE(CASE / "stderr") : "", P.ERR);
  std::map<std::string, std::string> WANT = FOLDER(CASE / "in");
  for (const auto& [NAME, TEXT] : FOLDER(CASE / "out")) WANT[NAME] = TEXT;
  std::set<std::string> NAMES;
  for (const auto& [NAME, TEXT] : WANT) NAMES.insert(NAME);
  for (const auto& [NAME, TEXT] : P.FILES) NAMES.insert(NAME);
  for (const std::string& NAME : NAMES) {
    if (!WANT.count(NAME)) {
      ADD_FAILURE() << "unexpected file " << NAME;
    } else if (!P.FILES.count(NAME)) {
      ADD_FAILURE() << "missing file " << NAME;
    } else {
      EXPECT_EQ(WANT[NAME], P.FILES[NAME]) << "file " << NAME;
    }
  }
}

std::vector<std::string> CASES() {
  std::vector<std::string> R;
  for (const auto& E : fs::directory_iterator(KAVRIN2A_RUNS))
    if (E.is_directory() && fs::exists(E.path() / "console")) R.push_back(E.path().filename().string());
  std::sort(R.begin(), R.end());
  return R;
}

INSTANTIATE_TEST_SUITE_P(FIXTURES, RUNS, testing::ValuesIn(CASES()),
                         [](const testing::TestParamInfo<std::string>& I) {
                           std::string N;
                           for (char C : I.param) N += std::isalnum(static_cast<unsigned char>(C)) ? C : 'X';
                           return N;
                         });

}  // namespace
