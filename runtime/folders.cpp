// Folders and files reached by descriptor, the walk through a tree and paths of any length.

#include "runtime/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Opens NAME relative to AT with FLAGS, going on after interruptions; the descriptor or -1.
int OPENAT(int AT, const char* NAME, int FLAGS) {
  int FD;
  do FD = ::openat(AT, NAME, FLAGS | O_CLOEXEC);
  while (FD < 0 && errno == EINTR);
  return FD;
}

// Opens PATH relative to AT with FLAGS. A path that one call cannot take is followed a piece of
// whole names at a time, the folders between opened as places only, so that at most two
// descriptors are held at once. The descriptor or -1 with errno set.
int OPENPATH(int AT, const std::string& PATH, int FLAGS) {
  if (PATH.size() < PATH_MAX) return OPENAT(AT, PATH.c_str(), FLAGS);
  int DIR = AT;
  std::size_t FROM = 0;
  std::string PIECE;
  while (PATH.size() - FROM >= PATH_MAX) {
    // The longest head of whole names that fits, with its "/": "/" itself for a path from the root.
    const std::size_t CUT = PATH.rfind('/', FROM + PATH_MAX - 2);
    if (CUT == std::string::npos || CUT < FROM) {
      if (DIR != AT) ::close(DIR);
      errno = ENAMETOOLONG;
      return -1;
    }
    PIECE.assign(PATH, FROM, CUT + 1 - FROM);
    const int NEXT = OPENAT(DIR, PIECE.c_str(), O_PATH | O_DIRECTORY);
    const int ERR = errno;
    if (DIR != AT) ::close(DIR);
    if (NEXT < 0) {
      errno = ERR;
      return -1;
    }
    DIR = NEXT;
    FROM = CUT + 1;
  }
  PIECE.assign(PATH, FROM, std::string::npos);
  const int FD = OPENAT(DIR, PIECE.empty() ? "." : PIECE.c_str(), FLAGS);
  const int ERR = errno;
  ::close(DIR);
  errno = ERR;
  return FD;
}

// What NAME of the open folder FD holds, with TYPE the kind that its entry in a listing gives:
// looked at only where the listing does not tell.
NAMEKIND KINDOF(int FD, const char* NAME, unsigned char TYPE) {
  switch (TYPE) {
    case DT_REG: return NAMEKIND::REGULAR;
    case DT_DIR: return NAMEKIND::DIRECTORY;
    case DT_LNK: return NAMEKIND::LINK;
    case DT_UNKNOWN: break;
    default: return NAMEKIND::OTHER;
  }
  struct stat ST;
  if (::fstatat(FD, NAME, &ST, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? NAMEKIND::NONE : NAMEKIND::OTHER;
  return KINDOFMODE(ST.st_mode);
}

bool HASNUL(const std::string& NAME) { return NAME.find('\0') != std::string::npos; }

}  // namespace

NAMEKIND KINDOFMODE(std::uint32_t MODE) {
  return S_ISREG(MODE)   ? NAMEKIND::REGULAR
         : S_ISDIR(MODE) ? NAMEKIND::DIRECTORY
         : S_ISLNK(MODE) ? NAMEKIND::LINK
                         : NAMEKIND::OTHER;
}

int LISTFOLDER(int FD, std::vector<LISTED>& NAMES, std::size_t MOST) {
  // Takes one name that the listing shows; false once the folder proves to hold too many.
  int ERR = 0;
  std::size_t ADDED = 0;
  const auto TAKE = [&](const char* NAME, unsigned char TYPE) {
    if (std::strcmp(NAME, ".") == 0 || std::strcmp(NAME, "..") == 0) return true;
    if (ADDED == MOST) {
      ERR = E2BIG;
      return false;
    }
    const NAMEKIND KIND = KINDOF(FD, NAME, TYPE);
    if (KIND != NAMEKIND::NONE) {
      NAMES.push_back(LISTED{NAME, KIND});
      ++ADDED;
    }
    return true;
  };
  if (::lseek(FD, 0, SEEK_SET) < 0) return errno;
#if defined(__linux__) && defined(__GLIBC__)
  // The entries straight from the system, into a buffer of the stack: a folder of pages takes a
  // call or two.
  alignas(dirent64) char BUF[2048];
  for (bool MORE = true; MORE;) {
    const ssize_t GOT = ::getdents64(FD, BUF, sizeof BUF);
    if (GOT <= 0) {
      if (GOT < 0) ERR = errno;
      break;
    }
    for (ssize_t AT = 0; AT < GOT && MORE;) {
      const auto* E = reinterpret_cast<const dirent64*>(BUF + AT);
      AT += E->d_reclen;
      MORE = TAKE(E->d_name, E->d_type);
    }
  }
#else
  const int COPY = ::dup(FD);
  DIR* D = COPY < 0 ? nullptr : ::fdopendir(COPY);
  if (D == nullptr) {
    ERR = errno;
    if (COPY >= 0) ::close(COPY);
    return ERR;
  }
  errno = 0;
  while (const dirent* E = ::readdir(D))
    if (!TAKE(E->d_name, DT_UNKNOWN)) break;
  if (ERR == 0) ERR = errno;
  ::closedir(D);
#endif
  return ERR;
}

int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) {
  if (HASNUL(PATH)) return EINVAL;
  const int FD = OPENPATH(AT_FDCWD, PATH, O_PATH);
  if (FD < 0) return errno;
  struct stat ST;
  const int ERR = ::fstat(FD, &ST) != 0 ? errno : 0;
  ::close(FD);
  if (ERR == 0) KIND = KINDOFMODE(ST.st_mode);
  if (ERR == 0 && ID != nullptr) *ID = FILEID{ST.st_dev, ST.st_ino};
  return ERR;
}

int OPENREGULAR(int AT, const std::string& PATH, int& HANDLE) {
  if (HASNUL(PATH)) return EINVAL;
  const int FD = OPENPATH(AT, PATH, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (FD < 0) return errno;
  struct stat ST;
  int ERR = ::fstat(FD, &ST) != 0 ? errno : 0;
  if (ERR == 0 && !S_ISREG(ST.st_mode)) ERR = S_ISDIR(ST.st_mode) ? EISDIR : NOTREGULARFILE;
  if (ERR == 0) {
    const int FLAGS = ::fcntl(FD, F_GETFL);
    if (FLAGS < 0 || ::fcntl(FD, F_SETFL, FLAGS & ~O_NONBLOCK) != 0) ERR = errno;
  }
  if (ERR != 0) {
    ::close(FD);
    return ERR;
  }
  HANDLE = FD;
  return 0;
}

FOLDERWALK::~FOLDERWALK() {
  if (FD >= 0) ::close(FD);
}

int FOLDERWALK::OPEN(const std::string& PATH) {
  if (HASNUL(PATH)) return EINVAL;
  const int NEW = OPENPATH(AT_FDCWD, PATH, O_RDONLY | O_DIRECTORY);
  struct stat ST;
  if (NEW < 0 || ::fstat(NEW, &ST) != 0) {
    const int ERR = errno;
    if (NEW >= 0) ::close(NEW);
    return ERR;
  }
  if (FD >= 0) ::close(FD);
  FD = NEW;
  HERE = ID{ST.st_dev, ST.st_ino};
  ABOVE.clear();
  return 0;
}

int FOLDERWALK::LIST(std::vector<LISTED>& NAMES) {
  return LISTFOLDER(FD, NAMES, static_cast<std::size_t>(-1));
}

int FOLDERWALK::LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID) {
  if (HASNUL(NAME)) return EINVAL;
  struct stat ST;
  if (::fstatat(FD, NAME.c_str(), &ST, FOLLOW ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return errno;
  KIND = KINDOFMODE(ST.st_mode);
  if (ID != nullptr) *ID = FILEID{ST.st_dev, ST.st_ino};
  return 0;
}

int FOLDERWALK::DOWN(const std::string& NAME) {
  if (HASNUL(NAME)) return EINVAL;
  const int NEW = OPENAT(FD, NAME.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  struct stat ST;
  if (NEW < 0 || ::fstat(NEW, &ST) != 0) {
    const int ERR = errno;
    if (NEW >= 0) ::close(NEW);
    return ERR;
  }
  ::close(FD);
  FD = NEW;
  ABOVE.push_back(HERE);
  HERE = ID{ST.st_dev, ST.st_ino};
  return 0;
}

int FOLDERWALK::UP() {
  if (ABOVE.empty()) return 0;
  const int NEW = OPENAT(FD, "..", O_RDONLY | O_DIRECTORY);
  struct stat ST;
  int ERR = NEW < 0 || ::fstat(NEW, &ST) != 0 ? errno : 0;
  if (ERR == 0 && (ST.st_dev != ABOVE.back().DEV || ST.st_ino != ABOVE.back().INO)) ERR = ESTALE;
  if (ERR != 0) {
    if (NEW >= 0) ::close(NEW);
    return ERR;
  }
  ::close(FD);
  FD = NEW;
  HERE = ABOVE.back();
  ABOVE.pop_back();
  return 0;
}
