// The names checked for new files, looked at one by one or found in one listing of the folder.

#include "runtime/checked.h"

#include <bit>
#include <utility>

#include "runtime/ascii.h"

namespace {

// The longest name that every folder takes; a longer one is looked at by itself, so that a folder
// that refuses it says so when it is checked.
constexpr std::size_t LONGESTNAME = 255;

// The hash of NAME in small letters; false for a name of other than ASCII characters.
bool SMALLHASH(std::string_view NAME, std::uint32_t& HASH) {
  HASH = 2166136261u;
  unsigned char ALL = 0;
  for (const char C : NAME) {
    ALL |= static_cast<unsigned char>(C);
    HASH = (HASH ^ static_cast<unsigned char>(SMALLLETTER(C))) * 16777619u;
  }
  return ALL < 0x80;
}

}  // namespace

int CHECKEDNAMES::CHECKNAME(PLATFORM& P, const std::string& NAME, const CHECKED*& WAS) {
  if (FROMLISTING(NAME, WAS)) return 0;
  return EXAMINED(P, NAME, WAS);
}

const CHECKED* CHECKEDNAMES::KNOWNAS(const std::string& NAME) {
  for (std::size_t K = 0; K < KNOWN.size(); ++K) {
    const std::size_t AT = (LASTFOUND + K) % KNOWN.size();
    if (KNOWN[AT].NAME == NAME) return &KNOWN[(LASTFOUND = AT)];
  }
  return nullptr;
}

const CHECKED* CHECKEDNAMES::LOOKEDAT(PLATFORM& P, const std::string& NAME) {
  const CHECKED* WAS = KNOWNAS(NAME);
  return WAS != nullptr || EXAMINED(P, NAME, WAS) == 0 ? WAS : nullptr;
}

void CHECKEDNAMES::TAKELISTING(PLATFORM& P, std::size_t COMING) {
  LISTING.clear();
  HAVELISTING = false;
  KNOWN.reserve(KNOWN.size() + COMING);  // room for what the checks keep, taken once
  if (P.LISTNAMES(LISTING, 4 * COMING + 16) != 0) return;
  SLOTS.assign(std::bit_ceil(2 * LISTING.size() + 2), 0);
  const std::size_t MASK = SLOTS.size() - 1;
  for (std::size_t I = 0; I < LISTING.size(); ++I) {
    std::uint32_t HASH;
    if (!SMALLHASH(LISTING[I].NAME, HASH)) return;
    std::size_t K = HASH & MASK;
    while (SLOTS[K] != 0) K = (K + 1) & MASK;
    SLOTS[K] = static_cast<std::uint32_t>(I + 1);
  }
  HAVELISTING = true;
}

void CHECKEDNAMES::FORGETALL() {
  KNOWN.clear();
  LASTFOUND = 0;
  LISTING.clear();
  HAVELISTING = false;
}

std::vector<std::string> CHECKEDNAMES::NAMESWITH(const std::string& NAME) const {
  std::vector<std::string> NAMES;
  NAMES.reserve(KNOWN.size() + 1);
  for (const CHECKED& C : KNOWN) NAMES.push_back(C.NAME);
  NAMES.push_back(NAME);
  return NAMES;
}

// Keeps what a name held when it was checked; where it is kept.
const CHECKED* CHECKEDNAMES::KEEP(CHECKED C) {
  KNOWN.push_back(std::move(C));
  return &KNOWN[(LASTFOUND = KNOWN.size() - 1)];
}

// What NAME holds by the listing, kept as though it had been looked at (WAS); false where the
// listing cannot tell: a name it holds twice, in letters that differ in case alone, or in other
// letters than NAME's.
bool CHECKEDNAMES::FROMLISTING(const std::string& NAME, const CHECKED*& WAS) {
  std::uint32_t HASH;
  if (!HAVELISTING || NAME.size() > LONGESTNAME || !SMALLHASH(NAME, HASH)) return false;
  const LISTED* FOUND = nullptr;
  const std::size_t MASK = SLOTS.size() - 1;
  for (std::size_t K = HASH & MASK; SLOTS[K] != 0; K = (K + 1) & MASK) {
    const LISTED& E = LISTING[SLOTS[K] - 1];
    if (!SAMEBLIND(E.NAME, NAME)) continue;
    if (FOUND != nullptr || E.NAME != NAME) return false;
    FOUND = &E;
  }
  WAS = KEEP(CHECKED{NAME, FOUND != nullptr ? FOUND->KIND : NAMEKIND::NONE, UNKNOWNSIZE});
  return true;
}

// Looks at what NAME holds and keeps it (WAS): 0, or the error of the look.
int CHECKEDNAMES::EXAMINED(PLATFORM& P, const std::string& NAME, const CHECKED*& WAS) {
  NAMEKIND KIND;
  long long SIZE = 0;
  if (int ERR = P.EXAMINE(NAME, KIND, SIZE)) return ERR;
  WAS = KEEP(CHECKED{NAME, KIND, SIZE});
  return 0;
}
