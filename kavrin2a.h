// The program's main sequence, callable in-process on whatever platform is installed.
#ifndef KAVRIN2A_KAVRIN2A_H_
#define KAVRIN2A_KAVRIN2A_H_

// Clears the console, writes the banner, and with exactly one argument documents the unit it
// names: settings, extraction, pages, summary line and memory report. It takes every way out but
// the end of the process itself (LEAVE) and gives back the status to end it with: 0 after a run
// or a wrong argument count, 1 after a fatal diagnostic, the system's error number after a failed
// file operation. Only a lack of memory ends the process on the way (OUTOFMEMORY).
int KAVRIN2A();

#endif  // KAVRIN2A_KAVRIN2A_H_
