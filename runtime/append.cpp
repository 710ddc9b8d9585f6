// Writes at the end of a file of an open folder.

#include "runtime/append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Appends to an existing regular file through a descriptor that OPENAPPEND hands to the caller,
// who ends with CLOSEAPPEND.
int OPENAPPEND(int FOLDER, const std::string& NAME, int& FD) {
  // The system would read the name only up to the NUL and open another file.
  if (NAME.find('\0') != std::string::npos) return EINVAL;
  int F;
  do F = ::openat(FOLDER, NAME.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  while (F < 0 && errno == EINTR);
  if (F < 0) return errno;
  struct stat ST;
  const int ERR = ::fstat(F, &ST) != 0 ? errno : S_ISREG(ST.st_mode) ? 0 : EINVAL;
  if (ERR != 0) {
    ::close(F);
    return ERR;
  }
  FD = F;
  return 0;
}

int APPEND(int FD, std::string_view BYTES) {
  while (!BYTES.empty()) {
    const ssize_t N = ::write(FD, BYTES.data(), BYTES.size());
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    // Retrying a write that takes nothing could loop forever.
    if (N == 0) return ENOSPC;
    // After 4 of 10 bytes, the next write offers the other 6.
    BYTES.remove_prefix(static_cast<std::size_t>(N));
  }
  return 0;
}

void CLOSEAPPEND(int FD) { ::close(FD); }
