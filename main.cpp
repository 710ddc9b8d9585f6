// The program: the machine as platform, then the main sequence.

#include "kavrin2a.h"
#include "runtime/posix.h"

int main(int argc, char** argv) {
  INSTALLPOSIX(argc, argv);
  KAVRIN2A();
}
