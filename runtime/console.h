// Console text: writing, the 16 colours of the PC palette and clearing the screen. Colour and
// clearing reach the console only when it is a terminal; otherwise only the text is written. A
// console that cannot be written to does not stop the program: its text is dropped from the
// first failed write on, and the failure is kept for the way out.
#ifndef KAVRIN2A_RUNTIME_CONSOLE_H_
#define KAVRIN2A_RUNTIME_CONSOLE_H_

#include <string_view>

// Clears the screen and puts the cursor home.
void CLRSCR();
// Sets the text colour N (0 to 15) of the PC palette.
void TEXTCOLOR(int N);
// Writes S, with or without a line end.
void WRITE(std::string_view S);
void WRITELN(std::string_view S = {});
// Writes what standard output has gathered.
void FLUSHCONSOLE();
// Writes LINE on standard error, after the console text written so far.
void WRITEERRORLINE(std::string_view LINE);

// Whether a colour has been set on a terminal since the console was started.
bool COLOURWASSET();
// The error number of the first failed write of console text; 0 while none failed.
int CONSOLEFAILURE();
// Forgets the colour and failure state; for a fresh start of the program.
void RESETCONSOLE();

#endif  // KAVRIN2A_RUNTIME_CONSOLE_H_
