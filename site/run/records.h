// The site's records of its last run, so that a run documents again only what changed since:
// for each unit, its result and what its run read and looked for, told by the size, times and
// identity of each file; for each file of the site, the same of it as it was written; and what
// the whole run depended on (its options, settings, working folder and the program's own file).
// They stand in one file of the site's folder (RECORDSNAME), written whole as the site's other
// files are; records that are torn, damaged or of another version count as none.
#ifndef KAVRIN2A_SITE_RUN_RECORDS_H_
#define KAVRIN2A_SITE_RUN_RECORDS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/failure.h"
#include "runtime/sitesystem.h"
#include "site/run/manifest.h"
#include "site/run/options.h"
#include "site/site.h"

// In a worker: the unit's run RUN, with what it read kept in its result's INPUTS: the moment it
// began, the FILESTAMP of the unit's source taken then, those of every file that decided one of
// its include lookups, and the paths tried that held no regular file.
UNITRESULT RECORDEDRUN(SITESYSTEM& SYS, const std::string& PATH,
                       const std::function<UNITRESULT()>& RUN);

// What the site's output depends on beside its units: the options that change it, the bytes of
// the settings, the working folder and the program's own file (its FILESTAMP, so that another
// build counts as another program).
std::string RUNKEY(SITESYSTEM& SYS, const OPTIONS& O, std::string_view SETTINGS);

// What a run takes over from the records of the last one in the folder S, KEY kept for its own.
// Without records that hold for KEY every unit is documented and every page made (FOUND false).
// Otherwise a unit is documented again (REDO) when it was not recorded, when any of its inputs
// changed since (a file whose stamp differs, or whose recorded time of change is less than a second
// before its run began, or a path that now holds a regular file where none was), or when a file of
// its folder in the site changed or is gone; the others take their recorded RESULTS. A unit's API
// and source pages are made again (APIAGAIN) when one of them changed or is gone; the project
// pages when one of the site's other files did (PROJECTAGAIN). SETCHANGED: the units, or the
// folders kept, are not those recorded. WHOLE: the project's files are all made again, not only
// those that the changed results (CHANGED, each unit's place with its recorded result in
// OLDRESULTS) may change.
struct RERUN {
  std::string KEY;
  bool FOUND = false;
  bool SETCHANGED = true;
  bool PROJECTAGAIN = true;
  bool WHOLE = true;
  std::vector<std::size_t> CHANGED;
  std::unordered_map<std::size_t, UNITRESULT> OLDRESULTS;  // of the units documented again
  // The names' order of the recorded results (PACKEDORDER, site/pages/namerows.h), and that of
  // this run's, which the records keep.
  std::string OLDORDER, NEWORDER;
  std::vector<bool> REDO, APIAGAIN;
  std::vector<UNITRESULT> RESULTS;
  std::vector<std::uint64_t> OLDHASH;  // each unit's recorded result, inputs aside; 0 for none
  std::vector<std::vector<std::string>> OLDNAMES;  // the names it was recorded under, small
  std::vector<std::string> GONENAMES;  // the names of the recorded units that are gone, small
  // The recorded unit (its path and folder, with a NUL between) that made each source page.
  std::unordered_map<std::string, std::string> OLDOWNERS;
  FILESTAMP RESULTSSTAMP;  // the file of the recorded readings, and its check
  std::uint64_t RESULTSCHECK = 0;
};
RERUN PLANRERUN(const SITEFOLDER& S, const std::string& KEY, const std::vector<UNIT>& UNITS,
                const std::vector<std::string>& KEPT);

// Once the units UNITS that were documented again have their RESULTS: marks in APIAGAIN every
// unit whose API and source pages are made again (those of the units documented again, of every
// unit that uses one whose result changed or that is gone, by either its old or its new name,
// System being used by all, and of every unit that now makes a source page that another unit made
// before, being the first to read its file), sets PROJECTAGAIN when
// the project's pages may change (the set of units or a result changed, or one of them changed
// or is gone), lists in CHANGED the units whose results changed (WHOLE when one of them has no
// recorded result), and answers whether the run writes anything at all.
bool SETTLERERUN(RERUN& P, const std::vector<UNIT>& UNITS, std::vector<UNITRESULT>& RESULTS);

// Puts the records of this run in place in the site's folder DIR (opened as S), after every
// other file: KEY, the units and their RESULTS, the folders KEPT, and the stamp of each of FILES
// (the site's list), with the unit whose run or pages made it; with LEFTOVERS (files of the list
// that could not be removed) the next run writes the whole site again. The file of the units'
// readings stays as it is when P, the plan of the run, says that no result changed. Gives back the
// failed operation.
FAILURE WRITERECORDS(SITEFOLDER& S, const std::string& DIR, const std::string& KEY,
                     const std::vector<UNIT>& UNITS, std::vector<UNITRESULT>& RESULTS,
                     const std::vector<std::string>& KEPT, const std::vector<std::string>& FILES,
                     bool LEFTOVERS, const RERUN& P);

#endif  // KAVRIN2A_SITE_RUN_RECORDS_H_
