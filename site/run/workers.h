// The units documented, and their pages written, by worker processes, each taking unit after
// unit, or job after job.
#ifndef KAVRIN2A_SITE_RUN_WORKERS_H_
#define KAVRIN2A_SITE_RUN_WORKERS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/failure.h"
#include "runtime/platform.h"
#include "runtime/sitesystem.h"
#include "site/includes.h"
#include "site/site.h"

// Documents every unit of UNITS but the refused ones with JOBS worker processes of SYS (fewer when
// there are fewer units), each a fork of this process that runs the units given to it in turn
// (site/run/unitrun.h) and sends back their results. RESULTS gets the result of each unit at the
// unit's place, a refused unit failed with its REFUSED text; ARRIVED is called with that place as
// each result comes in, in whatever order the workers finish. Before a unit's run creates anything
// in its folder, LIST is called with the paths (below the site's folder) of the files it may
// create there, those of other units with them, and the run waits until LIST has answered: 0 once
// they are listed, or an error number. Answers 0 when every unit has its result. The site cannot
// go on, and the answer is 3 with FAILURE saying why ("OPERATION: REASON"), when no worker can be
// started (one that cannot be started leaves the units to the others), when a worker ends before
// its unit is done, when a unit fails for want of descriptors, processes or memory (EMFILE,
// ENFILE, EAGAIN, ENOMEM), which is no fault of the unit, or when LIST fails (FAILURE names the
// site's list under DIR); a worker ended by SIGINT, SIGTERM or SIGHUP is an interruption,
// answered by 128 + its number. Either way the workers still at work are ended first. While
// workers run, an interruption of this process ends every one of them before the process ends.
// Each unit is also read by the site's own reading, its include files under ROOTS (none: only
// the unit's own bytes). MACHINE tells the reasons of the system's errors in FAILURE.
int RUNWORKERS(SITESYSTEM& SYS, PLATFORM& MACHINE, const std::vector<UNIT>& UNITS, int JOBS,
               int SITEFD, const std::string& DIR, std::string_view SETTINGS,
               std::vector<UNITRESULT>& RESULTS,
               const std::function<void(std::size_t)>& ARRIVED,
               const std::function<int(const std::vector<std::string>& PATHS)>& LIST,
               std::string& FAILURE, const INCLUDEROOTS* ROOTS = nullptr);

// Does JOB(I) for every I below COUNT in up to JOBS worker processes of SYS, each a fork of this
// process, so that it holds all that this one holds; each begins with BEGIN, with interruptions
// held, and takes job after job in order as the others finish theirs. A job that gives back a
// failed operation ends its worker with the status of the process's failures, the failure said
// on standard error there (REPORTFAILURE); an interruption ends it with 128 + n. Answers 0 when
// every job is done, else the status the site ends with: that of the worker's failure (FAILURE
// stays empty, for it was said), 128 + n for an interruption, or SITEFAILED with FAILURE saying
// why ("OPERATION: REASON", WHAT(I) naming job I in it) when no worker can be started or a worker
// is lost otherwise. Either way the workers still at work are ended first; meanwhile an
// interruption of this process ends every one of them before the process ends. MACHINE tells the
// reasons of the system's errors in FAILURE.
int RUNJOBS(SITESYSTEM& SYS, PLATFORM& MACHINE, std::size_t COUNT, int JOBS,
            const std::function<void()>& BEGIN, const std::function<FAILURE(std::size_t)>& JOB,
            const std::function<std::string(std::size_t)>& WHAT, std::string& FAILURE);

#endif  // KAVRIN2A_SITE_RUN_WORKERS_H_
