// New files written whole under temporary names and put in place together.

#include "runtime/replace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/platform.h"

namespace {

// A new file on its way: staged under TEMPORARYNAME(N, false); while it is put in place, the old
// file waits under TEMPORARYNAME(N, true).
enum STAGE { WRITTEN, OLDASIDE, INPLACE, DONE };
struct STAGED {
  std::string NAME;
  unsigned N;
  STAGE AT;
};

std::vector<STAGED> FILES;
unsigned NEXTNUMBER = 1;

// What the names checked for new files held when they were checked, in the order checked: files
// are staged and put in place in that order, so each is looked up where the last one was found.
// A name that changes meanwhile costs at most a file written again.
struct CHECKED {
  std::string NAME;
  NAMEKIND KIND;
  long long SIZE;
};
std::vector<CHECKED> KNOWN;
std::size_t LASTFOUND = 0;

const CHECKED* KNOWNAS(const std::string& NAME) {
  for (std::size_t K = 0; K < KNOWN.size(); ++K) {
    const std::size_t AT = (LASTFOUND + K) % KNOWN.size();
    if (KNOWN[AT].NAME == NAME) return &KNOWN[(LASTFOUND = AT)];
  }
  return nullptr;
}

// Whether the regular file NAME holds exactly BYTES. Anything that cannot be read counts as
// different, so that it is replaced, and so does a name known to hold no such file.
bool HOLDS(const std::string& NAME, std::string_view BYTES) {
  if (const CHECKED* WAS = KNOWNAS(NAME))
    if (WAS->KIND != NAMEKIND::REGULAR || WAS->SIZE != static_cast<long long>(BYTES.size()))
      return false;
  PLATFORM& P = THEPLATFORM();
  int H = -1;
  long long SIZE = 0;
  if (P.OPENPLAIN(NAME, H, SIZE) != 0) return false;
  bool SAME = SIZE == static_cast<long long>(BYTES.size());
  // The old bytes are read in as few pieces as the file gives them.
  static std::string OLD;
  if (SAME) OLD.resize(BYTES.size());
  for (std::size_t AT = 0; SAME && AT < OLD.size();) {
    int GOT = 0;
    const int WANT = static_cast<int>(std::min<std::size_t>(OLD.size() - AT, 1u << 30));
    SAME = P.READ(H, OLD.data() + AT, WANT, GOT) == 0 && GOT > 0;
    AT += static_cast<std::size_t>(GOT);
  }
  P.CLOSE(H);
  return SAME && (BYTES.empty() || std::memcmp(OLD.data(), BYTES.data(), BYTES.size()) == 0);
}

// Creates a new temporary file, passing over names that are taken; its number and handle.
int CREATETEMPORARY(unsigned& N, int& H) {
  for (int TRY = 0; TRY < 1000; ++TRY) {
    N = NEXTNUMBER++;
    const int ERR = THEPLATFORM().CREATENEW(TEMPORARYNAME(N, false), H);
    if (ERR != EEXIST) return ERR;
  }
  return EEXIST;
}

// Forgets an earlier staged file of NAME, removing its temporary file.
void UNSTAGE(const std::string& NAME) {
  for (auto IT = FILES.begin(); IT != FILES.end(); ++IT) {
    if (IT->NAME != NAME || IT->AT != WRITTEN) continue;
    THEPLATFORM().REMOVE(TEMPORARYNAME(IT->N, false));
    FILES.erase(IT);
    return;
  }
}

// Puts one staged file in place.
int PUTINPLACE(STAGED& F) {
  PLATFORM& P = THEPLATFORM();
  const std::string NEW = TEMPORARYNAME(F.N, false);
  const std::string OLD = TEMPORARYNAME(F.N, true);
  NAMEKIND KIND;
  long long SIZE = 0;
  if (const CHECKED* WAS = KNOWNAS(F.NAME))
    KIND = WAS->KIND;
  else if (int ERR = P.EXAMINE(F.NAME, KIND, SIZE))
    return ERR;
  if (KIND == NAMEKIND::DIRECTORY) return EISDIR;
  // A name is never replaced by renaming onto it: on some file systems that forces the new
  // file's data out to the disk at once, which costs more than the whole run. An old file that
  // is gone by now leaves the name free.
  bool ASIDE = false;
  if (KIND != NAMEKIND::NONE) {
    const int ERR = P.RENAME(F.NAME, OLD);
    if (ERR != 0 && ERR != ENOENT) return ERR;
    ASIDE = ERR == 0;
    if (ASIDE) F.AT = OLDASIDE;
  }
  if (int ERR = P.RENAME(NEW, F.NAME)) return ERR;  // the old file gets its name back on discard
  F.AT = INPLACE;
  if (ASIDE)
    if (int ERR = P.REMOVE(OLD)) return ERR;
  F.AT = DONE;
  return 0;
}

}  // namespace

int CHECKNEWNAME(const std::string& NAME) {
  NAMEKIND KIND;
  long long SIZE = 0;
  if (int ERR = THEPLATFORM().EXAMINE(NAME, KIND, SIZE)) return ERR;
  if (KIND == NAMEKIND::DIRECTORY) return EISDIR;
  KNOWN.push_back(CHECKED{NAME, KIND, SIZE});
  return 0;
}

int STAGEFILE(const std::string& NAME, std::string_view BYTES, std::string_view& OPERATION) {
  PLATFORM& P = THEPLATFORM();
  UNSTAGE(NAME);
  if (HOLDS(NAME, BYTES)) return 0;
  OPERATION = "create";
  unsigned N = 0;
  int H = -1;
  if (int ERR = CREATETEMPORARY(N, H)) return ERR;
  OPERATION = "write";
  int ERR = BYTES.empty() ? 0 : P.WRITE(H, BYTES);
  const int CLOSEERR = P.CLOSE(H);
  if (ERR == 0) ERR = CLOSEERR;
  if (ERR != 0) {
    P.REMOVE(TEMPORARYNAME(N, false));
    return ERR;
  }
  FILES.push_back(STAGED{NAME, N, WRITTEN});
  return 0;
}

int PUTSTAGEDINPLACE(std::string& FAILED) {
  // An interruption waits until every file is in place; after a failure the run ends anyway.
  THEPLATFORM().HOLDSIGNALS(true);
  for (STAGED& F : FILES) {
    if (F.AT == DONE) continue;
    if (int ERR = PUTINPLACE(F)) {
      FAILED = F.NAME;
      return ERR;
    }
  }
  FILES.clear();
  FORGETCHECKED();
  THEPLATFORM().HOLDSIGNALS(false);
  return 0;
}

void DISCARDSTAGED() {
  FORGETCHECKED();
  PLATFORM& P = THEPLATFORM();
  for (STAGED& F : FILES) {
    switch (F.AT) {
      case OLDASIDE:  // the old file gets its name back if it can; else it stays aside
        P.RENAME(TEMPORARYNAME(F.N, true), F.NAME);
        [[fallthrough]];
      case WRITTEN:
        P.REMOVE(TEMPORARYNAME(F.N, false));
        break;
      case INPLACE:  // the new file has the name; the old one only waits to be removed
        P.REMOVE(TEMPORARYNAME(F.N, true));
        break;
      case DONE:
        break;
    }
  }
  FILES.clear();
}

void FORGETSTAGED() {
  FILES.clear();
  FORGETCHECKED();
  NEXTNUMBER = 1;
}

void FORGETCHECKED() {
  KNOWN.clear();
  LASTFOUND = 0;
}

void REMOVELEFTOVERS() {
  PLATFORM& P = THEPLATFORM();
  std::vector<std::string> NAMES;
  if (P.LISTNAMES(NAMES) != 0) return;
  for (const std::string& NAME : NAMES) {
    if (!ISTEMPORARYNAME(NAME)) continue;
    NAMEKIND KIND;
    long long SIZE = 0;
    if (P.EXAMINE(NAME, KIND, SIZE) == 0 && (KIND == NAMEKIND::REGULAR || KIND == NAMEKIND::LINK))
      P.REMOVE(NAME);
  }
}
