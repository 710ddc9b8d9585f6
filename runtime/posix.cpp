// The real platform over the operating system's calls: the standard streams, the command line, the
// files of the current folder and its lock, and zeroed memory. The other files of runtime/ that
// call the system each do so for one job of their own (folders by descriptor, removal, appending,
// whole transfers, interruptions, the site's system).

#include "runtime/posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/ascii.h"
#include "runtime/folders.h"
#include "runtime/heap.h"
#include "runtime/poison.h"
#include "runtime/signals.h"
#include "runtime/slots.h"
#include "runtime/transfer.h"

namespace {

// Whether the locale that the environment names uses UTF-8.
bool UTF8LOCALE() {
  const char* NAME = nullptr;
  for (const char* VAR : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* V = std::getenv(VAR);
    if (V != nullptr && *V != '\0') {
      NAME = V;
      break;
    }
  }
  if (NAME == nullptr) return false;
  std::string S;
  for (const char* P = NAME; *P != '\0'; ++P)
    if (*P != '-' && *P != '_')
      S += SMALLLETTER(*P);
  return S.find("utf8") != std::string::npos;
}

int AT(int FOLDER) { return FOLDER == POSIXPLATFORM::CURRENTFOLDER ? AT_FDCWD : FOLDER; }

// Opens NAME relative to FOLDER with FLAGS, going on after interruptions; the descriptor or -1.
int OPENAT(int FOLDER, const std::string& NAME, int FLAGS) {
  int FD;
  do FD = ::openat(AT(FOLDER), NAME.c_str(), FLAGS | O_CLOEXEC, 0666);
  while (FD < 0 && errno == EINTR);
  return FD;
}

bool HASNUL(const std::string& NAME) { return NAME.find('\0') != std::string::npos; }

// The temporary files that exist under their temporary names are kept in the slot table for the
// signal handler.
constexpr std::size_t SLOTNAME = sizeof TEMPORARYSLOT::NAME;

void KEEPTEMPORARY(const std::string& NAME) {
  if (!ISTEMPORARYNAME(NAME) || NAME.size() >= SLOTNAME) return;
  for (TEMPORARYSLOT& S : SLOTS.TEMPORARIES) {
    if (S.USED) continue;
    std::memcpy(S.NAME, NAME.c_str(), NAME.size() + 1);
    S.USED = 1;  // after the name, for a handler taken in between
    return;
  }
}

void FORGETTEMPORARY(const std::string& NAME) {
  if (!ISTEMPORARYNAME(NAME)) return;
  for (TEMPORARYSLOT& S : SLOTS.TEMPORARIES)
    if (S.USED && NAME == S.NAME) {
      S.USED = 0;
      return;  // a name is kept once
    }
}

// The mark of temporary names (TEMPORARYNAME(0, false), MARKNAME) is removed after all of them.
extern "C" void ONSIGNAL(int SIG) {
  for (const bool MARK : {false, true})
    for (const TEMPORARYSLOT& S : SLOTS.TEMPORARIES)
      if (S.USED && (std::strcmp(S.NAME, SLOTS.MARKNAME) == 0) == MARK)
        ::unlinkat(SLOTS.SIGNALFOLDER, S.NAME, 0);
  if (SLOTS.COLOURED) {
    const ssize_t IGNORED = ::write(STDOUT_FILENO, "\x1b[0m", 4);
    (void)IGNORED;
  }
  ::_exit(128 + SIG);
}
}  // namespace

void POSIXPLATFORM::TAKEPROCESS() {
  for (int FD = 0; FD <= 2; ++FD) {
    if (::fcntl(FD, F_GETFD) != -1 || errno != EBADF) continue;
    const int NUL = ::open("/dev/null", O_RDWR);  // the lowest free descriptor: FD itself
    if (NUL >= 0 && NUL != FD) {
      ::dup2(NUL, FD);
      ::close(NUL);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  SLOTS.SIGNALFOLDER = AT(FOLDER);
  const std::string MARK = TEMPORARYNAME(0, false);
  MARK.copy(SLOTS.MARKNAME, sizeof SLOTS.MARKNAME - 1);
  CATCHINTERRUPTIONS(ONSIGNAL, nullptr);
}

int POSIXPLATFORM::FLUSHOUT() {
  if (OUTFAILED == 0) OUTFAILED = WRITEALL(STDOUT_FILENO, OUTBUF);
  OUTBUF.clear();
  return OUTFAILED;
}

int POSIXPLATFORM::WRITEOUT(std::string_view BYTES) {
  if (OUTFAILED != 0) return OUTFAILED;
  OUTBUF += BYTES;
  return OUTBUF.size() >= 8192 ? FLUSHOUT() : 0;
}

void POSIXPLATFORM::WRITEERR(std::string_view BYTES) { WRITEALL(STDERR_FILENO, BYTES); }

bool POSIXPLATFORM::OUTISTERMINAL() {
  if (TERMINAL < 0) TERMINAL = ::isatty(STDOUT_FILENO) == 1 ? 1 : 0;
  return TERMINAL == 1;
}

bool POSIXPLATFORM::ERRISTERMINAL() { return ::isatty(STDERR_FILENO) == 1; }

bool POSIXPLATFORM::UTF8CONSOLE() { return UTF8LOCALE(); }

void POSIXPLATFORM::CONSOLECOLOURED() { SLOTS.COLOURED = 1; }

int POSIXPLATFORM::ARGCOUNT() { return ARGC > 0 ? ARGC - 1 : 0; }

std::string POSIXPLATFORM::ARG(int I) {
  return I >= 1 && I < ARGC ? std::string(ARGV[I]) : std::string();
}

namespace {
// Whether a file of the mode MODE never ends: a device or a socket, read from for ever.
bool ENDLESS(mode_t MODE) { return S_ISCHR(MODE) || S_ISBLK(MODE) || S_ISSOCK(MODE); }
}  // namespace

int POSIXPLATFORM::OPENIN(const std::string& NAME, int& HANDLE) {
  if (HASNUL(NAME)) return EINVAL;
  // Looked at before the open, which a device may answer in its own way, and again by the
  // descriptor, in case the name changed in between. A name that cannot be looked at is left to
  // the open to report.
  struct stat ST;
  if (::fstatat(AT(FOLDER), NAME.c_str(), &ST, 0) == 0 && ENDLESS(ST.st_mode))
    return NOTREGULARFILE;
  const int FD = OPENAT(FOLDER, NAME, O_RDONLY);
  if (FD < 0) return errno;
  int ERR = ::fstat(FD, &ST) != 0 ? errno : 0;
  if (ERR == 0 && S_ISDIR(ST.st_mode)) ERR = EISDIR;
  if (ERR == 0 && ENDLESS(ST.st_mode)) ERR = NOTREGULARFILE;
  if (ERR != 0) {
    ::close(FD);
    return ERR;
  }
  HANDLE = FD;
  return 0;
}

int POSIXPLATFORM::OPENPLAIN(const std::string& NAME, int& HANDLE) {
  if (HASNUL(NAME)) return EINVAL;
  // No link is followed, a pipe of that name cannot keep the open waiting, and a terminal does
  // not become the process's.
  const int FD = OPENAT(FOLDER, NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (FD < 0) return errno;
  HANDLE = FD;
  return 0;
}

int POSIXPLATFORM::READ(int HANDLE, char* BUF, int SIZE, int& GOT) {
  std::size_t N = 0;
  if (const int ERR = READSOME(HANDLE, BUF, static_cast<std::size_t>(SIZE), N)) return ERR;
  GOT = static_cast<int>(N);
  return 0;
}

int POSIXPLATFORM::READAT(int HANDLE, long long AT, char* BUF, int SIZE, int& GOT) {
  ssize_t N;
  do N = ::pread(HANDLE, BUF, static_cast<std::size_t>(SIZE), static_cast<off_t>(AT));
  while (N < 0 && errno == EINTR);
  if (N < 0) return errno;
  GOT = static_cast<int>(N);
  return 0;
}

int POSIXPLATFORM::CREATENEW(const std::string& NAME, int& HANDLE) {
  if (HASNUL(NAME)) return EINVAL;
  // The name is kept before the file exists: a signal is taken as the creating call returns,
  // and must find it. A temporary name that is taken already is a file that a killed run left.
  KEEPTEMPORARY(NAME);
  // With O_EXCL nothing that exists is opened, not even through a link.
  const int FD = OPENAT(FOLDER, NAME, O_WRONLY | O_CREAT | O_EXCL);
  if (FD < 0) {
    const int ERR = errno;
    FORGETTEMPORARY(NAME);
    return ERR;
  }
  HANDLE = FD;
  return 0;
}

int POSIXPLATFORM::CREATEUNNAMED(int& HANDLE) {
#if defined(O_TMPFILE)
  // Read and write, and without O_EXCL: so the file can be given a name later.
  const int FD = OPENAT(FOLDER, ".", O_RDWR | O_TMPFILE);
  if (FD < 0) return errno;
  HANDLE = FD;
  return 0;
#else
  (void)HANDLE;
  return EOPNOTSUPP;
#endif
}

int POSIXPLATFORM::NAMEFILE(int HANDLE, const std::string& NAME) {
  if (HASNUL(NAME)) return EINVAL;
  KEEPTEMPORARY(NAME);  // a temporary name, as CREATENEW keeps it
  // The descriptor itself is linked where the system lets the file's opener do so; elsewhere
  // the file is reached through the process's table of descriptors.
  int ERR = ENOENT;
#if defined(AT_EMPTY_PATH)
  ERR = ::linkat(HANDLE, "", AT(FOLDER), NAME.c_str(), AT_EMPTY_PATH) != 0 ? errno : 0;
#endif
  if (ERR == ENOENT || ERR == EPERM) {
    const std::string THROUGH = "/proc/self/fd/" + std::to_string(HANDLE);
    ERR = ::linkat(AT_FDCWD, THROUGH.c_str(), AT(FOLDER), NAME.c_str(), AT_SYMLINK_FOLLOW) != 0
              ? errno
              : 0;
  }
  if (ERR != 0) FORGETTEMPORARY(NAME);
  return ERR;
}

int POSIXPLATFORM::WRITE(int HANDLE, std::string_view BYTES) { return WRITEALL(HANDLE, BYTES); }

int POSIXPLATFORM::CLOSE(int HANDLE) { return ::close(HANDLE) != 0 ? errno : 0; }

int POSIXPLATFORM::EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) {
  if (HASNUL(NAME)) return EINVAL;
  struct stat ST;
  SIZE = 0;
  if (::fstatat(AT(FOLDER), NAME.c_str(), &ST, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errno;
    KIND = NAMEKIND::NONE;
    return 0;
  }
  KIND = KINDOFMODE(ST.st_mode);
  if (KIND == NAMEKIND::REGULAR) SIZE = static_cast<long long>(ST.st_size);
  return 0;
}

int POSIXPLATFORM::RENAME(const std::string& FROM, const std::string& TO) {
  if (HASNUL(FROM) || HASNUL(TO)) return EINVAL;
  if (::renameat(AT(FOLDER), FROM.c_str(), AT(FOLDER), TO.c_str()) != 0) return errno;
  FORGETTEMPORARY(FROM);
  KEEPTEMPORARY(TO);
  return 0;
}

int POSIXPLATFORM::EXCHANGE(const std::string& ONE, const std::string& OTHER) {
  if (HASNUL(ONE) || HASNUL(OTHER)) return EINVAL;
#if defined(RENAME_EXCHANGE)
  // Both names stay taken, so what the signal handler keeps is right as it stands.
  return ::renameat2(AT(FOLDER), ONE.c_str(), AT(FOLDER), OTHER.c_str(), RENAME_EXCHANGE) != 0
             ? errno
             : 0;
#else
  return ENOSYS;
#endif
}

int POSIXPLATFORM::REMOVE(const std::string& NAME) {
  if (HASNUL(NAME)) return EINVAL;
  if (::unlinkat(AT(FOLDER), NAME.c_str(), 0) != 0) return errno;
  FORGETTEMPORARY(NAME);
  return 0;
}

int POSIXPLATFORM::LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) {
  const int FD = OPENAT(FOLDER, ".", O_RDONLY | O_DIRECTORY);
  if (FD < 0) return errno;
  const int ERR = LISTFOLDER(FD, NAMES, MOST);
  ::close(FD);
  return ERR;
}

void POSIXPLATFORM::HOLDSIGNALS(bool HOLD) { HOLDINTERRUPTIONS(HOLD); }

int POSIXPLATFORM::LOCKFOLDER(int FOLDERHANDLE, bool WAIT) {
  int FD = FOLDERHANDLE;
  if (FD == OWNFOLDER && FOLDER != CURRENTFOLDER) FD = FOLDER;
  if (FD == OWNFOLDER) {
    // Opened for reading, as flock needs: a folder that may be written but not read is refused.
    if (LOCKED < 0) LOCKED = OPENAT(CURRENTFOLDER, ".", O_RDONLY | O_DIRECTORY);
    if (LOCKED < 0) return errno;
    FD = LOCKED;
  }
  // The lock belongs to the open folder, which every fork of the process shares; only an
  // explicit unlock or the last close would let it go, and neither happens before the end.
  int ERR;
  do ERR = ::flock(FD, LOCK_EX | (WAIT ? 0 : LOCK_NB)) != 0 ? errno : 0;
  while (ERR == EINTR);
  return ERR;
}

unsigned POSIXPLATFORM::PROCESSNUMBER() { return static_cast<unsigned>(::getpid()); }

std::string POSIXPLATFORM::ERRORTEXT(int ERR) {
  return ERR == NOTREGULARFILE ? "not a regular file" : std::strerror(ERR);
}

void POSIXPLATFORM::EXIT(int STATUS) { std::_Exit(STATUS); }

void* NEWZEROED(std::size_t SIZE) {
  void* AT = ::mmap(nullptr, SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return AT == MAP_FAILED ? nullptr : AT;
}

void FREEZEROED(void* AT, std::size_t SIZE) {
  if (AT == nullptr) return;
  UNPOISONMEMORY(AT, SIZE);  // the pages that the system hands out next are not marked
  ::munmap(AT, SIZE);
}
