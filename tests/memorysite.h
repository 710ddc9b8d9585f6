// A site system in memory for tests: a tree of folders, files and links held as paths, the walk
// through it, folders and files by handle, and a machine that has no process to give, so that the
// site's steps (the search of its tree, its folder and its list) run in the test's own process,
// any operation failing on purpose or a write cut short. MEMORYFILES is a platform whose files
// are those of one folder of the same tree, for what the site stages there.
#ifndef KAVRIN2A_TESTS_MEMORYSITE_H_
#define KAVRIN2A_TESTS_MEMORYSITE_H_

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <memory>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/sitesystem.h"
#include "tests/fakeplatform.h"

// The tree, its handles and its faults, which the site system and every MEMORYFILES of it share.
// Paths are "/"-separated names below the top of the tree, "" for the top itself; each folder
// between the top and a path is in FOLDERS.
struct MEMORYTREE {
  std::set<std::string> FOLDERS{""};
  std::map<std::string, std::string> FILES;  // path -> bytes
  std::map<std::string, std::string> LINKS;  // path -> the path it leads to, from the top
  std::string HERE;                          // the current folder

  // Faults: the COUNT-th operation named FAILOP ("OPENFOLDER", "LIST", "WRITE", "CREATE" ...)
  // fails with FAILERR and does nothing. ROOM, when not -1, is the number of bytes that writes
  // still take: a write past it writes what fits and fails with ENOSPC. DONE has every operation
  // with its path, as "OPERATION PATH", in turn.
  std::string FAILOP;
  int FAILCOUNT = 1;
  int FAILERR = EIO;
  int SEEN = 0;
  long long ROOM = -1;
  std::vector<std::string> DONE;

  struct OPENED {
    std::string PATH;
    bool FOLDER = false;
    std::size_t AT = 0;  // where the next read starts
  };
  std::map<int, OPENED> HANDLES;
  int NEXTHANDLE = 100;

  // The fault of the operation OP on PATH, recorded first: 0 to go on, or its error.
  int FAULT(const std::string& OP, const std::string& PATH) {
    DONE.push_back(OP + " " + PATH);
    return OP == FAILOP && ++SEEN == FAILCOUNT ? FAILERR : 0;
  }

  static std::string JOIN(const std::string& FOLDER, const std::string& NAME) {
    return FOLDER.empty() ? NAME : NAME.empty() ? FOLDER : FOLDER + "/" + NAME;
  }
  static std::string PARENT(const std::string& PATH) {
    const std::size_t SLASH = PATH.rfind('/');
    return SLASH == std::string::npos ? "" : PATH.substr(0, SLASH);
  }
  // PATH from the folder FROM without "." and "..", or false for one that leaves the tree.
  static bool NORMAL(const std::string& FROM, const std::string& PATH, std::string& OUT) {
    std::vector<std::string> PARTS;
    std::string ALL = PATH.rfind('/', 0) == 0 ? PATH : JOIN(FROM, PATH), PART;
    for (std::size_t I = 0; I <= ALL.size(); ++I) {
      if (I < ALL.size() && ALL[I] != '/') {
        PART += ALL[I];
        continue;
      }
      if (PART == "..") {
        if (PARTS.empty()) return false;
        PARTS.pop_back();
      } else if (!PART.empty() && PART != ".") {
        PARTS.push_back(PART);
      }
      PART.clear();
    }
    OUT.clear();
    for (const std::string& P : PARTS) OUT = JOIN(OUT, P);
    return true;
  }
  // Where PATH leads with every link on its way, and at its end when FOLLOW, followed.
  std::string LEADSTO(const std::string& PATH, bool FOLLOW) const {
    std::string DONEPART;
    std::size_t FROM = 0;
    for (int HOPS = 0; FROM <= PATH.size() && HOPS < 40; ++HOPS) {
      std::size_t TO = PATH.find('/', FROM);
      if (TO == std::string::npos) TO = PATH.size();
      const std::string NEXT = JOIN(DONEPART, PATH.substr(FROM, TO - FROM));
      const auto LINK = LINKS.find(NEXT);
      DONEPART = LINK != LINKS.end() && (FOLLOW || TO < PATH.size()) ? LINK->second : NEXT;
      FROM = TO + 1;
    }
    return DONEPART;
  }
  NAMEKIND KINDOF(const std::string& PATH) const {
    if (FOLDERS.count(PATH)) return NAMEKIND::DIRECTORY;
    if (FILES.count(PATH)) return NAMEKIND::REGULAR;
    if (LINKS.count(PATH)) return NAMEKIND::LINK;
    return NAMEKIND::NONE;
  }
  // The kind of PATH from FROM, links followed when FOLLOW; the error of a path that leads nowhere.
  int LOOKAT(const std::string& FROM, const std::string& PATH, bool FOLLOW, std::string& AT,
             NAMEKIND& KIND) const {
    std::string N;
    if (!NORMAL(FROM, PATH, N)) return ENOENT;
    AT = LEADSTO(N, FOLLOW);
    if (!FOLDERS.count(PARENT(AT))) return KINDOF(PARENT(AT)) == NAMEKIND::NONE ? ENOENT : ENOTDIR;
    KIND = KINDOF(AT);
    return KIND == NAMEKIND::NONE ? ENOENT : 0;
  }
  std::string FOLDEROF(int HANDLE) const {
    return HANDLE == SITESYSTEM::CURRENT ? HERE : HANDLES.at(HANDLE).PATH;
  }
  int OPEN(const std::string& PATH, bool FOLDER) {
    HANDLES[NEXTHANDLE] = OPENED{PATH, FOLDER, 0};
    return NEXTHANDLE++;
  }
  // The names of the folder PATH with what each holds, in byte order.
  std::vector<LISTED> NAMESIN(const std::string& PATH) const {
    std::map<std::string, NAMEKIND> ALL;
    const auto ADD = [&](const std::string& P, NAMEKIND K) {
      if (P != PATH && PARENT(P) == PATH) ALL[P.substr(PATH.empty() ? 0 : PATH.size() + 1)] = K;
    };
    for (const std::string& P : FOLDERS) ADD(P, NAMEKIND::DIRECTORY);
    for (const auto& [P, B] : FILES) ADD(P, NAMEKIND::REGULAR);
    for (const auto& [P, T] : LINKS) ADD(P, NAMEKIND::LINK);
    std::vector<LISTED> NAMES;
    for (const auto& [NAME, KIND] : ALL) NAMES.push_back(LISTED{NAME, KIND});
    return NAMES;
  }
  // The first MOST names of the folder PATH (E2BIG when it holds more).
  int LIST(const std::string& PATH, std::vector<LISTED>& NAMES, std::size_t MOST) const {
    if (!FOLDERS.count(PATH)) return ENOTDIR;
    for (LISTED& N : NAMESIN(PATH)) {
      if (NAMES.size() == MOST) return E2BIG;
      NAMES.push_back(std::move(N));
    }
    return 0;
  }
  // Writes BYTES at the end of the file PATH, as much as ROOM takes.
  int APPEND(const std::string& PATH, std::string_view BYTES) {
    const bool SHORT = ROOM >= 0 && static_cast<long long>(BYTES.size()) > ROOM;
    if (SHORT) BYTES = BYTES.substr(0, static_cast<std::size_t>(ROOM));
    if (ROOM >= 0) ROOM -= static_cast<long long>(BYTES.size());
    FILES[PATH] += BYTES;
    return SHORT ? ENOSPC : 0;
  }
  // Which file PATH is, one number a path.
  FILEID IDOF(const std::string& PATH) {
    const auto [AT, NEW] = IDS.emplace(PATH, IDS.size() + 1);
    return FILEID{1, AT->second};
  }
  std::map<std::string, std::uint64_t> IDS;
};

// The walk through a MEMORYTREE.
struct MEMORYWALK : SITEWALK {
  MEMORYTREE& T;
  std::vector<std::string> AT;  // the folders it came down through, the one it stands in last
  explicit MEMORYWALK(MEMORYTREE& TREE) : T(TREE) {}
  int OPEN(const std::string& PATH) override {
    if (int E = T.FAULT("WALKOPEN", PATH)) return E;
    std::string TO;
    NAMEKIND KIND;
    if (int E = T.LOOKAT(T.HERE, PATH, true, TO, KIND)) return E;
    if (KIND != NAMEKIND::DIRECTORY) return ENOTDIR;
    AT = {TO};
    return 0;
  }
  int LIST(std::vector<LISTED>& NAMES) override {
    if (int E = T.FAULT("WALKLIST", AT.back())) return E;
    return T.LIST(AT.back(), NAMES, static_cast<std::size_t>(-1));
  }
  int LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID) override {
    if (int E = T.FAULT("WALKLOOK", MEMORYTREE::JOIN(AT.back(), NAME))) return E;
    std::string TO;
    if (int E = T.LOOKAT(AT.back(), NAME, FOLLOW, TO, KIND)) return E;
    if (ID != nullptr) *ID = T.IDOF(TO);
    return 0;
  }
  int DOWN(const std::string& NAME) override {
    const std::string PATH = MEMORYTREE::JOIN(AT.back(), NAME);
    if (int E = T.FAULT("WALKDOWN", PATH)) return E;
    if (T.KINDOF(PATH) != NAMEKIND::DIRECTORY) return T.KINDOF(PATH) == NAMEKIND::NONE ? ENOENT
                                                                                        : ENOTDIR;
    AT.push_back(PATH);
    return 0;
  }
  int UP() override {
    if (AT.size() < 2) return 0;
    if (int E = T.FAULT("WALKUP", AT[AT.size() - 2])) return E;
    if (!T.FOLDERS.count(AT[AT.size() - 2])) return ESTALE;
    AT.pop_back();
    return 0;
  }
};

// The site system of a MEMORYTREE. It starts no worker: STARTWORKER answers STARTERR.
struct MEMORYSITESYSTEM : SITESYSTEM {
  MEMORYTREE T;
  int STARTERR = EAGAIN;
  FAKEPLATFORM NOUNITFILES;  // units' runs are not made in memory
  std::string ERRORTEXT(int E) override { return std::strerror(E); }

  int OPENFOLDER(const std::string& PATH, int& H) override {
    if (int E = T.FAULT("OPENFOLDER", PATH)) return E;
    std::string TO;
    NAMEKIND KIND;
    if (int E = T.LOOKAT(T.HERE, PATH, true, TO, KIND)) return E;
    if (KIND != NAMEKIND::DIRECTORY) return ENOTDIR;
    H = T.OPEN(TO, true);
    return 0;
  }
  int MAKEFOLDER(const std::string& PATH) override {
    if (int E = T.FAULT("MAKEFOLDER", PATH)) return E;
    std::string N;
    if (!MEMORYTREE::NORMAL(T.HERE, PATH, N)) return ENOENT;
    if (T.KINDOF(N) != NAMEKIND::NONE) return EEXIST;
    if (!T.FOLDERS.count(MEMORYTREE::PARENT(N)))
      return T.KINDOF(MEMORYTREE::PARENT(N)) == NAMEKIND::NONE ? ENOENT : ENOTDIR;
    T.FOLDERS.insert(N);
    return 0;
  }
  int MAKEBELOW(int FOLDER, const std::string& NAME, int& H) override {
    const std::string PATH = MEMORYTREE::JOIN(T.FOLDEROF(FOLDER), NAME);
    if (int E = T.FAULT("MAKEBELOW", PATH)) return E;
    if (T.KINDOF(PATH) == NAMEKIND::NONE) T.FOLDERS.insert(PATH);
    if (T.KINDOF(PATH) == NAMEKIND::LINK) return ELOOP;
    if (T.KINDOF(PATH) != NAMEKIND::DIRECTORY) return ENOTDIR;
    H = T.OPEN(PATH, true);
    return 0;
  }
  int ENTERFOLDER(int FOLDER) override {
    if (int E = T.FAULT("ENTERFOLDER", T.FOLDEROF(FOLDER))) return E;
    T.HERE = T.FOLDEROF(FOLDER);
    return 0;
  }
  int LISTFOLDER(int FOLDER, std::vector<LISTED>& NAMES, std::size_t MOST) override {
    if (int E = T.FAULT("LISTFOLDER", T.FOLDEROF(FOLDER))) return E;
    return T.LIST(T.FOLDEROF(FOLDER), NAMES, MOST);
  }
  int READREGULAR(int FOLDER, const std::string& NAME, std::string& BYTES, bool& FOUND) override {
    FOUND = false;
    const std::string PATH = MEMORYTREE::JOIN(T.FOLDEROF(FOLDER), NAME);
    if (int E = T.FAULT("READREGULAR", PATH)) return E;
    FOUND = T.FILES.count(PATH) != 0;
    if (FOUND) BYTES = T.FILES.at(PATH);
    return 0;
  }
  int OPENAPPEND(int FOLDER, const std::string& NAME, int& H) override {
    const std::string PATH = MEMORYTREE::JOIN(T.FOLDEROF(FOLDER), NAME);
    if (int E = T.FAULT("OPENAPPEND", PATH)) return E;
    if (T.KINDOF(PATH) == NAMEKIND::NONE) return ENOENT;
    if (T.KINDOF(PATH) != NAMEKIND::REGULAR) return EINVAL;
    H = T.OPEN(PATH, false);
    return 0;
  }
  int WRITEALL(int H, std::string_view BYTES) override {
    if (!T.HANDLES.count(H) || T.HANDLES.at(H).FOLDER) return EBADF;
    const std::string PATH = T.HANDLES.at(H).PATH;
    if (int E = T.FAULT("WRITE", PATH)) return E;
    return T.APPEND(PATH, BYTES);
  }
  int ERASE(int FOLDER, std::span<const std::string> PARTS) override {
    std::string PATH = T.FOLDEROF(FOLDER);
    for (const std::string& P : PARTS) PATH = MEMORYTREE::JOIN(PATH, P);
    if (int E = T.FAULT("ERASE", PATH)) return E;
    if (T.KINDOF(PATH) == NAMEKIND::DIRECTORY) return EISDIR;
    T.FILES.erase(PATH);
    T.LINKS.erase(PATH);
    for (std::string UP = MEMORYTREE::PARENT(PATH); UP != T.FOLDEROF(FOLDER) &&
                                                    T.FOLDERS.count(UP) && T.NAMESIN(UP).empty();
         UP = MEMORYTREE::PARENT(UP))
      T.FOLDERS.erase(UP);
    return 0;
  }
  void CLOSE(int H) override { T.HANDLES.erase(H); }
  int OPENSOURCE(int FOLDER, const std::string& PATH, int& H) override {
    if (int E = T.FAULT("OPENSOURCE", PATH)) return E;
    std::string TO;
    NAMEKIND KIND;
    if (int E = T.LOOKAT(T.FOLDEROF(FOLDER), PATH, true, TO, KIND)) return E;
    if (KIND != NAMEKIND::REGULAR) return NOTREGULARFILE;
    H = T.OPEN(TO, false);
    return 0;
  }
  PLATFORM& TAKEUNITFILES() override {
    ADD_FAILURE() << "a unit's run in a site system in memory";
    return NOUNITFILES;
  }
  int STARTWORKER(const std::function<int(int, int)>&, const std::vector<WORKERPROCESS>&,
                  WORKERPROCESS&) override {
    return STARTERR;
  }
  int WAITREADABLE(const std::vector<int>& HANDLES, std::vector<bool>& READY) override {
    READY.assign(HANDLES.size(), true);
    return 0;
  }
  int READSOME(int H, char* BUF, std::size_t SIZE, std::size_t& GOT) override {
    if (!T.HANDLES.count(H) || T.HANDLES.at(H).FOLDER) return EBADF;
    MEMORYTREE::OPENED& O = T.HANDLES.at(H);
    if (int E = T.FAULT("READ", O.PATH)) return E;
    const std::string& BYTES = T.FILES[O.PATH];
    GOT = BYTES.copy(BUF, SIZE, std::min(O.AT, BYTES.size()));
    O.AT += GOT;
    return 0;
  }
  WORKEREND WAITWORKER(int) override { return {WORKEREND::GONE, 0}; }
  void ENDWORKER(int) override {}
  bool ISINTERRUPTION(int SIG) override {
    return SIG == SIGINT || SIG == SIGTERM || SIG == SIGHUP;
  }
  void HOLDSIGNALS(bool) override {}
  void GUARDWORKERS(std::span<const int>) override {}
  int CORES() override { return 1; }
  std::unique_ptr<SITEWALK> STARTWALK() override { return std::make_unique<MEMORYWALK>(T); }
  int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) override {
    if (int E = T.FAULT("PATHKIND", PATH)) return E;
    std::string TO;
    if (int E = T.LOOKAT(T.HERE, PATH, true, TO, KIND)) return E;
    if (ID != nullptr) *ID = T.IDOF(TO);
    return 0;
  }
  // Times do not move in memory: a file's stamp has its size, its place and, for its change
  // time, a hash of its bytes, so that a rerun sees every change of them.
  int STAMP(int FOLDER, const std::string& PATH, bool FOLLOW, FILESTAMP& S) override {
    if (int E = T.FAULT("STAMP", PATH)) return E;
    const auto AT = T.HANDLES.find(FOLDER);
    const std::string& FROM = FOLDER == CURRENT || AT == T.HANDLES.end() ? T.HERE : AT->second.PATH;
    std::string TO;
    NAMEKIND KIND;
    if (int E = T.LOOKAT(FROM, PATH, FOLLOW, TO, KIND)) return E;
    S = FILESTAMP{};
    S.REGULAR = KIND == NAMEKIND::REGULAR;
    const auto FILE = T.FILES.find(TO);
    if (FILE != T.FILES.end()) {
      S.SIZE = FILE->second.size();
      S.CTIME = static_cast<std::int64_t>(std::hash<std::string>{}(FILE->second) >> 1);
    }
    const FILEID ID = T.IDOF(TO);
    S.DEV = ID.DEV;
    S.INO = ID.INO;
    return 0;
  }
  int PROGRAMSTAMP(FILESTAMP& S) override {
    S = FILESTAMP{};
    S.REGULAR = true;
    return 0;
  }
  std::int64_t NOW() override { return std::int64_t{1} << 62; }
  int RESOLVEPATH(const std::string& PATH, std::string& RESOLVED) override {
    std::string TO;
    NAMEKIND KIND;
    if (int E = T.LOOKAT(T.HERE, PATH, true, TO, KIND)) return E;
    // A path that ends in a folder's part ("/", "." or "..") leads to a folder or nowhere.
    const std::string LAST = PATH.substr(PATH.rfind('/') + 1);
    if ((LAST.empty() || LAST == "." || LAST == "..") && KIND != NAMEKIND::DIRECTORY)
      return ENOTDIR;
    RESOLVED = "/" + TO;
    return 0;
  }

  // Puts a file of BYTES at PATH, with the folders on its way.
  void PUT(const std::string& PATH, const std::string& BYTES) {
    for (std::string UP = MEMORYTREE::PARENT(PATH); !UP.empty(); UP = MEMORYTREE::PARENT(UP))
      T.FOLDERS.insert(UP);
    T.FILES[PATH] = BYTES;
  }
};

// A platform whose files are those of the folder AT of the tree T: names are taken there, and a
// file without a name, an exchange of two names and the folder's lock are of no such file system.
// Console, command line and the way out are the fake's.
struct MEMORYFILES : FAKEPLATFORM {
  MEMORYTREE& T;
  std::string AT;
  MEMORYFILES(MEMORYTREE& TREE, std::string FOLDER) : T(TREE), AT(std::move(FOLDER)) {
    MAKESUNNAMED = false;
    EXCHANGES = false;
  }
  std::string PATHOF(const std::string& NAME) const { return MEMORYTREE::JOIN(AT, NAME); }

  int OPENIN(const std::string& NAME, int& H) override {
    if (int E = T.FAULT("OPEN", PATHOF(NAME))) return E;
    if (T.KINDOF(PATHOF(NAME)) == NAMEKIND::DIRECTORY) return EISDIR;
    if (!T.FILES.count(PATHOF(NAME))) return ENOENT;
    H = T.OPEN(PATHOF(NAME), false);
    return 0;
  }
  int OPENPLAIN(const std::string& NAME, int& H) override { return OPENIN(NAME, H); }
  int READ(int H, char* BUF, int SIZE, int& GOT) override {
    MEMORYTREE::OPENED& O = T.HANDLES.at(H);
    if (int E = T.FAULT("READ", O.PATH)) return E;
    const std::string& S = T.FILES[O.PATH];
    GOT = static_cast<int>(S.copy(BUF, static_cast<std::size_t>(SIZE), std::min(O.AT, S.size())));
    O.AT += static_cast<std::size_t>(GOT);
    return 0;
  }
  int READAT(int H, long long FROM, char* BUF, int SIZE, int& GOT) override {
    const MEMORYTREE::OPENED& O = T.HANDLES.at(H);
    if (int E = T.FAULT("READ", O.PATH)) return E;
    const std::string& S = T.FILES[O.PATH];
    GOT = static_cast<int>(S.copy(BUF, static_cast<std::size_t>(SIZE),
                                  std::min(S.size(), static_cast<std::size_t>(FROM))));
    return 0;
  }
  int CREATENEW(const std::string& NAME, int& H) override {
    if (int E = T.FAULT("CREATE", PATHOF(NAME))) return E;
    if (T.KINDOF(PATHOF(NAME)) != NAMEKIND::NONE) return EEXIST;
    T.FILES[PATHOF(NAME)].clear();
    if (!ISTEMPORARYNAME(NAME)) WRITTEN.push_back(NAME);
    H = T.OPEN(PATHOF(NAME), false);
    return 0;
  }
  int WRITE(int H, std::string_view B) override {
    const std::string PATH = T.HANDLES.at(H).PATH;
    if (int E = T.FAULT("WRITE", PATH)) return E;
    return T.APPEND(PATH, B);
  }
  int CLOSE(int H) override {
    const std::string PATH = T.HANDLES.at(H).PATH;
    T.HANDLES.erase(H);
    return T.FAULT("CLOSE", PATH);
  }
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override {
    if (int E = T.FAULT("EXAMINE", PATHOF(NAME))) return E;
    KIND = T.KINDOF(PATHOF(NAME));
    SIZE = KIND == NAMEKIND::REGULAR ? static_cast<long long>(T.FILES.at(PATHOF(NAME)).size()) : 0;
    return 0;
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    if (int E = T.FAULT("RENAME", PATHOF(TO))) return E;
    if (!T.FILES.count(PATHOF(FROM))) return ENOENT;
    if (T.KINDOF(PATHOF(TO)) == NAMEKIND::DIRECTORY) return EISDIR;
    std::string BYTES = std::move(T.FILES.at(PATHOF(FROM)));
    T.FILES.erase(PATHOF(FROM));
    T.LINKS.erase(PATHOF(TO));
    T.FILES[PATHOF(TO)] = std::move(BYTES);
    if (!ISTEMPORARYNAME(TO)) WRITTEN.push_back(TO);
    return 0;
  }
  int REMOVE(const std::string& NAME) override {
    if (int E = T.FAULT("REMOVE", PATHOF(NAME))) return E;
    if (T.KINDOF(PATHOF(NAME)) == NAMEKIND::DIRECTORY) return EISDIR;
    if (T.KINDOF(PATHOF(NAME)) == NAMEKIND::NONE) return ENOENT;
    T.FILES.erase(PATHOF(NAME));
    T.LINKS.erase(PATHOF(NAME));
    return 0;
  }
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override {
    if (int E = T.FAULT("LISTNAMES", AT)) return E;
    return T.LIST(AT, NAMES, MOST);
  }
  int LOCKFOLDER(int, bool) override { return ENOLCK; }
};

#endif  // KAVRIN2A_TESTS_MEMORYSITE_H_
