// The list of the site's files: a first line that names it, then one path a line, with "\" and
// the line end written as "\\" and "\n".

#include "site/manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/lock.h"
#include "runtime/process.h"
#include "site/site.h"

namespace {

constexpr std::string_view LISTHEAD = "kavrin2a-site: files of the site\n";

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

// The paths of a list's bytes; false for bytes that are no list of the site.
bool PARSELIST(std::string_view BYTES, std::vector<std::string>& FILES) {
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
  return true;
}

// The names of a path of the list, or none for a path that could leave the folder.
std::vector<std::string> PARTS(const std::string& PATH) {
  std::vector<std::string> P;
  std::size_t FROM = 0;
  for (;;) {
    const std::size_t TO = PATH.find('/', FROM);
    P.push_back(PATH.substr(FROM, TO == std::string::npos ? TO : TO - FROM));
    if (P.back().empty() || P.back() == "." || P.back() == ".." ||
        P.back().find('\0') != std::string::npos)
      return {};
    if (TO == std::string::npos) return P;
    FROM = TO + 1;
  }
}

// Removes the file PATH below the folder FD and the folders of it left empty; 0 or the error.
int REMOVEFILE(int FD, const std::string& PATH) {
  const std::vector<std::string> P = PARTS(PATH);
  if (P.empty()) return 0;
  std::vector<int> AT{FD};  // the folder of each name of PATH
  for (std::size_t I = 0; I + 1 < P.size(); ++I) {
    const int NEXT =
        ::openat(AT.back(), P[I].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (NEXT < 0) break;
    AT.push_back(NEXT);
  }
  int ERR = 0;
  if (AT.size() == P.size() && ::unlinkat(AT.back(), P.back().c_str(), 0) != 0 && errno != ENOENT)
    ERR = errno;
  // A folder that still holds anything stays, and so do the folders around it.
  for (std::size_t I = AT.size() - 1; I >= 1; --I) {
    ::close(AT[I]);
    if (ERR == 0 && ::unlinkat(AT[I - 1], P[I - 1].c_str(), AT_REMOVEDIR) != 0) ERR = -1;
  }
  return ERR > 0 ? ERR : 0;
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
  S.LISTED = READLIST(S.FD, SITEDIR, BYTES) && PARSELIST(BYTES, S.OLD);
  if (!S.LISTED && HOLDSANY(S.FD, SITEDIR))
    return "\"" + SHOWNNAME(SITEDIR) +
           "\" is not empty and holds no list of a site's files: refused";
  return {};
}

std::string LISTTEXT(const std::vector<std::string>& FILES) {
  std::string S(LISTHEAD);
  for (const std::string& F : FILES) {
    for (const char C : F) {
      if (C == '\\' || C == '\n') S += '\\';
      S += C == '\n' ? 'n' : C;
    }
    S += '\n';
  }
  return S;
}

bool INKEPT(const std::string& FILE, const std::vector<std::string>& KEPT) {
  for (const std::string& K : KEPT)
    if (FILE.size() > K.size() && FILE.compare(0, K.size(), K) == 0 && FILE[K.size()] == '/')
      return true;
  return false;
}

void REMOVEUNLISTED(const SITEFOLDER& S, const std::set<std::string>& NOW,
                    const std::vector<std::string>& KEPT, const std::string& SITEDIR) {
  for (const std::string& F : S.OLD) {
    if (NOW.count(F) != 0 || INKEPT(F, KEPT)) continue;
    if (int ERR = REMOVEFILE(S.FD, F)) IOFAILURE("remove", SITEDIR + "/" + F, ERR);
  }
}
