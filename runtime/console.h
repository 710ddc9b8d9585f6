// Console text: writing, the 16 colours of the PC palette and clearing the screen. Colour and
// clearing reach the console only when it is a terminal; otherwise only the text is written.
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

// Whether a colour has been set on a terminal since the console was started.
bool COLOURWASSET();
// Forgets the colour state; for a fresh start of the program.
void RESETCONSOLE();

#endif  // KAVRIN2A_RUNTIME_CONSOLE_H_
