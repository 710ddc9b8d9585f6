// Small string helpers shared by the whole program.
#ifndef KAVRIN2A_MODEL_USEFUL_H_
#define KAVRIN2A_MODEL_USEFUL_H_

#include <cstdint>

#include "model/text.h"

// A copy of S with the letters a to z in capitals; every other byte, letters above 127 included,
// stays as it is.
STRING USTRING(const STRING& S);

// The position of UPPER, a text in capitals, in the upper-case copy of S: POS(UPPER, USTRING(S)),
// found without making the copy.
int UPOS(std::string_view UPPER, const STRING& S);

// Whether S holds nothing but blanks and tabs.
bool BLANKONLY(std::string_view S);
// Whether S, with every blank and tab taken out and in capitals, is UPPER (a text in capitals):
// USTRING of S after DELALLZEROS equals UPPER, found without the copies.
bool ISONLY(std::string_view UPPER, std::string_view S);

// The decimal text of N: a minus sign when negative, no leading blanks or zeros.
STRING CSTR(std::int32_t N);

// CSTR(N) right-aligned in a field of at least WIDTH characters, blanks in front.
STRING PADDEDCSTR(std::int32_t N, int WIDTH);

#endif  // KAVRIN2A_MODEL_USEFUL_H_
