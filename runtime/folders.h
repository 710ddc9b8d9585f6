// Folders and files reached by descriptor: a walk down a tree of folders that holds two
// descriptors whatever its depth, paths longer than the system takes in one call, and sources
// that are opened only when they are regular files.
#ifndef KAVRIN2A_RUNTIME_FOLDERS_H_
#define KAVRIN2A_RUNTIME_FOLDERS_H_

#include <cstddef>
#include <cstdint>
#include <compare>
#include <string>
#include <vector>

#include "runtime/platform.h"

// The error number of a name that holds no regular file (a pipe, a device, a socket): above
// every number of the system's, with the text "not a regular file".
inline constexpr int NOTREGULARFILE = 4096;

// What a file of the mode MODE (as stat gives it) holds.
NAMEKIND KINDOFMODE(std::uint32_t MODE);

// Adds the names of the open folder FD to NAMES, from its first name on, in no particular
// order, with what each holds looked at without following a link; "." and ".." are left out, and
// so is a name gone by the time it is looked at. A folder of more than MOST names is refused
// (E2BIG) once MOST are added. 0 or the error number of the listing.
int LISTFOLDER(int FD, std::vector<LISTED>& NAMES, std::size_t MOST);

// Which file a name holds: its device and inode, the same for every path that reaches it.
struct FILEID {
  std::uint64_t DEV = 0, INO = 0;
  friend bool operator==(const FILEID&, const FILEID&) = default;
  friend auto operator<=>(const FILEID&, const FILEID&) = default;
};

// What PATH (relative to the current folder) leads to, links followed, looked at without being
// opened for reading: 0 or the error number (a dangling link is ENOENT). A path longer than one
// call takes is followed a piece at a time. With ID, also which file it is.
int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID = nullptr);

// Opens PATH, relative to the open folder AT, for reading, links followed, if it is a regular
// file: without waiting, should it be a pipe, and without making a terminal the process's; a
// folder is refused with EISDIR and anything else that is not a regular file with
// NOTREGULARFILE. The descriptor, once open, reads as a blocking one. A path longer than one
// call takes is followed a piece at a time. 0 or the error number.
int OPENREGULAR(int AT, const std::string& PATH, int& HANDLE);

// A walk through a tree of folders that stands in one folder at a time and holds its descriptor
// only: it goes down into a folder by name, never through a link, and back up through "..",
// checking that the folder it comes to is the one it came down from.
class FOLDERWALK {
 public:
  FOLDERWALK() = default;
  FOLDERWALK(const FOLDERWALK&) = delete;
  FOLDERWALK& operator=(const FOLDERWALK&) = delete;
  ~FOLDERWALK();

  // Stands in the folder PATH (relative to the current folder, links followed), the top of the
  // walk: 0 or the error number.
  int OPEN(const std::string& PATH);
  // LISTFOLDER of the folder the walk stands in, every name.
  int LIST(std::vector<LISTED>& NAMES);
  // What NAME of the folder the walk stands in holds, through a link when FOLLOW: 0 or the error
  // number (a dangling link followed is ENOENT). With ID, also which file it is.
  int LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID = nullptr);
  // Goes down into the folder NAME of the folder it stands in; a link is refused (ELOOP or
  // ENOTDIR). 0 or the error number; on a failure the walk stays where it was.
  int DOWN(const std::string& NAME);
  // Goes back up to the folder it came down from: 0 or the error number, ESTALE when the folder
  // above is no longer that one (the tree was moved meanwhile). It stays where it was on a
  // failure; at the top it does nothing.
  int UP();

 private:
  struct ID {
    std::uint64_t DEV, INO;
  };
  int FD = -1;
  ID HERE{};
  std::vector<ID> ABOVE;  // the folders it came down through, the top first
};

#endif  // KAVRIN2A_RUNTIME_FOLDERS_H_
