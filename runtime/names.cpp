// The program's name and the names shown in its messages.

#include "runtime/names.h"

#include <string>

#include "runtime/slots.h"

void SETPROGRAMNAME(std::string_view NAME) { SLOTS.PROGRAM = NAME; }

std::string_view PROGRAMNAME() { return SLOTS.PROGRAM; }

std::string SHOWNNAME(std::string_view NAME) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string S;
  for (const char CH : NAME) {
    // Where char is signed, a byte from 0x80 up would be negative, pass as a control byte and
    // index HEX below its start.
    const auto C = static_cast<unsigned char>(CH);
    if (C <= 0x1F || (C >= 0x7F && C <= 0x9F)) {
      S += "\\x";
      // High half first: 0x1B gives 1, then 11, written "1b".
      S += HEX[C >> 4];
      S += HEX[C & 15];
    } else {
      S += CH;
    }
  }
  return S;
}
