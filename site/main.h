// The whole run of kavrin2a-site, as its entry starts it and as a test may start it on platforms
// of its own.
#ifndef KAVRIN2A_SITE_MAIN_H_
#define KAVRIN2A_SITE_MAIN_H_

#include "runtime/posix.h"
#include "runtime/sitesystem.h"

// Documents the units of the command line of MACHINE, installed as the platform already, into
// their site, and gives back the exit status that the process is to end with (by HALT, which
// writes the console text still gathered): the site's own files are those of MACHINE (from the
// moment the site's folder is open, its FOLDER), its folders, units' runs and workers those of
// SYSTEM. Only a want of memory ends the process before it comes back.
[[nodiscard]] int SITE(POSIXPLATFORM& MACHINE, SITESYSTEM& SYSTEM);

#endif  // KAVRIN2A_SITE_MAIN_H_
