// The one file that touches the operating system.

#include "runtime/posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes all of BYTES to a descriptor, going on after interruptions and short writes.
int WRITEALL(int FD, std::string_view BYTES) {
  while (!BYTES.empty()) {
    const ssize_t N = ::write(FD, BYTES.data(), BYTES.size());
    if (N < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    BYTES.remove_prefix(static_cast<std::size_t>(N));
  }
  return 0;
}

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
      S += static_cast<char>(*P >= 'A' && *P <= 'Z' ? *P - 'A' + 'a' : *P);
  return S.find("utf8") != std::string::npos;
}

// Opens NAME relative to FOLDER with FLAGS, going on after interruptions; the descriptor or -1.
int OPENAT(int FOLDER, const std::string& NAME, int FLAGS) {
  const int AT = FOLDER == POSIXPLATFORM::CURRENTFOLDER ? AT_FDCWD : FOLDER;
  int FD;
  do FD = ::openat(AT, NAME.c_str(), FLAGS | O_CLOEXEC, 0666);
  while (FD < 0 && errno == EINTR);
  return FD;
}

POSIXPLATFORM THEPOSIX;

}  // namespace

void POSIXPLATFORM::FLUSHOUT() {
  WRITEALL(STDOUT_FILENO, OUTBUF);
  OUTBUF.clear();
}

void POSIXPLATFORM::WRITEOUT(std::string_view BYTES) {
  OUTBUF += BYTES;
  if (OUTBUF.size() >= 8192) FLUSHOUT();
}

void POSIXPLATFORM::WRITEERR(std::string_view BYTES) {
  FLUSHOUT();  // keep the order of the two streams on a shared console
  WRITEALL(STDERR_FILENO, BYTES);
}

bool POSIXPLATFORM::OUTISTERMINAL() { return ::isatty(STDOUT_FILENO) == 1; }

bool POSIXPLATFORM::UTF8CONSOLE() { return UTF8LOCALE(); }

int POSIXPLATFORM::ARGCOUNT() { return ARGC > 0 ? ARGC - 1 : 0; }

std::string POSIXPLATFORM::ARG(int I) {
  return I >= 1 && I < ARGC ? std::string(ARGV[I]) : std::string();
}

int POSIXPLATFORM::OPENIN(const std::string& NAME, int& HANDLE) {
  if (NAME.find('\0') != std::string::npos) return EINVAL;
  const int FD = OPENAT(FOLDER, NAME, O_RDONLY);
  if (FD < 0) return errno;
  struct stat ST;
  if (::fstat(FD, &ST) != 0 || S_ISDIR(ST.st_mode)) {
    const int ERR = S_ISDIR(ST.st_mode) ? EISDIR : errno;
    ::close(FD);
    return ERR;
  }
  HANDLE = FD;
  return 0;
}

int POSIXPLATFORM::READ(int HANDLE, char* BUF, int SIZE, int& GOT) {
  ssize_t N;
  do N = ::read(HANDLE, BUF, static_cast<std::size_t>(SIZE));
  while (N < 0 && errno == EINTR);
  if (N < 0) return errno;
  GOT = static_cast<int>(N);
  return 0;
}

int POSIXPLATFORM::CREATE(const std::string& NAME, int& HANDLE) {
  if (NAME.find('\0') != std::string::npos) return EINVAL;
  // An existing file is written over and cut to its new length when it is closed (or a write to
  // it fails), not emptied first: emptying a file makes some file systems write the new contents
  // out to the disk at once on closing, which costs more than the whole run.
  const int FD = OPENAT(FOLDER, NAME, O_WRONLY | O_CREAT);
  if (FD < 0) return errno;
  struct stat ST;
  int ERR = ::fstat(FD, &ST) != 0 ? errno : 0;
  const bool REGULAR = ERR == 0 && S_ISREG(ST.st_mode);
  if (REGULAR && FD < TRACKED)
    OUTS[FD] = OVERWRITE{static_cast<long long>(ST.st_size), 0};
  else if (REGULAR && ST.st_size > 0 && ::ftruncate(FD, 0) != 0)  // not followed: emptied now
    ERR = errno;
  if (ERR != 0) {
    ::close(FD);
    return ERR;
  }
  HANDLE = FD;
  return 0;
}

int POSIXPLATFORM::CUTATEND(int HANDLE) {
  if (HANDLE < 0 || HANDLE >= TRACKED) return 0;
  const OVERWRITE O = OUTS[HANDLE];
  OUTS[HANDLE] = OVERWRITE{};
  if (O.OLD <= O.WRITTEN) return 0;
  return ::ftruncate(HANDLE, static_cast<off_t>(O.WRITTEN)) != 0 ? errno : 0;
}

int POSIXPLATFORM::WRITE(int HANDLE, std::string_view BYTES) {
  const int ERR = WRITEALL(HANDLE, BYTES);
  if (ERR == 0) {
    if (HANDLE >= 0 && HANDLE < TRACKED) OUTS[HANDLE].WRITTEN += static_cast<long long>(BYTES.size());
    return 0;
  }
  // The run ends on a failed write without closing the file: what is left of the old contents
  // goes now, so that the file holds only what was written.
  CUTATEND(HANDLE);
  return ERR;
}

int POSIXPLATFORM::CLOSE(int HANDLE) {
  const int ERR = CUTATEND(HANDLE);
  if (::close(HANDLE) != 0 && ERR == 0) return errno;
  return ERR;
}

std::string POSIXPLATFORM::ERRORTEXT(int ERR) { return std::strerror(ERR); }

void POSIXPLATFORM::EXIT(int STATUS) {
  FLUSHOUT();
  std::_Exit(STATUS);
}

void INSTALLPOSIX(int ARGC, char** ARGV) {
  THEPOSIX.ARGC = ARGC;
  THEPOSIX.ARGV = ARGV;
  INSTALLPLATFORM(THEPOSIX);
}
