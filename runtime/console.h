// Console text: writing, the 16 colours of the PC palette and clearing the screen. Colour and
// clearing reach the console only when it is a terminal; otherwise only the text is written. A
// console that cannot be written to does not stop the program: its text is dropped from the
// first failed write on, and the failure is kept for the way out.
#ifndef KAVRIN2A_RUNTIME_CONSOLE_H_
#define KAVRIN2A_RUNTIME_CONSOLE_H_

#include <string_view>

struct CONSOLEPLATFORM;

// The console of one owner (a run, or a program's own text), written through the console of the
// platform it is given, which it is given before its first text.
class CONSOLEOUT {
 public:
  CONSOLEOUT() = default;
  explicit CONSOLEOUT(CONSOLEPLATFORM& P) : ON(&P) {}
  // Writes through P from now on.
  void USE(CONSOLEPLATFORM& P) { ON = &P; }

  // Clears the screen and puts the cursor home.
  void CLRSCR();
  // Sets the text colour N (0 to 15) of the PC palette.
  void TEXTCOLOR(int N);
  // Writes S, with or without a line end.
  void WRITE(std::string_view S);
  void WRITELN(std::string_view S = {});
  // Writes what standard output has gathered.
  void FLUSH();
  // Writes LINE on standard error, after the console text written so far.
  void WRITEERRORLINE(std::string_view LINE);

  // Whether a colour has been set on a terminal since the console was started.
  bool COLOURWASSET() const { return COLOURSET; }
  // The error number of the first failed write of console text; 0 while none failed.
  int FAILURE() const { return FAILED; }

 private:
  CONSOLEPLATFORM& THE() const;
  void OUT(std::string_view S);
  CONSOLEPLATFORM* ON = nullptr;
  bool COLOURSET = false;
  int FAILED = 0;
};

// The console of the process's own text, the one that every way out resets and flushes (HALT):
// the one installed last, or else one of the process's own, started afresh on the process's
// platform whenever one is installed. A program installs the console of its run for the ways out.
void INSTALLCONSOLE(CONSOLEOUT* C);  // null gives the process's own back
CONSOLEOUT& THECONSOLE();
// Forgets the colour and failure state of the process's own console; for a fresh start of the
// program.
void RESETCONSOLE();

// The same operations on THECONSOLE().
inline void CLRSCR() { THECONSOLE().CLRSCR(); }
inline void TEXTCOLOR(int N) { THECONSOLE().TEXTCOLOR(N); }
inline void WRITE(std::string_view S) { THECONSOLE().WRITE(S); }
inline void WRITELN(std::string_view S = {}) { THECONSOLE().WRITELN(S); }
inline void FLUSHCONSOLE() { THECONSOLE().FLUSH(); }
inline void WRITEERRORLINE(std::string_view LINE) { THECONSOLE().WRITEERRORLINE(LINE); }
inline bool COLOURWASSET() { return THECONSOLE().COLOURWASSET(); }
inline int CONSOLEFAILURE() { return THECONSOLE().FAILURE(); }

#endif  // KAVRIN2A_RUNTIME_CONSOLE_H_
