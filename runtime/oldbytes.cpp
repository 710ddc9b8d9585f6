// New bytes held against the old file's, read whole or piece by piece.

#include "runtime/oldbytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/platform.h"

bool OLDBYTES::HOLDS(PLATFORM& P, const CHECKED& WAS, std::string_view BYTES) {
  if (WAS.KIND != NAMEKIND::REGULAR || BYTES.size() >= (1u << 30) ||
      (WAS.SIZE != UNKNOWNSIZE && WAS.SIZE != static_cast<long long>(BYTES.size())))
    return false;
  int H = -1;
  if (P.OPENPLAIN(WAS.NAME, H) != 0) return false;
  // One byte more is asked for than the file should hold: a regular file gives fewer only at its
  // end, so one read tells both its bytes and that no more follow. Whatever else has taken the
  // name meanwhile is read the same way and will differ.
  char* const OLD = ROOM(BYTES.size() + 1);
  int GOT = 0;
  const bool SAME = P.READ(H, OLD, static_cast<int>(BYTES.size()) + 1, GOT) == 0 &&
                    GOT == static_cast<int>(BYTES.size()) &&
                    (BYTES.empty() || std::memcmp(OLD, BYTES.data(), BYTES.size()) == 0);
  P.CLOSE(H);
  return SAME;
}

bool OLDBYTES::AGREES(PLATFORM& P, int H, long long AT, std::string_view BYTES) {
  char* const OLD = ROOM(BYTES.size());
  std::size_t GOT = 0;
  return READFROM(P, H, AT, OLD, BYTES.size(), GOT) == 0 && GOT == BYTES.size() &&
         std::memcmp(OLD, BYTES.data(), BYTES.size()) == 0;
}

bool OLDBYTES::ENDSAT(PLATFORM& P, int H, long long AT) {
  char ONE;
  std::size_t GOT = 1;
  return READFROM(P, H, AT, &ONE, 1, GOT) == 0 && GOT == 0;
}

int OLDBYTES::COPYSTART(PLATFORM& P, int FROM, int TO, long long SIZE) {
  constexpr std::size_t STEP = 1u << 16;
  char* const BUF = ROOM(STEP);
  for (long long AT = 0; AT < SIZE;) {
    std::size_t GOT = 0;
    const auto ASK = static_cast<std::size_t>(std::min<long long>(SIZE - AT, STEP));
    if (int ERR = READFROM(P, FROM, AT, BUF, ASK, GOT)) return ERR;
    if (GOT < ASK) return EIO;  // the old file was cut short meanwhile
    if (int ERR = P.WRITE(TO, std::string_view(BUF, GOT))) return ERR;
    AT += static_cast<long long>(GOT);
  }
  return 0;
}

// Room of its own for at least SIZE bytes.
char* OLDBYTES::ROOM(std::size_t SIZE) {
  if (OWNROOM < SIZE) {
    OWNROOM = std::max(SIZE, 2 * OWNROOM);
    OWN = std::make_unique_for_overwrite<char[]>(OWNROOM);
  }
  return OWN.get();
}

// Reads up to SIZE bytes of the file of handle H from the byte AT on into BUF, as many as there
// are: 0 or the error, and in GOT how many were read.
int OLDBYTES::READFROM(PLATFORM& P, int H, long long AT, char* BUF, std::size_t SIZE,
                       std::size_t& GOT) {
  GOT = 0;
  while (GOT < SIZE) {
    const int ASK = static_cast<int>(std::min<std::size_t>(SIZE - GOT, 1u << 30));
    int N = 0;
    if (int ERR = P.READAT(H, AT + static_cast<long long>(GOT), BUF + GOT, ASK, N)) return ERR;
    if (N == 0) break;
    GOT += static_cast<std::size_t>(N);
  }
  return 0;
}
