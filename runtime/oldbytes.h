// The comparison of a new file's bytes with the old file of its name, so that a stager
// (runtime/replace.h) writes no file whose old one holds the same bytes already. Whatever cannot
// be read counts as different, so that it is replaced.
#ifndef KAVRIN2A_RUNTIME_OLDBYTES_H_
#define KAVRIN2A_RUNTIME_OLDBYTES_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "runtime/checked.h"

struct PLATFORM;

// Reads old files through a platform into room of its own, grown as a larger file comes and kept
// for the next.
class OLDBYTES {
 public:
  // Whether the regular file that WAS saw holds exactly BYTES, in one read of P; a name that held
  // no such file, or one of another size than WAS tells, does not, nor do BYTES of 1 GiB or more.
  bool HOLDS(PLATFORM& P, const CHECKED& WAS, std::string_view BYTES);
  // Whether the file of handle H holds BYTES from the byte AT on.
  bool AGREES(PLATFORM& P, int H, long long AT, std::string_view BYTES);
  // Whether the file of handle H ends at the byte AT.
  bool ENDSAT(PLATFORM& P, int H, long long AT);
  // Copies the first SIZE bytes of the file of handle FROM to the new file of handle TO: 0, the
  // error, or EIO when the old file holds fewer by now.
  int COPYSTART(PLATFORM& P, int FROM, int TO, long long SIZE);

 private:
  char* ROOM(std::size_t SIZE);
  int READFROM(PLATFORM& P, int H, long long AT, char* BUF, std::size_t SIZE, std::size_t& GOT);

  std::unique_ptr<char[]> OWN;
  std::size_t OWNROOM = 0;
};

#endif  // KAVRIN2A_RUNTIME_OLDBYTES_H_
