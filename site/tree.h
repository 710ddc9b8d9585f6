// The units of the site: found on the command line's paths, in byte order, each with its folder.
#ifndef KAVRIN2A_SITE_TREE_H_
#define KAVRIN2A_SITE_TREE_H_

#include <string>
#include <vector>

#include "site/site.h"

// The units of PATHS in byte order of their paths. A path that names a file is a unit, its folder
// its own name without extension; a folder is searched through, symbolic links to folders not
// followed, for files whose names end in ".pas" or ".pp" in any letter case, each with its path
// below the folder without extension as its folder. A path or folder that cannot be looked at
// ends the run with the failed operation on standard error.
// What the search of the command line's paths found: the units, and the folders below the site
// (by REL) whose files of an earlier run stay as they are and stay listed, since the search could
// not see what they hold now.
struct FOUND {
  std::vector<UNIT> UNITS;
  std::vector<std::string> KEPT;
};
FOUND FINDUNITS(const std::vector<std::string>& PATHS);

// What keeps UNITS from their folders, as a message that names the units: a unit whose folder
// would be the name of the site's list or of a project page, or else the first two units (by
// position in UNITS) whose folders would be the same. Empty when nothing does.
std::string FOLDERCLASH(const std::vector<UNIT>& UNITS);

#endif  // KAVRIN2A_SITE_TREE_H_
