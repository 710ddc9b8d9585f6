// What the names of new files held when they were checked, kept for the stager
// (runtime/replace.h) from the check until every file staged is in place, so that comparing and
// putting in place need no other look at a name. A name is looked at by itself, or many at once
// by one listing of the folder, which tells what a name holds but not its size.
#ifndef KAVRIN2A_RUNTIME_CHECKED_H_
#define KAVRIN2A_RUNTIME_CHECKED_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/platform.h"

// What one name held when it was checked.
struct CHECKED {
  std::string NAME;
  NAMEKIND KIND;
  long long SIZE;  // of a regular file; UNKNOWNSIZE where a listing told the kind alone
};
constexpr long long UNKNOWNSIZE = -1;

// The names checked, in the order checked: files are staged and put in place in that order, so
// each is looked up where the last one was found. A name that changes meanwhile costs at most a
// file written again. Starts with nothing checked and no listing.
class CHECKEDNAMES {
 public:
  // What NAME holds (WAS), by the listing where it can tell, else looked at through P: 0, or the
  // error of the look, and then nothing is kept.
  int CHECKNAME(PLATFORM& P, const std::string& NAME, const CHECKED*& WAS);
  // What NAME held at its check; null for a name not checked.
  const CHECKED* KNOWNAS(const std::string& NAME);
  // What NAME holds, from its check or, for a name not checked, looked at now through P and kept
  // as though it had been checked; null when it cannot be looked at.
  const CHECKED* LOOKEDAT(PLATFORM& P, const std::string& NAME);
  // Lists the folder of P once for the COMING names about to be checked, and makes room for them.
  // The listing is kept only where it can tell every name: not for a folder that cannot be
  // listed, that holds many more names than are coming (past some four names a page, looking at
  // each costs less than the listing), or that holds a name of other than ASCII characters (such
  // a name may be taken for one of ASCII letters).
  void TAKELISTING(PLATFORM& P, std::size_t COMING);
  // Forgets every check and the listing.
  void FORGETALL();
  // The names checked so far, in the order checked, and NAME after them.
  std::vector<std::string> NAMESWITH(const std::string& NAME) const;

 private:
  const CHECKED* KEEP(CHECKED C);
  bool FROMLISTING(const std::string& NAME, const CHECKED*& WAS);
  int EXAMINED(PLATFORM& P, const std::string& NAME, const CHECKED*& WAS);

  std::vector<CHECKED> KNOWN;
  std::size_t LASTFOUND = 0;
  // The listing's names, found by a hash of the name in small letters, so that a name whose
  // letters differ from a listed one in case alone is looked at by itself, for a file system that
  // takes such names for one.
  std::vector<LISTED> LISTING;
  std::vector<std::uint32_t> SLOTS;  // 1 + the index into LISTING, or 0 for none; a power of 2
  bool HAVELISTING = false;
};

#endif  // KAVRIN2A_RUNTIME_CHECKED_H_
