// One unit documented inside the running process, as kavrin2a documents it in a folder of its own.
#ifndef KAVRIN2A_SITE_UNITRUN_H_
#define KAVRIN2A_SITE_UNITRUN_H_

#include <string_view>

#include "site/site.h"

// Makes the process ready to document units one after the other: the runtime is taken over by a
// platform that drops console text and ends a unit's run, however it ends, back in RUNUNIT. The
// process's current folder is where the units' paths start from.
void STARTUNITRUNS();

// Documents U in the folder REL under the site's folder SITEFD (SITENAME in messages), made as
// needed without following a link: the folder gets "kavrin.ini" holding SETTINGS, then the
// unit's pages from a fresh document, exactly as a run of kavrin2a in that folder leaves them.
// Answers what the run gave back; a folder that cannot be made or entered fails the unit.
UNITRESULT RUNUNIT(const UNIT& U, int SITEFD, std::string_view SITENAME, std::string_view SETTINGS);

#endif  // KAVRIN2A_SITE_UNITRUN_H_
