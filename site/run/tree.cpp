// Finding the units below the command line's paths, and the folders they take.

#include "site/run/tree.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "pascal/declarations.h"
#include "runtime/ascii.h"
#include "runtime/names.h"
#include "runtime/platform.h"
#include "runtime/sitesystem.h"
#include "site/run/exclude.h"

namespace {

bool ISUNITNAME(const std::string& NAME) {
  const std::string LOWER = SMALLLETTERS(NAME);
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

// The failure of a unit that is there but holds no regular file.
std::string NOTREGULAR(SITESYSTEM& SYS, const std::string& PATH) {
  return "cannot open \"" + PATH + "\": " + SYS.ERRORTEXT(NOTREGULARFILE);
}

// A folder that may not be looked into is passed over; its files of an earlier run stay.
bool PASSOVER(SITESYSTEM& SYS, int ERR, const std::string& PATH, std::string_view REL,
              FOUND& F) {
  if (ERR != EACCES) return false;
  F.UNREADABLE.push_back(UNREADABLEFOLDER{PATH, SYS.ERRORTEXT(ERR)});
  F.KEPT.emplace_back(REL);
  return true;
}

// Which file each unit found holds, in the order found; unknown for a name that cannot be looked
// at. Kept only while several paths of the command line are searched.
using FILEIDS = std::vector<std::optional<FILEID>>;

// Adds the units of the folder that W of SYS stands in, found as PATH (HEAD with a "/" after it)
// and below the site as REL (empty or ending in "/"), and gives its folders, to be searched next;
// the names that EXCLUDE leaves out are neither. With IDS, adds which file each unit holds to it.
// Gives back the failed listing of a folder that is not passed over.
FAILURE LOOKIN(SITESYSTEM& SYS, SITEWALK& W, std::string_view PATH, const std::string& HEAD,
               const std::string& REL, FOUND& F, std::vector<std::string>& FOLDERS, FILEIDS* IDS,
               const std::vector<PATHPATTERN>& EXCLUDE) {
  std::vector<LISTED> NAMES;
  if (const int ERR = W.LIST(NAMES)) {
    // The top folder, named on the command line, is no folder of the tree to pass over.
    if (REL.empty() ||
        !PASSOVER(SYS, ERR, std::string(PATH), std::string_view(REL).substr(0, REL.size() - 1),
                  F))
      return FILEFAILURE("read", PATH, ERR);
    return {};
  }
  if (!EXCLUDE.empty())
    std::erase_if(NAMES, [&](const LISTED& N) {
      return EXCLUDED(EXCLUDE, REL + N.NAME, N.KIND == NAMEKIND::DIRECTORY);
    });
  for (LISTED& N : NAMES) {
    NAMEKIND KIND = N.KIND;
    if (KIND == NAMEKIND::DIRECTORY) {
      FOLDERS.push_back(std::move(N.NAME));
      continue;
    }
    if (!ISUNITNAME(N.NAME)) continue;
    // A link is taken for the file it leads to; a link to a folder is passed over, and so is a
    // name that cannot be looked at, unless the listing showed a file: its run fails it. A file
    // is looked at only when which file it is counts.
    std::optional<FILEID> ID;
    if (KIND != NAMEKIND::REGULAR || IDS != nullptr) {
      FILEID SEEN;
      if (W.LOOK(N.NAME, KIND == NAMEKIND::LINK, KIND, IDS != nullptr ? &SEEN : nullptr) == 0)
        ID = SEEN;
      else if (KIND != NAMEKIND::REGULAR)
        continue;
    }
    if (KIND == NAMEKIND::DIRECTORY) continue;
    UNIT U{HEAD + N.NAME, REL + WITHOUTEXTENSION(N.NAME), {}};
    if (KIND != NAMEKIND::REGULAR) U.REFUSED = NOTREGULAR(SYS, U.PATH);
    F.UNITS.push_back(std::move(U));
    if (IDS != nullptr) IDS->push_back(ID);
  }
  return {};
}

// Adds the units of the folder TOP and of every folder below it, walked through SYS. The walk
// stands in one folder at a time; each folder on the way down keeps the names of its folders
// still to be searched. What EXCLUDE leaves out is passed over, its folders never opened. Gives
// back the failed step of the walk that stopped it.
FAILURE SEARCH(SITESYSTEM& SYS, const std::string& TOP, FOUND& F, FILEIDS* IDS,
               const std::vector<PATHPATTERN>& EXCLUDE) {
  const std::unique_ptr<SITEWALK> WALK = SYS.STARTWALK();
  SITEWALK& W = *WALK;
  if (const int ERR = W.OPEN(TOP)) return FILEFAILURE("open", TOP, ERR);
  // The path of the folder the walk stands in with a "/" after it, and its REL likewise.
  std::string HEAD = TOP.back() == '/' ? TOP : TOP + "/";
  std::string REL;
  struct LEVEL {
    std::vector<std::string> FOLDERS;
    std::size_t NEXT = 0;
    std::size_t HEADWAS = 0, RELWAS = 0;  // HEAD and REL of the folder above
  };
  std::vector<LEVEL> LEVELS(1);
  if (auto WHY = LOOKIN(SYS, W, TOP, HEAD, REL, F, LEVELS.back().FOLDERS, IDS, EXCLUDE); WHY)
    return WHY;
  while (!LEVELS.empty()) {
    LEVEL& L = LEVELS.back();
    if (L.NEXT == L.FOLDERS.size()) {
      HEAD.resize(L.HEADWAS);
      REL.resize(L.RELWAS);
      LEVELS.pop_back();
      if (LEVELS.empty()) break;
      if (const int ERR = W.UP())
        return FILEFAILURE("open", LEVELS.size() == 1 ? TOP : HEAD.substr(0, HEAD.size() - 1), ERR);
      continue;
    }
    const std::string& NAME = L.FOLDERS[L.NEXT++];
    const std::size_t HEADWAS = HEAD.size(), RELWAS = REL.size();
    HEAD += NAME;  // the path of the folder, for now
    if (const int ERR = W.DOWN(NAME)) {
      if (!PASSOVER(SYS, ERR, HEAD, REL + NAME, F)) return FILEFAILURE("open", HEAD, ERR);
      HEAD.resize(HEADWAS);
      continue;
    }
    const std::string PATH = HEAD;
    HEAD += '/';
    REL += NAME;
    REL += '/';
    LEVELS.push_back(LEVEL{{}, 0, HEADWAS, RELWAS});
    if (auto WHY = LOOKIN(SYS, W, PATH, HEAD, REL, F, LEVELS.back().FOLDERS, IDS, EXCLUDE); WHY)
      return WHY;
  }
  return {};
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

// The folder of the file PATH named on the command line: PATH without its trailing slashes and
// extension, its empty, "." and ".." parts left out; PATH without extension as it stands when
// that leaves nothing, for CHECKFOLDER to refuse as it is shown.
std::string FILEFOLDER(const std::string& PATH) {
  std::string_view TRIMMED = PATH;
  while (TRIMMED.size() > 1 && TRIMMED.back() == '/') TRIMMED.remove_suffix(1);
  const std::string WHOLE = WITHOUTEXTENSION(std::string(TRIMMED));
  std::string REL;
  FORPARTS(WHOLE, [&](std::string_view PART, std::size_t) {
    if (PART.empty() || PART == "." || PART == "..") return;
    if (!REL.empty()) REL += '/';
    REL += PART;
  });
  return REL.empty() ? WHOLE : REL;
}

// Drops the units of UNITS from FROM on, found by one path of the command line, that hold a file
// in SEEN, found by an earlier path, and adds the files of the others to SEEN. IDS holds which
// file each unit from FROM on holds.
void DROPREACHEDBEFORE(std::vector<UNIT>& UNITS, std::size_t FROM, const FILEIDS& IDS,
                       std::set<FILEID>& SEEN) {
  std::size_t TO = FROM;
  for (std::size_t I = FROM; I < UNITS.size(); ++I) {
    const std::optional<FILEID>& ID = IDS[I - FROM];
    if (ID && SEEN.contains(*ID)) continue;
    if (TO != I) UNITS[TO] = std::move(UNITS[I]);
    ++TO;
  }
  UNITS.resize(TO);
  for (const std::optional<FILEID>& ID : IDS)
    if (ID) SEEN.insert(*ID);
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
  if (SAMEBLIND(TOP, RECORDSNAME) || SAMEBLIND(TOP, RESULTSNAME))
    return QUOTED(U.PATH) + " would take the name of the site's records";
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

// Whether the source PATH is a program or a library, read from its start as far as its first
// word: a first piece, then as much again while that does not tell. One that cannot be read is
// not. BUFFER is room to read in, kept from one source to the next.
bool ISPROGRAM(SITESYSTEM& SYS, const std::string& PATH, std::string& BUFFER) {
  constexpr std::size_t FIRSTPIECE = 4096;
  int HANDLE = -1;
  if (SYS.OPENSOURCE(SITESYSTEM::CURRENT, PATH, HANDLE) != 0) return false;
  SOURCEKIND KIND = SOURCEKIND::UNKNOWN;
  for (std::size_t HAVE = 0, WANT = FIRSTPIECE; KIND == SOURCEKIND::UNKNOWN; WANT *= 2) {
    if (BUFFER.size() < WANT) BUFFER.resize(WANT);
    bool WHOLE = false;
    while (HAVE < WANT && !WHOLE) {
      std::size_t GOT = 0;
      if (SYS.READSOME(HANDLE, BUFFER.data() + HAVE, WANT - HAVE, GOT) != 0) {
        SYS.CLOSE(HANDLE);
        return false;
      }
      HAVE += GOT;
      WHOLE = GOT == 0;
    }
    KIND = KINDOFSOURCE(std::string_view(BUFFER.data(), HAVE), WHOLE);
  }
  SYS.CLOSE(HANDLE);
  return KIND == SOURCEKIND::PROGRAM;
}

// Leaves the programs and libraries out of F's units, counted in F.PROGRAMS.
void LEAVEOUTPROGRAMS(SITESYSTEM& SYS, FOUND& F) {
  std::string BUFFER;
  const std::size_t BEFORE = F.UNITS.size();
  std::erase_if(F.UNITS,
                [&](const UNIT& U) { return U.REFUSED.empty() && ISPROGRAM(SYS, U.PATH, BUFFER); });
  F.PROGRAMS = BEFORE - F.UNITS.size();
}

}  // namespace

FOUND FINDUNITS(SITESYSTEM& SYS, const std::vector<std::string>& PATHS,
                const std::vector<PATHPATTERN>& EXCLUDE) {
  FOUND F;
  // Of several paths, the files that each reaches are told apart from those of the paths before
  // it: a file reached again is the unit of the first path that reached it. One path needs no
  // look at which file is which.
  const bool SEVERAL = PATHS.size() > 1;
  std::set<FILEID> SEEN;
  FILEIDS IDS;
  for (const std::string& PATH : PATHS) {
    const std::size_t FROM = F.UNITS.size();
    IDS.clear();
    // A path of the command line is taken for what it leads to; a file is read by its run only.
    // A path that leads to nothing is a unit that its run fails. A path that cannot be looked at
    // for any other reason stops the search: it may be a folder of earlier units, which must not
    // be taken for stale.
    NAMEKIND KIND = NAMEKIND::NONE;
    FILEID ID;
    const int ERR = SYS.PATHKIND(PATH, KIND, SEVERAL ? &ID : nullptr);
    if (ERR != 0 && ERR != ENOENT && ERR != ENOTDIR && ERR != ELOOP) {
      F.WHY = FILEFAILURE("open", PATH, ERR);
      return F;
    }
    if (ERR == 0 && KIND == NAMEKIND::DIRECTORY) {
      F.WHY = SEARCH(SYS, PATH, F, SEVERAL ? &IDS : nullptr, EXCLUDE);
      if (F.WHY) return F;
    } else {
      UNIT U{PATH, FILEFOLDER(PATH), {}};
      if (ERR == 0 && KIND != NAMEKIND::REGULAR) U.REFUSED = NOTREGULAR(SYS, PATH);
      F.UNITS.push_back(std::move(U));
      if (ERR == 0) IDS.emplace_back(ID);
      else IDS.emplace_back();
    }
    if (SEVERAL) DROPREACHEDBEFORE(F.UNITS, FROM, IDS, SEEN);
  }
  std::stable_sort(F.UNITS.begin(), F.UNITS.end(),
                   [](const UNIT& A, const UNIT& B) { return A.PATH < B.PATH; });
  LEAVEOUTPROGRAMS(SYS, F);
  for (UNIT& U : F.UNITS) CHECKFOLDER(U);
  std::stable_sort(
      F.UNREADABLE.begin(), F.UNREADABLE.end(),
      [](const UNREADABLEFOLDER& A, const UNREADABLEFOLDER& B) { return A.PATH < B.PATH; });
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
