// The removal of a file by the names of its path, going down and back up one folder at a time.

#include "runtime/erase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Where a folder lives, to know it again.
struct PLACE {
  dev_t DEV;
  ino_t INO;
};

bool SAMEPLACE(const struct stat& ST, const PLACE& P) {
  return ST.st_dev == P.DEV && ST.st_ino == P.INO;
}

// Opens the folder NAME of the open folder AT without following a link, for use as the base of
// other calls only: it need not be readable. The descriptor, or -1 with errno set.
int OPENFOLDER(int AT, const char* NAME) {
#if defined(O_PATH)
  constexpr int HOW = O_PATH;
#else
  constexpr int HOW = O_RDONLY;
#endif
  int FD;
  do FD = ::openat(AT, NAME, HOW | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  while (FD < 0 && errno == EINTR);
  return FD;
}

// Whether a failure to enter a folder on the way means that the file cannot be there: the name is
// gone, or it is no folder (a file, or a link, which is not followed).
bool NOTTHERE(int ERR) { return ERR == ENOENT || ERR == ENOTDIR || ERR == ELOOP; }

// Removes the emptied folders from the innermost one, CUR (at depth DEPTH below FOLDER), up to
// FOLDER itself, which stays; CUR is closed. UP holds where each folder on the way lives, FOLDER
// first.
void REMOVEEMPTIED(int FOLDER, int CUR, std::size_t DEPTH, std::span<const std::string> PARTS,
                   const std::vector<PLACE>& UP) {
  for (std::size_t I = DEPTH; I >= 1; --I) {
    int ABOVE = FOLDER;
    if (I > 1) {
      ABOVE = OPENFOLDER(CUR, "..");
      struct stat ST;
      if (ABOVE < 0 || ::fstat(ABOVE, &ST) != 0 || !SAMEPLACE(ST, UP[I - 1])) {
        if (ABOVE >= 0) ::close(ABOVE);
        break;  // the folders were moved meanwhile: what is above is not looked at
      }
    }
    // The name must still be the folder that was left.
    struct stat HERE, NAMED;
    const bool SAME = ::fstat(CUR, &HERE) == 0 &&
                      ::fstatat(ABOVE, PARTS[I - 1].c_str(), &NAMED, AT_SYMLINK_NOFOLLOW) == 0 &&
                      HERE.st_dev == NAMED.st_dev && HERE.st_ino == NAMED.st_ino;
    ::close(CUR);
    CUR = -1;
    const bool GONE = SAME && ::unlinkat(ABOVE, PARTS[I - 1].c_str(), AT_REMOVEDIR) == 0;
    if (!GONE || I == 1) {
      if (ABOVE != FOLDER) ::close(ABOVE);
      return;
    }
    CUR = ABOVE;
  }
  if (CUR >= 0 && CUR != FOLDER) ::close(CUR);
}

}  // namespace

int ERASEBELOW(int FOLDER, std::span<const std::string> PARTS) {
  if (PARTS.empty()) return 0;
  const std::size_t FOLDERS = PARTS.size() - 1;
  std::vector<PLACE> UP;  // where FOLDER and each folder entered live
  struct stat ST;
  if (::fstat(FOLDER, &ST) != 0) return errno;
  UP.push_back(PLACE{ST.st_dev, ST.st_ino});
  int CUR = FOLDER;
  std::size_t DEPTH = 0;
  int ERR = 0;
  for (; DEPTH < FOLDERS; ++DEPTH) {
    const int NEXT = OPENFOLDER(CUR, PARTS[DEPTH].c_str());
    if (NEXT < 0 || ::fstat(NEXT, &ST) != 0) {
      ERR = errno;
      if (NEXT >= 0) ::close(NEXT);
      break;
    }
    if (CUR != FOLDER) ::close(CUR);
    CUR = NEXT;
    UP.push_back(PLACE{ST.st_dev, ST.st_ino});
  }
  if (ERR == 0 && ::unlinkat(CUR, PARTS.back().c_str(), 0) != 0 && errno != ENOENT) ERR = errno;
  if (ERR != 0 && !NOTTHERE(ERR)) {
    // The file stays, and so do the folders around it.
    if (CUR != FOLDER) ::close(CUR);
    return ERR;
  }
  if (DEPTH == 0) return 0;
  REMOVEEMPTIED(FOLDER, CUR, DEPTH, PARTS, UP);
  return 0;
}
