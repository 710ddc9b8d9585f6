// The units of the site: found on the command line's paths, in byte order, each with its folder.
#ifndef KAVRIN2A_SITE_RUN_TREE_H_
#define KAVRIN2A_SITE_RUN_TREE_H_

#include <string>
#include <vector>

#include "runtime/failure.h"
#include "runtime/sitesystem.h"
#include "site/run/exclude.h"
#include "site/site.h"

// A folder of the tree that could not be looked into: its path as found, and why.
struct UNREADABLEFOLDER {
  std::string PATH;
  std::string REASON;
};

// What the search of the command line's paths found: the units, the folders below the site (by
// REL) whose files of an earlier run stay as they are and stay listed, since the search could not
// see what they hold now, the folders it could not look into (in byte order of their paths), and
// the number of sources left out as programs or libraries; or what stopped the search (WHY), a
// path or folder that could not be looked at, with what was found before it.
struct [[nodiscard]] FOUND {
  std::vector<UNIT> UNITS;
  std::vector<std::string> KEPT;
  std::vector<UNREADABLEFOLDER> UNREADABLE;
  std::size_t PROGRAMS = 0;
  FAILURE WHY;
};

// The units of PATHS in byte order of their paths. A path that leads to a folder is searched
// through, symbolic links to folders not followed, for files whose names end in ".pas" or ".pp"
// in any letter case, links taken for what they lead to, each with its path below the folder
// without extension as its folder. Any other path is a unit, even one that does not exist or
// cannot be looked at: its run fails it. Its folder is the path as given without extension, its
// empty, "." and ".." parts left out ("../src/a.pas" takes "src/a"); when that leaves nothing, the
// path without extension as given, which CHECKFOLDER refuses. A unit that is there but is no
// regular file is refused ("cannot open "PATH": not a regular file"). Of several PATHS, a file
// that more than one of them reaches (the same device and inode, looked at without being opened)
// is one unit, that of the first path that reaches it; a file that one path reaches by two names
// is two units, as with a single path.
// A folder below a path that may not be read (EACCES) is passed over as UNREADABLE, its REL in
// KEPT. The search holds a bounded number of descriptors whatever the depth of the tree. A path
// or folder that cannot be looked at otherwise stops the search: its failed operation is WHY (the
// tree moved meanwhile: "Stale file handle").
// A file or folder below a folder of PATHS whose path relative to that folder matches one of
// EXCLUDE is left out as if it were not there: no unit, nothing KEPT or UNREADABLE, and such a
// folder is not opened. A path of PATHS itself is never left out. A source found or named that
// is a program or a library (KINDOFSOURCE, pascal/declarations.h, of its first bytes) is no
// unit: it is left out, as if it were not there, and counted in PROGRAMS; a source that cannot be
// read, or is refused already, is a unit. Every unit found passes through CHECKFOLDER. The
// folders, paths and sources are looked at through SYS.
FOUND FINDUNITS(SITESYSTEM& SYS, const std::vector<std::string>& PATHS,
                const std::vector<PATHPATTERN>& EXCLUDE = {});

// Refuses U, unless it is refused already, when its folder REL would not lie below the site's
// folder: when REL is empty or one of its parts is empty, "." or "..". The refusal reads
// cannot document "PATH": its folder "REL" would leave the site
// with PATH and REL as SHOWNNAME writes them. A unit's REL is final only once it has passed here.
void CHECKFOLDER(UNIT& U);

// What keeps UNITS from their folders, as a message that names the units; refused units take no
// folder and are passed over. Of the units in order, the first
// - whose folder's first part is the name of the site's list or of a project page or begins with
//   a prefix the site reserves, in any letter case, or is a temporary name;
// - or one of whose folder's parts stands directly in the folder of another unit and is a name
//   that the run of that unit may write there: "kavrin.ini" or a name ending in ".htm", both in
//   any letter case, or a temporary name;
// or else the first two units (by position in UNITS) whose folders would be the same. Empty when
// nothing does.
std::string FOLDERCLASH(const std::vector<UNIT>& UNITS);

#endif  // KAVRIN2A_SITE_RUN_TREE_H_
