// One unit documented inside the running process, as kavrin2a documents it in a folder of its own.
#ifndef KAVRIN2A_SITE_RUN_UNITRUN_H_
#define KAVRIN2A_SITE_RUN_UNITRUN_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sitesystem.h"
#include "site/includes.h"
#include "site/site.h"

// Tells the site the names of files that the run is about to create in the unit's folder, and
// waits until the site has listed them: 0, or the error number that keeps the run from going on.
using TELLSITE = std::function<int(const std::vector<std::string>& NAMES)>;

// The names of the files that a unit's run in the process numbered PROCESS (a worker) may create
// in its folder before it has read the unit: "kavrin.ini" and its temporary files. The site lists
// them before it gives a unit to a worker.
std::vector<std::string> FIRSTFILES(unsigned PROCESS);

struct UNITPLATFORM;

// The runs of units in this process, one after the other on SYS. Each run is handed a platform of
// its own, which drops console text; every run gives back how it ended, and RUN tells it. While
// it lives that platform is the process's too (INSTALLPLATFORM), the one a lack of memory ends the
// worker through; the platform installed before is installed again when it is gone. The
// process's current folder is where the units' paths start from. Each run has a document of its
// own: nothing of one unit's run is left for the next.
class UNITRUNS {
 public:
  // Each unit is also read by the site's own reading (READAPI), its include files under ROOTS
  // (none: only the unit's own bytes), once the core's run has ended.
  explicit UNITRUNS(SITESYSTEM& SYS, const INCLUDEROOTS* ROOTS = nullptr);
  ~UNITRUNS();
  UNITRUNS(const UNITRUNS&) = delete;
  UNITRUNS& operator=(const UNITRUNS&) = delete;

  // Documents U in the folder REL under the site's folder SITEFD (SITENAME in messages), made as
  // needed through SYS without following a link, and entered: the folder gets "kavrin.ini"
  // holding SETTINGS, then the unit's pages from a fresh document, exactly as a run of kavrin2a
  // in that folder leaves them. The names of FIRSTFILES are taken as listed; before anything else
  // is created in the folder (its pages, their temporary files), TELL is given every name that
  // the run may create next, and a run that TELL does not let go on fails there, having created
  // nothing more. Answers what the run gave back; a folder that cannot be made or entered fails
  // the unit.
  UNITRESULT RUN(const UNIT& U, int SITEFD, std::string_view SITENAME, std::string_view SETTINGS,
                 const TELLSITE& TELL);

 private:
  std::unique_ptr<UNITPLATFORM> MACHINE;
  PLATFORM* BEFORE;
  unsigned BEFOREPROCESS;
  INCLUDEROOTS ROOTS;
};

#endif  // KAVRIN2A_SITE_RUN_UNITRUN_H_
