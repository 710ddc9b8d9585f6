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
    if (*P != '-' && *P != '_') S += static_cast<char>(*P >= 'A' && *P <= 'Z' ? *P - 'A' + 'a' : *P);
  return S.find("utf8") != std::string::npos;
}

struct POSIXPLATFORM final : PLATFORM {
  int ARGC = 0;
  char** ARGV = nullptr;
  std::string OUTBUF;  // standard output is gathered and written in large pieces

  void FLUSHOUT() {
    WRITEALL(STDOUT_FILENO, OUTBUF);
    OUTBUF.clear();
  }
  void WRITEOUT(std::string_view BYTES) override {
    OUTBUF += BYTES;
    if (OUTBUF.size() >= 8192) FLUSHOUT();
  }
  void WRITEERR(std::string_view BYTES) override {
    FLUSHOUT();  // keep the order of the two streams on a shared console
    WRITEALL(STDERR_FILENO, BYTES);
  }
  bool OUTISTERMINAL() override { return ::isatty(STDOUT_FILENO) == 1; }
  bool UTF8CONSOLE() override { return UTF8LOCALE(); }
  int ARGCOUNT() override { return ARGC - 1; }
  std::string ARG(int I) override { return I >= 1 && I < ARGC ? std::string(ARGV[I]) : std::string(); }

  int OPENIN(const std::string& NAME, int& HANDLE) override {
    if (NAME.find('\0') != std::string::npos) return EINVAL;
    int FD;
    do FD = ::open(NAME.c_str(), O_RDONLY | O_CLOEXEC);
    while (FD < 0 && errno == EINTR);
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
  int READ(int HANDLE, char* BUF, int SIZE, int& GOT) override {
    ssize_t N;
    do N = ::read(HANDLE, BUF, static_cast<std::size_t>(SIZE));
    while (N < 0 && errno == EINTR);
    if (N < 0) return errno;
    GOT = static_cast<int>(N);
    return 0;
  }
  int CREATE(const std::string& NAME, int& HANDLE) override {
    if (NAME.find('\0') != std::string::npos) return EINVAL;
    int FD;
    do FD = ::open(NAME.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (FD < 0 && errno == EINTR);
    if (FD < 0) return errno;
    HANDLE = FD;
    return 0;
  }
  int WRITE(int HANDLE, std::string_view BYTES) override { return WRITEALL(HANDLE, BYTES); }
  int CLOSE(int HANDLE) override { return ::close(HANDLE) == 0 ? 0 : errno; }
  std::string ERRORTEXT(int ERR) override { return std::strerror(ERR); }
  [[noreturn]] void EXIT(int STATUS) override {
    FLUSHOUT();
    std::_Exit(STATUS);
  }
};

POSIXPLATFORM THEPOSIX;

}  // namespace

void INSTALLPOSIX(int ARGC, char** ARGV) {
  THEPOSIX.ARGC = ARGC;
  THEPOSIX.ARGV = ARGV;
  INSTALLPLATFORM(THEPOSIX);
}
