// How the program names itself and the names it shows in the lines it writes on standard error.
#ifndef KAVRIN2A_RUNTIME_NAMES_H_
#define KAVRIN2A_RUNTIME_NAMES_H_

#include <string>
#include <string_view>

// Names the program in the lines it writes on standard error: "kavrin2a" unless set. NAME is kept
// as a view, so it is a text that lasts (a literal).
void SETPROGRAMNAME(std::string_view NAME);
std::string_view PROGRAMNAME();

// NAME as it is shown in a message: control bytes (0x00 to 0x1F and 0x7F to 0x9F) are written as
// "\x" and two lower-case hex digits, every other byte as it is.
std::string SHOWNNAME(std::string_view NAME);

#endif  // KAVRIN2A_RUNTIME_NAMES_H_
