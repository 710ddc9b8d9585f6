// Letter case of the ASCII letters: A to Z and a to z are the only letters with a case; every
// other byte, those above 127 among them, stays as it is.
#ifndef KAVRIN2A_RUNTIME_ASCII_H_
#define KAVRIN2A_RUNTIME_ASCII_H_

#include <cstddef>
#include <string>
#include <string_view>

// The small letter of a capital A to Z, the capital of a small a to z; any other byte as it is.
constexpr char SMALLLETTER(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C | 0x20) : C;
}
// The capital is written without a branch, so that a loop over a line widens.
constexpr char CAPITALLETTER(char C) {
  return static_cast<char>(C - (static_cast<unsigned char>(C - 'a') < 26 ? 32 : 0));
}

// A copy of S with every capital A to Z in its small letter.
inline std::string SMALLLETTERS(std::string_view S) {
  std::string R(S);
  for (char& C : R) C = SMALLLETTER(C);
  return R;
}

// Whether S begins with HEAD, and whether A and B are the same text, but for the case of letters.
inline bool BEGINSBLIND(std::string_view S, std::string_view HEAD) {
  if (S.size() < HEAD.size()) return false;
  for (std::size_t I = 0; I < HEAD.size(); ++I)
    if (SMALLLETTER(S[I]) != SMALLLETTER(HEAD[I])) return false;
  return true;
}
inline bool SAMEBLIND(std::string_view A, std::string_view B) {
  return A.size() == B.size() && BEGINSBLIND(A, B);
}

#endif  // KAVRIN2A_RUNTIME_ASCII_H_
