// The process's platform and the names of the program's temporary files.

#include "runtime/platform.h"

#include <string>

#include "runtime/slots.h"

namespace {
constexpr std::string_view TEMPORARYHEAD = ".kavrin2a-";
}  // namespace

void SETPLATFORM(PLATFORM& P, unsigned NUMBER) {
  SLOTS.MACHINE = &P;
  SLOTS.PROCESS = NUMBER;
}

PLATFORM* INSTALLEDPLATFORM() { return SLOTS.MACHINE; }

unsigned INSTALLEDPROCESS() { return SLOTS.PROCESS; }

std::string TEMPORARYNAME(unsigned N, bool OLD) { return TEMPORARYNAMEOF(SLOTS.PROCESS, N, OLD); }

std::string TEMPORARYNAMEOF(unsigned PROCESS, unsigned N, bool OLD) {
  std::string NAME(TEMPORARYHEAD);
  if (N != 0) {
    NAME += std::to_string(PROCESS);
    NAME += '-';
  }
  NAME += std::to_string(N);
  NAME += OLD ? ".old" : ".tmp";
  return NAME;
}

namespace {
// Whether S is one or more decimal digits.
bool DIGITSONLY(std::string_view S) {
  if (S.empty()) return false;
  for (const char C : S)
    if (C < '0' || C > '9') return false;
  return true;
}
}  // namespace

bool ISTEMPORARYNAME(std::string_view NAME) {
  if (NAME.size() <= TEMPORARYHEAD.size() + 4 ||
      NAME.substr(0, TEMPORARYHEAD.size()) != TEMPORARYHEAD)
    return false;
  const std::string_view TAIL = NAME.substr(NAME.size() - 4);
  if (TAIL != ".tmp" && TAIL != ".old") return false;
  // The process's number and the file's, or the file's alone as earlier versions wrote it.
  const std::string_view NUMBERS =
      NAME.substr(TEMPORARYHEAD.size(), NAME.size() - TEMPORARYHEAD.size() - 4);
  const std::size_t DASH = NUMBERS.find('-');
  if (DASH == std::string_view::npos) return DIGITSONLY(NUMBERS);
  return DIGITSONLY(NUMBERS.substr(0, DASH)) && DIGITSONLY(NUMBERS.substr(DASH + 1));
}
