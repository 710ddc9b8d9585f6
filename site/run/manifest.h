// The site's folder and its list of the files that the site wrote there. The site removes no file
// that no list of it names, and follows no link below its folder. While units are documented the
// names that each may create are added to the end of the list before they are created, so that
// the list names every file of the site however a run ends; a run that ends in order writes the
// list anew.
#ifndef KAVRIN2A_SITE_RUN_MANIFEST_H_
#define KAVRIN2A_SITE_RUN_MANIFEST_H_

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/failure.h"
#include "runtime/replace.h"
#include "runtime/sitesystem.h"

// The site's folder, open on the system SYS, and the files that its list names.
struct SITEFOLDER {
  SITESYSTEM* SYS = nullptr;
  int FD = -1;
  bool LISTED = false;  // the folder holds a list
  bool TORN = false;    // the list's last line has no line end: it was cut short, and is left out
  std::vector<std::string> OLD;
  int ADDING = -1;  // the list, open to add names at its end, or -1
  STAGER FILES;     // the files of the folder replaced whole: the list and the project pages
};

// Opens the folder SITEDIR through SYS, made when it does not exist, takes its lock through
// MACHINE (LOCKRUNFOLDER: a second run waits for the first to end) and reads its list; the
// folder's files are staged on MACHINE. A folder that holds
// anything but has no list (or a list that is not the site's) is refused: REFUSED says so;
// otherwise it is left empty. Gives back the failed operation of a folder that cannot be made,
// opened or read.
FAILURE OPENSITE(PLATFORM& MACHINE, SITESYSTEM& SYS, const std::string& SITEDIR, SITEFOLDER& S,
                 std::string& REFUSED);

// The bytes of the list that names FILES and then MORE, paths relative to the site's folder.
std::string LISTTEXT(const std::vector<std::string>& FILES,
                     const std::vector<std::string>& MORE = {});

// Makes the list of the site's folder ready to have names added at its end, and opens it for
// that: a folder without a list gets one that names nothing (the folder is the site's from then
// on, even if the run is cut short), and a list whose last line was cut short, or that cannot be
// written at its end (a read-only file), is put in place anew with the files it names, as any
// file replaced whole. Gives back the failed operation, on the file named SITEDIR/list.
FAILURE READYLIST(SITEFOLDER& S, const std::string& SITEDIR);

// Adds PATHS, files below the site's folder, at the end of the list in one write: 0 or the error
// number. A run cut short in the middle leaves a last line without its line end, which the next
// run leaves out.
int ADDTOLIST(const SITEFOLDER& S, const std::vector<std::string>& PATHS);

// Closes the list opened to add names.
void CLOSELIST(SITEFOLDER& S);

// Whether the listed FILE lies in one of the folders KEPT, whose files stay as they are.
bool INKEPT(const std::string& FILE, const std::vector<std::string>& KEPT);

// The list a run writes anew, and what becomes of the entries of the old one.
struct NEWLIST {
  // What the list names: the files the run wrote, the old files of folders whose files stay, and
  // the old files that could not be removed.
  std::vector<std::string> FILES;
  // The old files to be removed: the list names them too until they are gone.
  std::vector<std::string> GONE;
  // Entries of the old list that name no file the site could have written (a path that would
  // leave the folder, a name longer than a folder takes, a name the site never gives a file, a
  // folder): they are left out.
  std::size_t DAMAGED = 0;
  // Old files that could not be removed, the first of them and why.
  std::size_t UNREMOVED = 0;
  std::string FIRSTUNREMOVED;
  int WHY = 0;
};

// The new list of a run that wrote WRITTEN (paths relative to the site's folder, in order; a path
// that could be no file of the site is left out), with the old files of the folders KEPT.
NEWLIST PLANLIST(const SITEFOLDER& S, std::vector<std::string> WRITTEN,
                 const std::vector<std::string>& KEPT);

// Removes the files of L.GONE, and each folder of them that is left empty, never through a link
// and never anything outside the folder. A file that is gone already is passed over; one that is
// a folder counts as damaged; one that cannot be removed stays in L.FILES, and the run goes on.
void REMOVEGONE(const SITEFOLDER& S, NEWLIST& L);

// The warnings of the new list on standard error, one line for the damaged entries and one for
// the files that could not be removed, with the list and the files named under SITEDIR and the
// reason as SYS tells it.
void WARNLIST(SITESYSTEM& SYS, const NEWLIST& L, const std::string& SITEDIR);

#endif  // KAVRIN2A_SITE_RUN_MANIFEST_H_
