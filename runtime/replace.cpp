// New files written whole, without a name or under temporary names, and put in place together:
// the staging and its order, over the pieces that do each job.

#include "runtime/replace.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/checked.h"
#include "runtime/oldbytes.h"
#include "runtime/platform.h"
#include "runtime/putinplace.h"
#include "runtime/slots.h"
#include "runtime/temporaries.h"
#include "runtime/told.h"

// What one stager keeps: the files staged, in the order staged, and the pieces that work on them.
struct STAGER::STATE {
  // The platform of the files, given before the first of them (USE).
  PLATFORM* ON = nullptr;
  PLATFORM& THE() const {
    assert(ON != nullptr);
    return *ON;
  }

  std::vector<STAGED> FILES;
  CHECKEDNAMES CHECKS;
  TOLDNAMES TOLD;
  TEMPORARIES TEMPS{TOLD};
  OLDBYTES OLD;
  PLACER PLACE{CHECKS, TEMPS};

  // Before NAME is created for a file: the platform learns of it and of every name checked so far.
  int TELLCOMING(const std::string& NAME) {
    PLATFORM& P = THE();
    if (!TOLD.WANTSTOLD(P, NAME)) return 0;
    return TOLD.TELLFILES(P, CHECKS.NAMESWITH(NAME), TEMPS.NEXTNUMBER());
  }

  // Forgets an earlier staged file of NAME, throwing its new file away.
  void UNSTAGE(const std::string& NAME) {
    for (auto IT = FILES.begin(); IT != FILES.end(); ++IT) {
      if (IT->NAME != NAME || IT->AT != WRITTEN) continue;
      PLACE.THROWAWAY(THE(), *IT);
      FILES.erase(IT);
      return;
    }
  }

  // Ends the writing of the new file F of handle H, which the writing answered ERR for: a named
  // file is closed now, one without a name stays open until named. F is staged when all went
  // well, else thrown away; the answer is 0 or the first error.
  int FINISHSTAGED(STAGED& F, int H, int ERR) {
    if (F.HANDLE < 0) {
      const int CLOSEERR = THE().CLOSE(H);
      if (ERR == 0) ERR = CLOSEERR;
    }
    if (ERR != 0) {
      PLACE.THROWAWAY(THE(), F);
      return ERR;
    }
    FILES.push_back(std::move(F));
    return 0;
  }
};

// The live stagers are linked first the one made last: every way out of the process, an
// out-of-memory failure among them, throws away what they staged and did not put in place.
STAGER::STAGER() : S(std::make_unique<STATE>()) {
  NEXTLIVE = SLOTS.LIVESTAGERS;
  if (NEXTLIVE != nullptr) NEXTLIVE->PREVLIVE = this;
  SLOTS.LIVESTAGERS = this;
}

STAGER::~STAGER() {
  DISCARDSTAGED();
  if (PREVLIVE != nullptr) PREVLIVE->NEXTLIVE = NEXTLIVE;
  if (NEXTLIVE != nullptr) NEXTLIVE->PREVLIVE = PREVLIVE;
  if (SLOTS.LIVESTAGERS == this) SLOTS.LIVESTAGERS = NEXTLIVE;
}

int STAGER::CHECKNEWNAME(const std::string& NAME) {
  const CHECKED* WAS = nullptr;
  if (int ERR = S->CHECKS.CHECKNAME(S->THE(), NAME, WAS)) return ERR;
  return WAS->KIND == NAMEKIND::DIRECTORY ? EISDIR : 0;
}

void STAGER::LISTFORCHECKS(std::size_t COMING) {
  S->FILES.reserve(S->FILES.size() + COMING);  // room for the files staged after the checks
  S->CHECKS.TAKELISTING(S->THE(), COMING);
}

int STAGER::STAGEFILE(const std::string& NAME, std::string_view BYTES,
                      std::string_view& OPERATION, bool ANEW) {
  PLATFORM& P = S->THE();
  S->UNSTAGE(NAME);
  if (const CHECKED* WAS = S->CHECKS.LOOKEDAT(P, NAME);
      WAS != nullptr && !ANEW && S->OLD.HOLDS(P, *WAS, BYTES))
    return 0;
  OPERATION = "create";
  if (int ERR = S->TELLCOMING(NAME)) return ERR;
  STAGED F{NAME, 0, WRITTEN, -1};
  int H = -1;
  if (int ERR = S->PLACE.CREATESTAGED(P, F, H)) return ERR;
  OPERATION = "write";
  int ERR = BYTES.empty() ? 0 : P.WRITE(H, BYTES);
  return S->FINISHSTAGED(F, H, ERR);
}

int STAGER::STAGEPIECES(const std::string& NAME,
                        const std::function<void(const PIECE&)>& WRITEPIECES,
                        std::string_view& OPERATION) {
  PLATFORM& P = S->THE();
  S->UNSTAGE(NAME);
  // The old file stays open while every piece so far agrees with it; SAME bytes do.
  int OLD = -1;
  long long SAME = 0;
  if (const CHECKED* WAS = S->CHECKS.LOOKEDAT(P, NAME);
      WAS != nullptr && WAS->KIND == NAMEKIND::REGULAR)
    if (P.OPENPLAIN(NAME, OLD) != 0) OLD = -1;
  const auto LETGOOLD = [&] {
    if (OLD >= 0) P.CLOSE(OLD);
    OLD = -1;
  };
  STAGED F{NAME, 0, WRITTEN, -1};
  int H = -1, ERR = 0;
  // Makes the new file and gives it the bytes that agreed with the old one.
  const auto MAKE = [&]() -> int {
    OPERATION = "create";
    if (int E = S->TELLCOMING(NAME)) return E;
    if (int E = S->PLACE.CREATESTAGED(P, F, H)) return E;
    OPERATION = "write";
    const int E = OLD >= 0 ? S->OLD.COPYSTART(P, OLD, H, SAME) : 0;
    LETGOOLD();
    return E;
  };
  WRITEPIECES([&](std::string_view BYTES) {
    if (ERR != 0 || BYTES.empty()) return;
    if (OLD >= 0 && S->OLD.AGREES(P, OLD, SAME, BYTES)) {
      SAME += static_cast<long long>(BYTES.size());
      return;
    }
    if (H < 0 && (ERR = MAKE()) != 0) return;
    ERR = P.WRITE(H, BYTES);
  });
  if (ERR == 0 && H < 0) {
    if (OLD >= 0 && S->OLD.ENDSAT(P, OLD, SAME)) {  // the old file holds these very bytes
      LETGOOLD();
      return 0;
    }
    ERR = MAKE();
  }
  LETGOOLD();
  if (H < 0) return ERR;  // nothing was made
  return S->FINISHSTAGED(F, H, ERR);
}

int STAGER::PUTSTAGEDINPLACE(std::string& FAILED) {
  // An interruption waits until every file is in place; after a failure the run ends anyway.
  // Where nothing waits to be put in place, signals need not wait either.
  const bool HOLD = !S->FILES.empty();
  if (HOLD) S->THE().HOLDSIGNALS(true);
  for (STAGED& F : S->FILES) {
    if (F.AT == DONE) continue;
    if (int ERR = S->PLACE.PUTINPLACE(S->THE(), F)) {
      FAILED = F.NAME;
      return ERR;
    }
  }
  S->FILES.clear();
  FORGETCHECKED();
  S->TEMPS.DROPMARK(S->THE());
  if (HOLD) S->THE().HOLDSIGNALS(false);
  return 0;
}

void STAGER::DISCARDSTAGED() {
  FORGETCHECKED();
  if (S->ON == nullptr) return;  // a stager that was never given its files staged none
  PLATFORM& P = S->THE();
  for (STAGED& F : S->FILES) S->PLACE.UNDO(P, F);
  S->FILES.clear();
  S->TEMPS.DROPMARK(S->THE());
}

void STAGER::USE(PLATFORM& P) { S->ON = &P; }

void STAGER::TOLDBEFORE(const std::vector<std::string>& NAMES) { S->TOLD.TOLDBEFORE(NAMES); }

void STAGER::FORGETCHECKED() { S->CHECKS.FORGETALL(); }

void DISCARDLIVESTAGERS() {
  for (STAGER* T = SLOTS.LIVESTAGERS; T != nullptr; T = T->NEXTLIVE) T->DISCARDSTAGED();
}

void REMOVELEFTOVERS(FILEPLATFORM& P) {
  if (!P.FOLDERLOCKED) return;
  NAMEKIND KIND;
  long long SIZE = 0;
  // Without the mark no run was killed here: the folder need not be listed.
  if (P.EXAMINE(TEMPORARYMARK(), KIND, SIZE) != 0 || KIND == NAMEKIND::NONE) return;
  std::vector<LISTED> NAMES;
  if (P.LISTNAMES(NAMES, std::numeric_limits<std::size_t>::max()) != 0) return;
  // The mark goes last, so that a run killed now still leaves it for the next.
  std::stable_partition(NAMES.begin(), NAMES.end(),
                        [](const LISTED& E) { return E.NAME != TEMPORARYMARK(); });
  // The listing tells what each name holds: folders and whatever else stay.
  for (const LISTED& E : NAMES)
    if (ISTEMPORARYNAME(E.NAME) && (E.KIND == NAMEKIND::REGULAR || E.KIND == NAMEKIND::LINK))
      P.REMOVE(E.NAME);
}
