// The list of the site's files: a first line that names it, then one path a line, with "\" and
// the line end written as "\\" and "\n".

#include "site/run/manifest.h"

#include <cerrno>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "runtime/console.h"
#include "runtime/lock.h"
#include "runtime/names.h"
#include "runtime/platform.h"
#include "runtime/replace.h"
#include "site/site.h"

namespace {

constexpr std::string_view LISTHEAD = "kavrin2a-site: files of the site\n";

// The longest name of a file that folders take.
constexpr std::size_t LONGESTNAME = 255;

// Whether the site's folder holds any name (ANY), or the failed listing.
FAILURE HOLDSANY(const SITEFOLDER& S, const std::string& FOLDERNAME, bool& ANY) {
  std::vector<LISTED> NAMES;
  const int ERR = S.SYS->LISTFOLDER(S.FD, NAMES, 1);
  if (ERR != 0 && ERR != E2BIG) return FILEFAILURE("open", FOLDERNAME, ERR);
  ANY = !NAMES.empty();
  return {};
}

// The whole of the list in the site's folder, when there is one as a regular file (FOUND), or the
// failed read.
FAILURE READLIST(const SITEFOLDER& S, const std::string& SITEDIR, std::string& BYTES, bool& FOUND) {
  const std::string NAME(MANIFESTNAME);
  if (const int ERR = S.SYS->READREGULAR(S.FD, NAME, BYTES, FOUND))
    return FILEFAILURE("read", SITEDIR + "/" + NAME, ERR);
  return {};
}

// The paths of a list's bytes; false for bytes that are no list of the site. A last line without
// its line end is left out (TORN).
bool PARSELIST(std::string_view BYTES, std::vector<std::string>& FILES, bool& TORN) {
  if (BYTES.substr(0, LISTHEAD.size()) != LISTHEAD) return false;
  BYTES.remove_prefix(LISTHEAD.size());
  std::string LINE;
  for (std::size_t I = 0; I < BYTES.size(); ++I) {
    const char C = BYTES[I];
    if (C == '\n') {
      FILES.push_back(LINE);
      LINE.clear();
    } else if (C == '\\' && I + 1 < BYTES.size()) {
      LINE += BYTES[++I] == 'n' ? '\n' : BYTES[I];
    } else {
      LINE += C;
    }
  }
  TORN = !LINE.empty();
  return true;
}

// Adds the line of the path F to S.
void ADDLINE(std::string& S, std::string_view F) {
  for (const char C : F) {
    if (C == '\\' || C == '\n') S += '\\';
    S += C == '\n' ? 'n' : C;
  }
  S += '\n';
}

// Whether NAME is a name the site keeps for files and folders of its own at the top of its folder.
bool RESERVEDNAME(std::string_view NAME) {
  for (const std::string_view PREFIX : RESERVEDPREFIXES)
    if (NAME.substr(0, PREFIX.size()) == PREFIX) return true;
  return false;
}

// Whether NAME is one the site gives a file: at the top of its folder a project page or a name
// the site keeps for files of its own, in a unit's folder the settings file, a page or a temporary
// file of the stager, and in a folder of the site's own (OWN) also a page, a script, an index file
// for programs or a temporary file.
bool SITENAME(std::string_view NAME, bool TOP, bool OWN) {
  if (TOP) {
    for (const char* PAGE : PROJECTPAGENAMES)
      if (NAME == PAGE) return true;
    return RESERVEDNAME(NAME);
  }
  if (OWN && NAME.size() > 3 && NAME.substr(NAME.size() - 3) == ".js") return true;
  return NAME == "kavrin.ini" || ISTEMPORARYNAME(NAME) ||
         (NAME.size() > 4 && NAME.ends_with(".htm")) ||
         (OWN && NAME.size() > 5 && NAME.ends_with(".json"));
}

// The names of a path of the list, folders first; false for a path that names no file the site
// could have written: one that could leave the folder (an empty part, ".", "..", a NUL byte), one
// of a name longer than folders take, one of a name the site never gives a file.
bool SITEPARTS(const std::string& PATH, std::vector<std::string>& P) {
  P.clear();
  std::size_t FROM = 0;
  for (;;) {
    const std::size_t TO = PATH.find('/', FROM);
    P.push_back(PATH.substr(FROM, TO == std::string::npos ? TO : TO - FROM));
    const std::string& PART = P.back();
    if (PART.empty() || PART == "." || PART == ".." || PART.size() > LONGESTNAME ||
        PART.find('\0') != std::string::npos)
      return false;
    if (TO == std::string::npos) return SITENAME(PART, P.size() == 1, RESERVEDNAME(P[0]));
    FROM = TO + 1;
  }
}

}  // namespace

FAILURE OPENSITE(PLATFORM& MACHINE, SITESYSTEM& SYS, const std::string& SITEDIR, SITEFOLDER& S,
                 std::string& REFUSED) {
  S.SYS = &SYS;
  S.FILES.USE(MACHINE);
  int ERR = SYS.OPENFOLDER(SITEDIR, S.FD);
  if (ERR == ENOENT) {
    if (const int MADE = SYS.MAKEFOLDER(SITEDIR); MADE != 0 && MADE != EEXIST)
      return FILEFAILURE("create", SITEDIR, MADE);
    ERR = SYS.OPENFOLDER(SITEDIR, S.FD);
  }
  if (ERR != 0) return FILEFAILURE("open", SITEDIR, ERR);
  // One run at a time in the site: the list is read and the folder looked at under the lock.
  LOCKRUNFOLDER(MACHINE, THECONSOLE(), S.FD, SITEDIR);
  std::string BYTES;
  bool FOUND = false, ANY = false;
  if (auto WHY = READLIST(S, SITEDIR, BYTES, FOUND); WHY) return WHY;
  S.LISTED = FOUND && PARSELIST(BYTES, S.OLD, S.TORN);
  if (S.LISTED) return {};
  if (auto WHY = HOLDSANY(S, SITEDIR, ANY); WHY) return WHY;
  if (ANY)
    REFUSED =
        "\"" + SHOWNNAME(SITEDIR) + "\" is not empty and holds no list of a site's files: refused";
  return {};
}

std::string LISTTEXT(const std::vector<std::string>& FILES, const std::vector<std::string>& MORE) {
  std::string S(LISTHEAD);
  for (const std::string& F : FILES) ADDLINE(S, F);
  for (const std::string& F : MORE) ADDLINE(S, F);
  return S;
}

FAILURE READYLIST(SITEFOLDER& S, const std::string& SITEDIR) {
  const std::string NAME(MANIFESTNAME);
  const std::string SHOWN = SITEDIR + "/" + NAME;
  int ERR = S.LISTED && !S.TORN ? S.SYS->OPENAPPEND(S.FD, NAME, S.ADDING) : ENOENT;
  if (ERR == 0) return {};
  std::string_view OPERATION;
  if (int STAGEERR = S.FILES.STAGEFILE(NAME, LISTTEXT(S.OLD), OPERATION, true))
    return FILEFAILURE(OPERATION, SHOWN, STAGEERR);
  std::string FAILED;
  if (int PUTERR = S.FILES.PUTSTAGEDINPLACE(FAILED)) return FILEFAILURE("create", SHOWN, PUTERR);
  S.LISTED = true;
  S.TORN = false;
  if ((ERR = S.SYS->OPENAPPEND(S.FD, NAME, S.ADDING)) != 0) return FILEFAILURE("open", SHOWN, ERR);
  return {};
}

int ADDTOLIST(const SITEFOLDER& S, const std::vector<std::string>& PATHS) {
  std::string TEXT;
  for (const std::string& P : PATHS) ADDLINE(TEXT, P);
  return S.SYS->WRITEALL(S.ADDING, TEXT);
}

void CLOSELIST(SITEFOLDER& S) {
  if (S.ADDING >= 0) S.SYS->CLOSE(S.ADDING);
  S.ADDING = -1;
}

bool INKEPT(const std::string& FILE, const std::vector<std::string>& KEPT) {
  for (const std::string& K : KEPT)
    if (FILE.size() > K.size() && FILE.compare(0, K.size(), K) == 0 && FILE[K.size()] == '/')
      return true;
  return false;
}

NEWLIST PLANLIST(const SITEFOLDER& S, std::vector<std::string> WRITTEN,
                 const std::vector<std::string>& KEPT) {
  NEWLIST L;
  std::vector<std::string> P;
  // The list's files never move while it is planned, so the names of those it holds are views
  // into them.
  L.FILES.reserve(WRITTEN.size() + S.OLD.size());
  for (std::string& F : WRITTEN)
    if (SITEPARTS(F, P)) L.FILES.push_back(std::move(F));
  WRITTEN = {};
  std::unordered_set<std::string_view> NOW(L.FILES.begin(), L.FILES.end());
  for (const std::string& OLD : S.OLD) {
    if (!SITEPARTS(OLD, P)) {
      ++L.DAMAGED;
    } else if (NOW.count(OLD) != 0) {
      continue;
    } else if (INKEPT(OLD, KEPT)) {  // the files of folders that could not be looked at stay
      L.FILES.push_back(OLD);
      NOW.insert(L.FILES.back());
    } else {
      L.GONE.push_back(OLD);
    }
  }
  return L;
}

void REMOVEGONE(const SITEFOLDER& S, NEWLIST& L) {
  std::set<std::string> STAYING;
  std::vector<std::string> P;
  for (const std::string& F : L.GONE) {
    SITEPARTS(F, P);
    const int ERR = S.SYS->ERASE(S.FD, P);
    if (ERR == 0) continue;
    if (ERR == EISDIR) {
      ++L.DAMAGED;
    } else if (STAYING.insert(F).second) {
      L.FILES.push_back(F);
      if (L.UNREMOVED++ == 0) {
        L.FIRSTUNREMOVED = F;
        L.WHY = ERR;
      }
    }
  }
}

void WARNLIST(SITESYSTEM& SYS, const NEWLIST& L, const std::string& SITEDIR) {
  const std::string HEAD = std::string(PROGRAMNAME()) + ": warning: ";
  if (L.DAMAGED > 0)
    WRITEERRORLINE(HEAD + std::to_string(L.DAMAGED) + " entries of \"" +
                   SHOWNNAME(SITEDIR + "/" + std::string(MANIFESTNAME)) +
                   "\" name no file of the site\n");
  if (L.UNREMOVED > 0)
    WRITEERRORLINE(HEAD + "cannot remove \"" + SHOWNNAME(SITEDIR + "/" + L.FIRSTUNREMOVED) +
                   "\": " + SYS.ERRORTEXT(L.WHY) +
                   (L.UNREMOVED == 1 ? "; it stays listed\n"
                                     : "; it and " + std::to_string(L.UNREMOVED - 1) +
                                           " other files stay listed\n"));
}
