// The units documented by worker processes, each taking unit after unit.
#ifndef KAVRIN2A_SITE_WORKERS_H_
#define KAVRIN2A_SITE_WORKERS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/site.h"

// Documents every unit of UNITS with JOBS worker processes (fewer when there are fewer units),
// each a fork of this process that runs the units given to it in turn (site/unitrun.h) and sends
// back their results. RESULTS gets the result of each unit at the unit's place; ARRIVED is
// called with that place as each result comes in, in whatever order the workers finish. Before a
// unit's run creates anything in its folder, LIST is called with the paths (below the site's
// folder) of the files it may create there, those of other units with them, and the run waits
// until LIST has answered: 0 once they are listed, or an error number, which ends every worker
// and the run as a failed write of the site's list under DIR. A worker that ends before its unit
// is done fails that unit, whose files are then the names listed for it. While workers run, an
// interruption ends every one of them before the process ends.
void RUNWORKERS(const std::vector<UNIT>& UNITS, int JOBS, int SITEFD, const std::string& DIR,
                std::string_view SETTINGS, std::vector<UNITRESULT>& RESULTS,
                const std::function<void(std::size_t)>& ARRIVED,
                const std::function<int(const std::vector<std::string>& PATHS)>& LIST);

#endif  // KAVRIN2A_SITE_WORKERS_H_
