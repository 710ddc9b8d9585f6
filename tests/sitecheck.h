// A check of a generated site: every link and frame source names a page of the same run.
#ifndef KAVRIN2A_TESTS_SITECHECK_H_
#define KAVRIN2A_TESTS_SITECHECK_H_

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/fakeplatform.h"

// The file that the link target TARGET, as written in a quoted attribute, names for a browser:
// the character references of "&", "<", ">" and '"' read back first, then every "%" and two
// hexadecimal digits.
inline std::string LINKEDFILE(std::string_view TARGET) {
  std::string S;
  static const std::pair<std::string_view, char> REFERENCES[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  while (!TARGET.empty()) {
    bool READ = false;
    for (const auto& [REFERENCE, C] : REFERENCES)
      if (TARGET.substr(0, REFERENCE.size()) == REFERENCE) {
        S += C;
        TARGET.remove_prefix(REFERENCE.size());
        READ = true;
      }
    if (!READ) {
      S += TARGET[0];
      TARGET.remove_prefix(1);
    }
  }
  std::string FILE;
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '%' && I + 2 < S.size() && std::isxdigit(static_cast<unsigned char>(S[I + 1])) &&
        std::isxdigit(static_cast<unsigned char>(S[I + 2]))) {
      FILE += static_cast<char>(std::stoi(S.substr(I + 1, 2), nullptr, 16));
      I += 2;
    } else {
      FILE += S[I];
    }
  }
  return FILE;
}

// Every HREF="..." and SRC="..." (in any letter case) of the files that the run wrote whose
// target is no file that the run wrote, as "page: target" (the target as the page has it), by
// page name. A page left by an earlier run does not count as written. Empty for a site whose
// links all resolve.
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
        if (!WRITTEN.count(LINKEDFILE(TARGET))) BROKEN.push_back(PAGE + ": " + TARGET);
      }
    }
  }
  return BROKEN;
}

#endif  // KAVRIN2A_TESTS_SITECHECK_H_
