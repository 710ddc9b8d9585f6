// The installed platform and the names of the program's temporary files.

#include "runtime/platform.h"

#include <cassert>
#include <string>

namespace {
PLATFORM* INSTALLED = nullptr;

constexpr std::string_view TEMPORARYHEAD = ".kavrin2a-";
}  // namespace

void SETPLATFORM(PLATFORM& P) { INSTALLED = &P; }

PLATFORM& THEPLATFORM() {
  assert(INSTALLED != nullptr);
  return *INSTALLED;
}

std::string TEMPORARYNAME(unsigned N, bool OLD) {
  std::string NAME(TEMPORARYHEAD);
  NAME += std::to_string(N);
  NAME += OLD ? ".old" : ".tmp";
  return NAME;
}

bool ISTEMPORARYNAME(std::string_view NAME) {
  if (NAME.size() <= TEMPORARYHEAD.size() + 4 ||
      NAME.substr(0, TEMPORARYHEAD.size()) != TEMPORARYHEAD)
    return false;
  const std::string_view TAIL = NAME.substr(NAME.size() - 4);
  if (TAIL != ".tmp" && TAIL != ".old") return false;
  const std::string_view DIGITS =
      NAME.substr(TEMPORARYHEAD.size(), NAME.size() - TEMPORARYHEAD.size() - 4);
  for (const char C : DIGITS)
    if (C < '0' || C > '9') return false;
  return true;
}
