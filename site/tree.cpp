// Finding the units below the command line's paths, and the folders they take.

#include "site/tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "runtime/platform.h"
#include "runtime/process.h"

namespace {

bool ISUNITNAME(const std::string& NAME) {
  std::string LOWER = NAME;
  for (char& C : LOWER) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C + 32 : C);
  const auto ENDS = [&](std::string_view TAIL) {
    return LOWER.size() > TAIL.size() &&
           LOWER.compare(LOWER.size() - TAIL.size(), TAIL.size(), TAIL) == 0;
  };
  return ENDS(".pas") || ENDS(".pp");
}

// NAME without its extension: the part from its last "." on, unless that is its first byte.
std::string WITHOUTEXTENSION(const std::string& NAME) {
  const std::size_t SLASH = NAME.rfind('/');
  const std::size_t BASE = SLASH == std::string::npos ? 0 : SLASH + 1;
  const std::size_t DOT = NAME.rfind('.');
  return DOT == std::string::npos || DOT <= BASE ? NAME : NAME.substr(0, DOT);
}

// Adds the units of the open folder FD, found as PATH, below REL.
void SEARCH(int FD, const std::string& PATH, const std::string& REL, std::vector<UNIT>& UNITS) {
  DIR* D = ::fdopendir(FD);
  if (D == nullptr) {
    const int ERR = errno;
    ::close(FD);
    IOFAILURE("open", PATH, ERR);
  }
  std::vector<std::string> NAMES;
  errno = 0;
  while (const dirent* E = ::readdir(D)) {
    const std::string NAME = E->d_name;
    if (NAME != "." && NAME != "..") NAMES.push_back(NAME);
  }
  if (errno != 0) {
    const int ERR = errno;
    ::closedir(D);
    IOFAILURE("read", PATH, ERR);
  }
  const std::string HEAD = PATH.empty() || PATH.back() == '/' ? PATH : PATH + "/";
  for (const std::string& NAME : NAMES) {
    struct stat ST;
    if (::fstatat(::dirfd(D), NAME.c_str(), &ST, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(ST.st_mode)) {
      const int SUB =
          ::openat(::dirfd(D), NAME.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (SUB < 0) {
        const int ERR = errno;
        ::closedir(D);
        IOFAILURE("open", HEAD + NAME, ERR);
      }
      SEARCH(SUB, HEAD + NAME, REL + NAME + "/", UNITS);
    } else if (ISUNITNAME(NAME)) {
      // A link is taken for the file it leads to; a link to a folder is passed over.
      if (S_ISLNK(ST.st_mode) &&
          (::fstatat(::dirfd(D), NAME.c_str(), &ST, 0) != 0 || S_ISDIR(ST.st_mode)))
        continue;
      UNITS.push_back(UNIT{HEAD + NAME, REL + WITHOUTEXTENSION(NAME), {}});
    }
  }
  ::closedir(D);
}

// Calls EACH with every part of the folder REL between its slashes, empty ones included, and the
// place in REL where the part starts.
template <typename F>
void FORPARTS(std::string_view REL, F EACH) {
  for (std::size_t FROM = 0;;) {
    const std::size_t TO = std::min(REL.find('/', FROM), REL.size());
    EACH(REL.substr(FROM, TO - FROM), FROM);
    if (TO == REL.size()) return;
    FROM = TO + 1;
  }
}

char LOWERED(char C) { return static_cast<char>(C >= 'A' && C <= 'Z' ? C + 32 : C); }

// Whether S begins with HEAD, letters compared in any case.
bool BEGINSBLIND(std::string_view S, std::string_view HEAD) {
  if (S.size() < HEAD.size()) return false;
  for (std::size_t I = 0; I < HEAD.size(); ++I)
    if (LOWERED(S[I]) != LOWERED(HEAD[I])) return false;
  return true;
}

bool SAMEBLIND(std::string_view A, std::string_view B) {
  return A.size() == B.size() && BEGINSBLIND(A, B);
}

bool ENDSBLIND(std::string_view S, std::string_view TAIL) {
  return S.size() >= TAIL.size() && SAMEBLIND(S.substr(S.size() - TAIL.size()), TAIL);
}

std::string QUOTED(std::string_view NAME) { return "\"" + SHOWNNAME(NAME) + "\""; }

// What U's folder would take at the top of the site's folder, as a message; empty when nothing.
std::string TOPCLASH(const UNIT& U) {
  const std::string_view TOP = std::string_view(U.REL).substr(0, U.REL.find('/'));
  if (SAMEBLIND(TOP, MANIFESTNAME))
    return QUOTED(U.PATH) + " would take the name of the site's list";
  for (const char* PAGE : PROJECTPAGENAMES)
    if (SAMEBLIND(TOP, PAGE))
      return QUOTED(U.PATH) + " would take the name of the project page " + PAGE;
  bool RESERVED = ISTEMPORARYNAME(TOP);
  for (const std::string_view PREFIX : RESERVEDPREFIXES)
    RESERVED = RESERVED || BEGINSBLIND(TOP, PREFIX);
  if (RESERVED)
    return QUOTED(U.PATH) + " would take the name " + QUOTED(TOP) + ", which the site reserves";
  return {};
}

// Whether the run of a unit may write a file of the name PART in its folder.
bool RUNMAYWRITE(std::string_view PART) {
  return SAMEBLIND(PART, "kavrin.ini") || ENDSBLIND(PART, ".htm") || ISTEMPORARYNAME(PART);
}

// What U's folder would take in the folder of another unit, as a message; empty when nothing.
// BYFOLDER holds the places in UNITS of the units that take a folder, by folder and then by place.
std::string NESTEDCLASH(const UNIT& U, const std::vector<UNIT>& UNITS,
                        const std::vector<std::size_t>& BYFOLDER) {
  std::string WHY;
  FORPARTS(U.REL, [&](std::string_view PART, std::size_t AT) {
    if (!WHY.empty() || AT == 0 || !RUNMAYWRITE(PART)) return;
    const std::string_view OUTER = std::string_view(U.REL).substr(0, AT - 1);
    const auto FIRST =
        std::lower_bound(BYFOLDER.begin(), BYFOLDER.end(), OUTER,
                         [&](std::size_t I, std::string_view REL) { return UNITS[I].REL < REL; });
    if (FIRST != BYFOLDER.end() && UNITS[*FIRST].REL == OUTER)
      WHY = QUOTED(U.PATH) + " would take the name " + QUOTED(PART) + " in the folder of " +
            QUOTED(UNITS[*FIRST].PATH);
  });
  return WHY;
}

}  // namespace

FOUND FINDUNITS(const std::vector<std::string>& PATHS) {
  FOUND F;
  std::vector<UNIT>& UNITS = F.UNITS;
  for (const std::string& PATH : PATHS) {
    // A path of the command line is taken for what it leads to; a file is read by its run only.
    struct stat ST;
    if (::stat(PATH.c_str(), &ST) != 0) IOFAILURE("open", PATH, errno);
    if (S_ISDIR(ST.st_mode)) {
      const int FD = ::open(PATH.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (FD < 0) IOFAILURE("open", PATH, errno);
      SEARCH(FD, PATH, "", UNITS);
      continue;
    }
    std::string NAME = PATH;
    while (NAME.size() > 1 && NAME.back() == '/') NAME.pop_back();
    const std::size_t SLASH = NAME.rfind('/');
    if (SLASH != std::string::npos) NAME.erase(0, SLASH + 1);
    UNITS.push_back(UNIT{PATH, WITHOUTEXTENSION(NAME), {}});
  }
  std::stable_sort(UNITS.begin(), UNITS.end(),
                   [](const UNIT& A, const UNIT& B) { return A.PATH < B.PATH; });
  for (UNIT& U : UNITS) CHECKFOLDER(U);
  return F;
}

void CHECKFOLDER(UNIT& U) {
  if (!U.REFUSED.empty()) return;
  bool LEAVES = U.REL.empty();
  FORPARTS(U.REL, [&](std::string_view PART, std::size_t) {
    LEAVES = LEAVES || PART.empty() || PART == "." || PART == "..";
  });
  if (LEAVES)
    U.REFUSED = "cannot document " + QUOTED(U.PATH) + ": its folder " + QUOTED(U.REL) +
                " would leave the site";
}

std::string FOLDERCLASH(const std::vector<UNIT>& UNITS) {
  // The places of the units by folder, the first unit of a folder first; no text is copied.
  std::vector<std::size_t> BYFOLDER(UNITS.size());
  for (std::size_t I = 0; I < UNITS.size(); ++I) BYFOLDER[I] = I;
  // A refused unit takes no folder.
  std::erase_if(BYFOLDER, [&](std::size_t I) { return !UNITS[I].REFUSED.empty(); });
  std::sort(BYFOLDER.begin(), BYFOLDER.end(), [&](std::size_t A, std::size_t B) {
    return UNITS[A].REL != UNITS[B].REL ? UNITS[A].REL < UNITS[B].REL : A < B;
  });
  // A unit's folder that takes a name of the site's own, or of another unit's run.
  for (const UNIT& U : UNITS) {
    if (!U.REFUSED.empty()) continue;
    std::string WHY = TOPCLASH(U);
    if (WHY.empty()) WHY = NESTEDCLASH(U, UNITS, BYFOLDER);
    if (!WHY.empty()) return WHY;
  }
  // Of the units that share a folder, the first and the second; of all such pairs, the one whose
  // second unit comes first.
  std::size_t FIRST = 0, SECOND = UNITS.size();
  for (std::size_t K = 1, GROUP = 0; K < BYFOLDER.size(); ++K) {
    if (UNITS[BYFOLDER[K]].REL != UNITS[BYFOLDER[K - 1]].REL) {
      GROUP = K;
    } else if (K == GROUP + 1 && BYFOLDER[K] < SECOND) {
      FIRST = BYFOLDER[GROUP];
      SECOND = BYFOLDER[K];
    }
  }
  if (SECOND == UNITS.size()) return {};
  return QUOTED(UNITS[FIRST].PATH) + " and " + QUOTED(UNITS[SECOND].PATH) +
         " would share the folder " + QUOTED(UNITS[SECOND].REL);
}
