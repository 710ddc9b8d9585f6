// Whole transfers through a descriptor.

#include "runtime/transfer.h"

#include <unistd.h>

#include <cerrno>

// Moves bytes with raw write and read calls, repeating those cut off by EINTR and handing errno
// back as the result.
int WRITEALL(int FD, std::string_view BYTES) {
  while (!BYTES.empty()) {
    const ssize_t N = ::write(FD, BYTES.data(), BYTES.size());
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    // BYTES would not shrink here, so going on could loop for ever.
    if (N == 0) return ENOSPC;
    BYTES.remove_prefix(static_cast<std::size_t>(N));
  }
  return 0;
}

int READSOME(int FD, char* BUF, std::size_t SIZE, std::size_t& GOT) {
  ssize_t N;
  do N = ::read(FD, BUF, SIZE);
  while (N < 0 && errno == EINTR);
  GOT = N < 0 ? 0 : static_cast<std::size_t>(N);
  return N < 0 ? errno : 0;
}

int READREST(int FD, std::string& BYTES) {
  char BUF[65536];
  for (;;) {
    std::size_t GOT = 0;
    if (const int ERR = READSOME(FD, BUF, sizeof BUF, GOT)) return ERR;
    if (GOT == 0) return 0;
    // Appends to what BYTES already holds; after a later error the earlier pieces stay in it.
    BYTES.append(BUF, GOT);
  }
}
