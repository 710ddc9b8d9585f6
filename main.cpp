// The program: the machine as platform, then the main sequence.

#include "kavrin2a.h"
#include "runtime/posix.h"

int main(int argc, char** argv) {
  POSIXPLATFORM MACHINE;  // alive until the process ends
  MACHINE.ARGC = argc;
  MACHINE.ARGV = argv;
  MACHINE.TAKEPROCESS();
  MACHINE.EXIT(KAVRIN2A(MACHINE));
}
