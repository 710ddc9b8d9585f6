// The telling of the names a stager is about to create, and the first telling worked out ahead.

#include "runtime/told.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "runtime/platform.h"

namespace {

// What is told next: NAMES, of which the first FILES are files, and the numbers up to UPTO.
struct TELLING {
  std::vector<std::string> NAMES;
  std::size_t FILES = 0;
  unsigned UPTO = 0;
};

using NAMING = std::function<std::string(unsigned, bool)>;

// The temporary names of this process.
std::string OWNTEMPORARY(unsigned N, bool OLD) { return TEMPORARYNAME(N, OLD); }

bool CONTAINS(const std::vector<std::string>& NAMES, const std::string& NAME) {
  return std::find(NAMES.begin(), NAMES.end(), NAME) != NAMES.end();
}

// Adds to T the temporary names (as NAMED gives them) after those told up to WASUPTO, and the
// mark when it was not told.
void ADDTEMPORARIES(unsigned WASUPTO, bool WASMARK, TELLING& T, const NAMING& NAMED) {
  for (unsigned N = WASUPTO + 1; N <= T.UPTO; ++N) {
    T.NAMES.push_back(NAMED(N, false));
    T.NAMES.push_back(NAMED(N, true));
  }
  if (!WASMARK) T.NAMES.push_back(TEMPORARYNAME(0, false));
}

// What to tell, after the files TOLD and the numbers up to UPTO, and with NEXT the next temporary
// number, of the files NAMES: those not told yet, once each, with a temporary number for each
// beyond those that may have been taken.
TELLING TELLINGFILES(const std::vector<std::string>& TOLD, unsigned UPTO, bool MARK,
                     unsigned NEXT, const std::vector<std::string>& NAMES, const NAMING& NAMED) {
  TELLING T;
  for (const std::string& NAME : NAMES)
    if (!CONTAINS(TOLD, NAME) && !CONTAINS(T.NAMES, NAME)) T.NAMES.push_back(NAME);
  T.FILES = T.NAMES.size();
  if (T.FILES == 0) return T;
  T.UPTO = std::max(UPTO, NEXT - 1) + static_cast<unsigned>(T.FILES);
  ADDTEMPORARIES(UPTO, MARK, T, NAMED);
  return T;
}

}  // namespace

std::vector<std::string> FIRSTTOLD(const std::vector<std::string>& NAMES, unsigned PROCESS) {
  return TELLINGFILES({}, 0, false, 1, NAMES, [PROCESS](unsigned N, bool OLD) {
           return TEMPORARYNAMEOF(PROCESS, N, OLD);
         }).NAMES;
}

bool TOLDNAMES::WANTSTOLD(PLATFORM& P, const std::string& NAME) const {
  return P.WANTSCREATING() && !CONTAINS(FILES, NAME);
}

int TOLDNAMES::TELLFILES(PLATFORM& P, const std::vector<std::string>& NAMES, unsigned NEXT) {
  const TELLING T = TELLINGFILES(FILES, UPTO, MARK, NEXT, NAMES, OWNTEMPORARY);
  if (T.NAMES.empty()) return 0;
  if (int ERR = P.CREATING(T.NAMES)) return ERR;
  FILES.insert(FILES.end(), T.NAMES.begin(),
               T.NAMES.begin() + static_cast<std::ptrdiff_t>(T.FILES));
  UPTO = std::max(UPTO, T.UPTO);
  MARK = true;
  return 0;
}

int TOLDNAMES::TELLNUMBER(PLATFORM& P, unsigned N) {
  if (!P.WANTSCREATING() || N <= UPTO) return 0;
  TELLING T;
  T.UPTO = std::max(N, 2 * UPTO);
  ADDTEMPORARIES(UPTO, MARK, T, OWNTEMPORARY);
  if (int ERR = P.CREATING(T.NAMES)) return ERR;
  UPTO = T.UPTO;
  MARK = true;
  return 0;
}

void TOLDNAMES::TOLDBEFORE(const std::vector<std::string>& NAMES) {
  const TELLING T = TELLINGFILES({}, 0, false, 1, NAMES, OWNTEMPORARY);
  FILES.assign(T.NAMES.begin(), T.NAMES.begin() + static_cast<std::ptrdiff_t>(T.FILES));
  UPTO = T.UPTO;
  MARK = true;
}
