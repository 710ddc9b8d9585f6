// The site's folder and its list of the files that a run wrote there. The site removes no file
// that no list of it names, and follows no link below its folder.
#ifndef KAVRIN2A_SITE_MANIFEST_H_
#define KAVRIN2A_SITE_MANIFEST_H_

#include <set>
#include <string>
#include <vector>

// Reads the open file FD from where it stands to its end into BYTES: 0 or the error number.
int READREST(int FD, std::string& BYTES);

// The site's folder, open, and the files that the list of the last run names.
struct SITEFOLDER {
  int FD = -1;
  bool LISTED = false;  // the folder holds a list
  std::vector<std::string> OLD;
};

// Opens the folder SITEDIR, made when it does not exist, takes its lock (LOCKRUNFOLDER: a second
// run waits for the first to end) and reads its list. A folder that holds
// anything but has no list (or a list that is not the site's) is refused: the answer says so;
// otherwise it is empty. A folder that cannot be made, opened or read ends the run with the failed
// operation on standard error.
std::string OPENSITE(const std::string& SITEDIR, SITEFOLDER& S);

// The bytes of the list that names FILES, paths relative to the site's folder.
std::string LISTTEXT(const std::vector<std::string>& FILES);

// Whether the listed FILE lies in one of the folders KEPT, whose files stay as they are.
bool INKEPT(const std::string& FILE, const std::vector<std::string>& KEPT);

// Removes every file of the old list that NOW does not hold and that lies in no folder of KEPT,
// and then each folder of it that is left empty, never through a link and never anything outside
// the folder. A file that is gone already is passed over; one that cannot be removed ends the run
// with the failed operation on standard error, named SITEDIR/file.
void REMOVEUNLISTED(const SITEFOLDER& S, const std::set<std::string>& NOW,
                    const std::vector<std::string>& KEPT, const std::string& SITEDIR);

#endif  // KAVRIN2A_SITE_MANIFEST_H_
