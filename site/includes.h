// The include files of the site's units: where they are looked for, which of them may be read,
// and the name of the source page each is shown on.
#ifndef KAVRIN2A_SITE_INCLUDES_H_
#define KAVRIN2A_SITE_INCLUDES_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pascal/includes.h"
#include "runtime/sitesystem.h"

// The folders of the site's reading: those an include file may be read from, each with the
// prefix of the source pages of the files below it, and the folders an include is looked for in.
struct INCLUDEROOTS {
  struct ROOT {
    std::string RESOLVED;  // the folder, links followed (RESOLVEPATH)
    std::string PREFIX;    // "" for a folder of the command line, else "include-N/"
  };
  std::vector<ROOT> ROOTS;               // the command line's folders, then the include path
  std::vector<std::string> INCLUDEPATH;  // the folders of "--include-path", as given
};

// The roots of the command line's PATHS (a folder, or the folder of a file) and of the folders of
// INCLUDEPATH (number N, from 1, taking the prefix "include-N/"), resolved through SYS; a path
// that does not resolve is no root.
INCLUDEROOTS INCLUDEROOTSOF(SITESYSTEM& SYS, const std::vector<std::string>& PATHS,
                            const std::vector<std::string>& INCLUDEPATH);

// FOLDER and NAME joined with "/", "." parts and a leading "./" left out; an absolute NAME, or an
// empty FOLDER, is NAME alone.
std::string JOINPATH(std::string_view FOLDER, std::string_view NAME);

// The folder part of PATH, without its last "/": "" for a name alone.
std::string_view FOLDEROF(std::string_view PATH);

// What the lookups of include files looked at, while it is kept: every path tried that held no
// regular file (ABSENT), and every path that decided a lookup (PRESENT), each as it was tried.
struct INCLUDEPROBES {
  std::vector<std::string> ABSENT, PRESENT;
};

// While PROBES is set (nullptr: none), every lookup of SITEINCLUDES in this process adds to it.
void KEEPINCLUDEPROBES(INCLUDEPROBES* PROBES);

// The include files of the units read through SYS. An include NAME of the file FROM is looked for
// in FROM's folder, then in each folder of the include path, by each name of INCLUDECANDIDATES in
// turn; the first that is there decides: a regular file that resolves below a root is FOUND, its
// path FROM's folder (or the include folder) joined with the name tried, or the path of its first
// lookup when another lookup led to the same file; one that resolves elsewhere is NOTFOLLOWED.
// None there: NOTFOUND. What a lookup resolved is kept for the next.
class SITEINCLUDES : public PASCALINCLUDES {
 public:
  SITEINCLUDES(SITESYSTEM& SYS, const INCLUDEROOTS& ROOTS) : SYS(SYS), ROOTS(ROOTS) {}
  INCLUDEFILE FIND(std::string_view NAME, std::string_view FROM) override;
  // The name of the source page of the include file PATH (a FOUND file's path), relative to the
  // source pages' folder without ".htm": its path below the first root it lies under, after that
  // root's prefix.
  std::string SOURCENAMEOF(const std::string& PATH) const;

 private:
  SITESYSTEM& SYS;
  const INCLUDEROOTS& ROOTS;
  std::unordered_map<std::string, std::string> PATHOF;    // resolved: the path first given
  std::unordered_map<std::string, std::string> SOURCEOF;  // path given: its source page's name
};

// Reads the whole file PATH (relative to the current folder, however long) through SYS, links
// followed, as a unit's source is opened (OPENSOURCE): 0, or the error number that kept it from
// being read.
int READSOURCEFILE(SITESYSTEM& SYS, const std::string& PATH, std::string& BYTES);

#endif  // KAVRIN2A_SITE_INCLUDES_H_
