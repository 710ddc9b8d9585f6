// A platform in memory for tests: console and files are strings, the exit is recorded, and any
// file operation can be made to fail or to be the last before a simulated kill.
#ifndef KAVRIN2A_TESTS_FAKEPLATFORM_H_
#define KAVRIN2A_TESTS_FAKEPLATFORM_H_

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kavrin2a.h"
#include "runtime/platform.h"
#include "runtime/process.h"

// Thrown at the file operation where a simulated kill happens: the run is abandoned there.
struct KILLED {};

struct FAKEPLATFORM : PLATFORM {
  static constexpr int KILLEDSTATUS = -9;  // what RUN answers for a killed run

  std::string OUT;  // standard output
  std::string ERR;  // standard error
  bool TERMINAL = false;
  bool ERRTERMINAL = false;  // whether standard error is a terminal
  bool UTF8 = false;
  int OUTERROR = 0;  // when not 0, every write of standard output fails with it
  std::vector<std::string> ARGS;
  std::map<std::string, std::string> FILES;  // the current directory: name -> contents
  std::set<std::string> DIRECTORIES;         // names that are directories
  std::set<std::string> READONLY;            // names that cannot be created, replaced or removed
  std::set<std::string> UNREADABLE;          // names whose reading fails (EIO)
  long long SPACE = -1;                      // bytes the device still takes (-1: no end)
  // Names given new contents, in order: files created under their own name and files put in
  // place by a rename, a name given or an exchange (temporary names are left out).
  std::vector<std::string> WRITTEN;
  // Whether the file system makes files without a name, whether it can name them, and whether it
  // exchanges two names; refused with EOPNOTSUPP, ENOENT and EINVAL when not.
  bool MAKESUNNAMED = true;
  bool NAMESUNNAMED = true;
  bool EXCHANGES = true;
  int STATUS = -1;
  unsigned PROCESS = 4321;  // the process number in temporary names

  // The folder's lock. LOCKERR, when not 0, is what every attempt answers: a folder that cannot
  // be locked. While OTHERRUN is set another run holds the lock: an attempt that does not wait
  // is refused (EWOULDBLOCK), and one that waits takes the lock once that run is over (ERR as it
  // stood then is kept in ERRWHILEWAITING). LOCKTRIES counts the attempts, LOCKEDAT is the
  // number of file operations done before the lock was taken (-1 while it is not held). Taking
  // the lock is no file operation: it is not counted, and no fault hits it.
  int LOCKERR = 0;
  bool OTHERRUN = false;
  int LOCKTRIES = 0;
  int LOCKEDAT = -1;
  std::string ERRWHILEWAITING;

  // Faults, by the number of the file operation (1 for the first one since the fake was made):
  // operation FAILAT fails with FAILERR and changes nothing; at operation KILLAT the run is
  // killed: it changes nothing, KILLED is thrown, and from then on no operation does anything.
  int OPERATIONS = 0;
  int FAILAT = 0;
  int FAILERR = EIO;
  int KILLAT = 0;
  bool DEAD = false;

  struct OPENED {
    std::string NAME;  // empty for a file without a name
    std::size_t AT = 0;
    std::string UNNAMED;  // the bytes of a file without a name
  };
  std::map<int, OPENED> HANDLES;
  int NEXTHANDLE = 3;

  // The fault of the next file operation: 0 to go on, or its error.
  int FAULT() {
    if (DEAD) return EIO;
    ++OPERATIONS;
    if (OPERATIONS == KILLAT) {
      DEAD = true;
      throw KILLED{};
    }
    return OPERATIONS == FAILAT ? FAILERR : 0;
  }
  bool EXISTS(const std::string& NAME) const { return FILES.count(NAME) || DIRECTORIES.count(NAME); }

  int WRITEOUT(std::string_view B) override {
    if (OUTERROR == 0) OUT += B;
    return OUTERROR;
  }
  int FLUSHOUT() override { return OUTERROR; }
  void WRITEERR(std::string_view B) override { ERR += B; }
  bool OUTISTERMINAL() override { return TERMINAL; }
  bool ERRISTERMINAL() override { return ERRTERMINAL; }
  bool UTF8CONSOLE() override { return UTF8; }
  void CONSOLECOLOURED() override {}
  int ARGCOUNT() override { return static_cast<int>(ARGS.size()); }
  std::string ARG(int I) override { return ARGS.at(static_cast<std::size_t>(I - 1)); }
  int OPENIN(const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    if (DIRECTORIES.count(NAME)) return EISDIR;
    if (!FILES.count(NAME)) return ENOENT;
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{NAME, 0, {}};
    return 0;
  }
  int OPENPLAIN(const std::string& NAME, int& H) override { return OPENIN(NAME, H); }
  int READ(int H, char* BUF, int SIZE, int& GOT) override {
    if (int E = FAULT()) return E;
    OPENED& O = HANDLES.at(H);
    if (UNREADABLE.count(O.NAME)) return EIO;
    const std::string& S = FILES.at(O.NAME);
    const std::size_t N = std::min(S.size() - O.AT, static_cast<std::size_t>(SIZE));
    S.copy(BUF, N, O.AT);
    O.AT += N;
    GOT = static_cast<int>(N);
    return 0;
  }
  int READAT(int H, long long AT, char* BUF, int SIZE, int& GOT) override {
    if (int E = FAULT()) return E;
    const OPENED& O = HANDLES.at(H);
    if (UNREADABLE.count(O.NAME)) return EIO;
    const std::string& S = O.NAME.empty() ? O.UNNAMED : FILES.at(O.NAME);
    const std::size_t FROM = std::min(S.size(), static_cast<std::size_t>(AT));
    GOT = static_cast<int>(S.copy(BUF, static_cast<std::size_t>(SIZE), FROM));
    return 0;
  }
  int CREATENEW(const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    if (EXISTS(NAME)) return EEXIST;
    if (READONLY.count(NAME)) return EACCES;
    FILES[NAME].clear();
    if (!ISTEMPORARYNAME(NAME)) WRITTEN.push_back(NAME);
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{NAME, 0, {}};
    return 0;
  }
  int CREATEUNNAMED(int& H) override {
    if (int E = FAULT()) return E;
    if (!MAKESUNNAMED) return EOPNOTSUPP;
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{};
    return 0;
  }
  int NAMEFILE(int H, const std::string& NAME) override {
    if (int E = FAULT()) return E;
    OPENED& O = HANDLES.at(H);
    if (!NAMESUNNAMED) return ENOENT;
    if (EXISTS(NAME)) return EEXIST;
    if (READONLY.count(NAME)) return EACCES;
    // Once it has a name, the file is that name's: the fake keeps no second copy.
    FILES[NAME] = O.NAME.empty() ? O.UNNAMED : FILES.at(O.NAME);
    if (O.NAME.empty()) O.NAME = NAME;
    if (!ISTEMPORARYNAME(NAME)) WRITTEN.push_back(NAME);
    return 0;
  }
  int WRITE(int H, std::string_view B) override {
    if (int E = FAULT()) return E;
    if (SPACE >= 0 && static_cast<long long>(B.size()) > SPACE) return ENOSPC;
    if (SPACE >= 0) SPACE -= static_cast<long long>(B.size());
    OPENED& O = HANDLES.at(H);
    (O.NAME.empty() ? O.UNNAMED : FILES.at(O.NAME)) += B;
    return 0;
  }
  int CLOSE(int H) override {
    if (int E = FAULT()) return E;
    HANDLES.erase(H);
    return 0;
  }
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override {
    if (int E = FAULT()) return E;
    SIZE = 0;
    KIND = DIRECTORIES.count(NAME) ? NAMEKIND::DIRECTORY
           : FILES.count(NAME)     ? NAMEKIND::REGULAR
                                   : NAMEKIND::NONE;
    if (KIND == NAMEKIND::REGULAR) SIZE = static_cast<long long>(FILES.at(NAME).size());
    return 0;
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    if (int E = FAULT()) return E;
    if (!FILES.count(FROM)) return ENOENT;
    if (DIRECTORIES.count(TO)) return EISDIR;
    if (READONLY.count(FROM) || READONLY.count(TO)) return EACCES;
    std::string BYTES = std::move(FILES.at(FROM));
    FILES.erase(FROM);
    FILES[TO] = std::move(BYTES);
    if (!ISTEMPORARYNAME(TO)) WRITTEN.push_back(TO);
    return 0;
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    if (int E = FAULT()) return E;
    if (!EXCHANGES) return EINVAL;
    if (!EXISTS(ONE) || !EXISTS(OTHER)) return ENOENT;
    if (READONLY.count(ONE) || READONLY.count(OTHER)) return EACCES;
    const bool ONEDIR = DIRECTORIES.erase(ONE) != 0, OTHERDIR = DIRECTORIES.erase(OTHER) != 0;
    std::string ONEBYTES = std::move(FILES[ONE]), OTHERBYTES = std::move(FILES[OTHER]);
    FILES.erase(ONE);
    FILES.erase(OTHER);
    if (ONEDIR)
      DIRECTORIES.insert(OTHER);
    else
      FILES[OTHER] = std::move(ONEBYTES);
    if (OTHERDIR)
      DIRECTORIES.insert(ONE);
    else
      FILES[ONE] = std::move(OTHERBYTES);
    for (const std::string* NAME : {&ONE, &OTHER})
      if (!ISTEMPORARYNAME(*NAME)) WRITTEN.push_back(*NAME);
    return 0;
  }
  int REMOVE(const std::string& NAME) override {
    if (int E = FAULT()) return E;
    if (DIRECTORIES.count(NAME)) return EISDIR;
    if (!FILES.count(NAME)) return ENOENT;
    if (READONLY.count(NAME)) return EACCES;
    FILES.erase(NAME);
    return 0;
  }
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override {
    if (int E = FAULT()) return E;
    std::size_t ADDED = 0;
    const auto TAKE = [&](const std::string& NAME, NAMEKIND KIND) {
      if (ADDED == MOST) return false;
      NAMES.push_back(LISTED{NAME, KIND});
      ++ADDED;
      return true;
    };
    for (const auto& [NAME, BYTES] : FILES)
      if (!TAKE(NAME, NAMEKIND::REGULAR)) return E2BIG;
    for (const std::string& NAME : DIRECTORIES)
      if (!TAKE(NAME, NAMEKIND::DIRECTORY)) return E2BIG;
    return 0;
  }
  void HOLDSIGNALS(bool) override {}
  int LOCKFOLDER(int, bool WAIT) override {
    ++LOCKTRIES;
    if (LOCKERR != 0) return LOCKERR;
    if (OTHERRUN && !WAIT) return EWOULDBLOCK;
    if (OTHERRUN) {
      ERRWHILEWAITING = ERR;
      OTHERRUN = false;
    }
    if (LOCKEDAT < 0) LOCKEDAT = OPERATIONS;
    return 0;
  }
  unsigned PROCESSNUMBER() override { return PROCESS; }
  std::string ERRORTEXT(int E) override {
    switch (E) {
      case ENOENT: return "No such file or directory";
      case EISDIR: return "Is a directory";
      case EACCES: return "Permission denied";
      case EINVAL: return "Invalid argument";
      case EIO: return "Input/output error";
      case ENOSPC: return "No space left on device";
      case EEXIST: return "File exists";
      case ENAMETOOLONG: return "File name too long";
      default: return "Error " + std::to_string(E);
    }
  }
  // The core gives its status back to its caller; only a lack of memory ends the process, which
  // no test of the fake meets.
  [[noreturn]] void EXIT(int S) override {
    std::fprintf(stderr, "the process was ended with status %d\n", S);
    std::abort();
  }

  // The names of the files in the folder, in byte order.
  std::vector<std::string> NAMES() const {
    std::vector<std::string> R;
    for (const auto& [NAME, BYTES] : FILES) R.push_back(NAME);
    return R;
  }
  // The names of temporary files in the folder.
  std::vector<std::string> TEMPORARIES() const {
    std::vector<std::string> R;
    for (const auto& [NAME, BYTES] : FILES)
      if (ISTEMPORARYNAME(NAME)) R.push_back(NAME);
    return R;
  }

  // Runs the whole program in-process with ARGS and gives back its exit status, or KILLEDSTATUS
  // for a run killed at KILLAT.
  int RUN() {
    try {
      return STATUS = KAVRIN2A(*this);
    } catch (const KILLED&) {
      return KILLEDSTATUS;
    }
  }
};

#endif  // KAVRIN2A_TESTS_FAKEPLATFORM_H_
