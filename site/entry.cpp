// The entry of kavrin2a-site: the machine as platform and as site system.

#include "runtime/posix.h"
#include "runtime/process.h"
#include "runtime/sitesystem.h"
#include "site/main.h"

int main(int argc, char** argv) {
  POSIXPLATFORM MACHINE;
  MACHINE.ARGC = argc;
  MACHINE.ARGV = argv;
  MACHINE.TAKEPROCESS();
  INSTALLPLATFORM(MACHINE);
  SETPROGRAMNAME("kavrin2a-site");
  POSIXSITESYSTEM SYSTEM;
  HALT(SITE(MACHINE, SYSTEM));
}
