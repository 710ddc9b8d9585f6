// The program's main sequence, callable in-process on the platform it is handed.
#ifndef KAVRIN2A_KAVRIN2A_H_
#define KAVRIN2A_KAVRIN2A_H_

// Makes MACHINE the process's platform (INSTALLPLATFORM), clears its console, writes the banner,
// and with exactly one argument documents the unit it names: settings, extraction, pages, summary
// line and memory report. It takes every way out but the end of the process itself (LEAVE) and
// gives back the status to end it with: 0 after a run or a wrong argument count, 1 after a fatal
// diagnostic, the system's error number after a failed file operation. Only a lack of memory ends
// the process on the way (OUTOFMEMORY).
struct PLATFORM;

int KAVRIN2A(PLATFORM& MACHINE);

#endif  // KAVRIN2A_KAVRIN2A_H_
