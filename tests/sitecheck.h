// A check of a generated site: every link and frame source names a page of the same run.
#ifndef KAVRIN2A_TESTS_SITECHECK_H_
#define KAVRIN2A_TESTS_SITECHECK_H_

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fakeplatform.h"

// Every HREF="..." and SRC="..." (in any letter case) of the files that the run wrote whose
// target is no file that the run wrote, as "page: target", by page name. A page left by an
// earlier run does not count as written. Empty for a site whose links all resolve.
inline std::vector<std::string> BROKENLINKS(const FAKEPLATFORM& P) {
  const std::set<std::string> WRITTEN(P.WRITTEN.begin(), P.WRITTEN.end());
  std::vector<std::string> BROKEN;
  for (const std::string& PAGE : WRITTEN) {
    const auto FILE = P.FILES.find(PAGE);
    if (FILE == P.FILES.end()) continue;
    const std::string& TEXT = FILE->second;
    std::string UPPER = TEXT;
    for (char& C : UPPER) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    for (const std::string_view ATTR : {"HREF=\"", "SRC=\""}) {
      for (auto AT = UPPER.find(ATTR); AT != std::string::npos; AT = UPPER.find(ATTR, AT + 1)) {
        const auto FROM = AT + ATTR.size();
        const auto TO = TEXT.find('"', FROM);
        const std::string TARGET = TEXT.substr(FROM, TO == std::string::npos ? TO : TO - FROM);
        if (!WRITTEN.count(TARGET)) BROKEN.push_back(PAGE + ": " + TARGET);
      }
    }
  }
  return BROKEN;
}

#endif  // KAVRIN2A_TESTS_SITECHECK_H_
