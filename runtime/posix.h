// The real platform: the process's standard streams, arguments and files.
#ifndef KAVRIN2A_RUNTIME_POSIX_H_
#define KAVRIN2A_RUNTIME_POSIX_H_

#include "runtime/platform.h"

// Makes the machine itself the platform, with the program's command line.
void INSTALLPOSIX(int ARGC, char** ARGV);

#endif  // KAVRIN2A_RUNTIME_POSIX_H_
