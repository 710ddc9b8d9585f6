// The list of the site's files: a first line that names it, then one path a line, with "\" and
// the line end written as "\\" and "\n".

#include "site/manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "runtime/append.h"
#include "runtime/console.h"
#include "runtime/erase.h"
#include "runtime/lock.h"
#include "runtime/platform.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "site/site.h"

namespace {

constexpr std::string_view LISTHEAD = "kavrin2a-site: files of the site\n";

// The longest name of a file that folders take.
constexpr std::size_t LONGESTNAME = 255;

// Whether the folder FD holds any name.
bool HOLDSANY(int FD, const std::string& FOLDERNAME) {
  const int COPY = ::dup(FD);
  DIR* D = COPY < 0 ? nullptr : ::fdopendir(COPY);
  if (D == nullptr) IOFAILURE("open", FOLDERNAME, errno);
  ::rewinddir(D);
  bool ANY = false;
  while (const dirent* E = ::readdir(D)) {
    const std::string_view NAME = E->d_name;
    if (NAME != "." && NAME != "..") ANY = true;
  }
  ::closedir(D);
  return ANY;
}

// The whole of the list in the folder FD, when there is one as a regular file.
bool READLIST(int FD, const std::string& SITEDIR, std::string& BYTES) {
  const std::string NAME(MANIFESTNAME);
  const int F = ::openat(FD, NAME.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (F < 0) return false;
  struct stat ST;
  if (::fstat(F, &ST) != 0 || !S_ISREG(ST.st_mode)) {
    ::close(F);
    return false;
  }
  const int ERR = READREST(F, BYTES);
  ::close(F);
  if (ERR != 0) IOFAILURE("read", SITEDIR + "/" + NAME, ERR);
  return true;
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

// Whether NAME is one the site gives a file: at the top of its folder a project page or a name
// the site keeps for files of its own, in a unit's folder the settings file, a page or a temporary
// file of the stager.
bool SITENAME(std::string_view NAME, bool TOP) {
  if (TOP) {
    for (const char* PAGE : PROJECTPAGENAMES)
      if (NAME == PAGE) return true;
    for (const std::string_view PREFIX : RESERVEDPREFIXES)
      if (NAME.substr(0, PREFIX.size()) == PREFIX) return true;
    return false;
  }
  return NAME == "kavrin.ini" || ISTEMPORARYNAME(NAME) ||
         (NAME.size() > 4 && NAME.substr(NAME.size() - 4) == ".htm");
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
    if (TO == std::string::npos) return SITENAME(PART, P.size() == 1);
    FROM = TO + 1;
  }
}

}  // namespace

int READREST(int FD, std::string& BYTES) {
  char BUF[65536];
  for (;;) {
    const ssize_t N = ::read(FD, BUF, sizeof BUF);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return errno;
    if (N == 0) return 0;
    BYTES.append(BUF, static_cast<std::size_t>(N));
  }
}

std::string OPENSITE(const std::string& SITEDIR, SITEFOLDER& S) {
  S.FD = ::open(SITEDIR.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (S.FD < 0 && errno == ENOENT) {
    if (::mkdir(SITEDIR.c_str(), 0777) != 0 && errno != EEXIST) IOFAILURE("create", SITEDIR, errno);
    S.FD = ::open(SITEDIR.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (S.FD < 0) IOFAILURE("open", SITEDIR, errno);
  // One run at a time in the site: the list is read and the folder looked at under the lock.
  LOCKRUNFOLDER(S.FD, SITEDIR);
  std::string BYTES;
  S.LISTED = READLIST(S.FD, SITEDIR, BYTES) && PARSELIST(BYTES, S.OLD, S.TORN);
  if (!S.LISTED && HOLDSANY(S.FD, SITEDIR))
    return "\"" + SHOWNNAME(SITEDIR) +
           "\" is not empty and holds no list of a site's files: refused";
  return {};
}

std::string LISTTEXT(const std::vector<std::string>& FILES, const std::vector<std::string>& MORE) {
  std::string S(LISTHEAD);
  for (const std::string& F : FILES) ADDLINE(S, F);
  for (const std::string& F : MORE) ADDLINE(S, F);
  return S;
}

void READYLIST(SITEFOLDER& S, const std::string& SITEDIR) {
  const std::string NAME(MANIFESTNAME);
  const std::string SHOWN = SITEDIR + "/" + NAME;
  int ERR = S.LISTED && !S.TORN ? OPENAPPEND(S.FD, NAME, S.ADDING) : ENOENT;
  if (ERR == 0) return;
  std::string_view OPERATION;
  if (int STAGEERR = STAGEFILE(NAME, LISTTEXT(S.OLD), OPERATION, true))
    IOFAILURE(OPERATION, SHOWN, STAGEERR);
  std::string FAILED;
  if (int PUTERR = PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", SHOWN, PUTERR);
  S.LISTED = true;
  S.TORN = false;
  if ((ERR = OPENAPPEND(S.FD, NAME, S.ADDING)) != 0) IOFAILURE("open", SHOWN, ERR);
}

int ADDTOLIST(const SITEFOLDER& S, const std::vector<std::string>& PATHS) {
  std::string TEXT;
  for (const std::string& P : PATHS) ADDLINE(TEXT, P);
  return APPEND(S.ADDING, TEXT);
}

void CLOSELIST(SITEFOLDER& S) {
  if (S.ADDING >= 0) CLOSEAPPEND(S.ADDING);
  S.ADDING = -1;
}

bool INKEPT(const std::string& FILE, const std::vector<std::string>& KEPT) {
  for (const std::string& K : KEPT)
    if (FILE.size() > K.size() && FILE.compare(0, K.size(), K) == 0 && FILE[K.size()] == '/')
      return true;
  return false;
}

NEWLIST PLANLIST(const SITEFOLDER& S, const std::vector<std::string>& WRITTEN,
                 const std::vector<std::string>& KEPT) {
  NEWLIST L;
  std::vector<std::string> P;
  for (const std::string& F : WRITTEN)
    if (SITEPARTS(F, P)) L.FILES.push_back(F);
  std::set<std::string> NOW(L.FILES.begin(), L.FILES.end());
  for (const std::string& OLD : S.OLD) {
    if (!SITEPARTS(OLD, P)) {
      ++L.DAMAGED;
    } else if (NOW.count(OLD) != 0) {
      continue;
    } else if (INKEPT(OLD, KEPT)) {  // the files of folders that could not be looked at stay
      L.FILES.push_back(OLD);
      NOW.insert(OLD);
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
    const int ERR = ERASEBELOW(S.FD, P);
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

void WARNLIST(const NEWLIST& L, const std::string& SITEDIR) {
  const std::string HEAD = std::string(PROGRAMNAME()) + ": warning: ";
  if (L.DAMAGED > 0)
    WRITEERRORLINE(HEAD + std::to_string(L.DAMAGED) + " entries of \"" +
                   SHOWNNAME(SITEDIR + "/" + std::string(MANIFESTNAME)) +
                   "\" name no file of the site\n");
  if (L.UNREMOVED > 0)
    WRITEERRORLINE(HEAD + "cannot remove \"" + SHOWNNAME(SITEDIR + "/" + L.FIRSTUNREMOVED) +
                   "\": " + THEPLATFORM().ERRORTEXT(L.WHY) +
                   (L.UNREMOVED == 1 ? "; it stays listed\n"
                                     : "; it and " + std::to_string(L.UNREMOVED - 1) +
                                           " other files stay listed\n"));
}
