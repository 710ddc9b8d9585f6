// A platform in memory for tests: console and files are strings, the exit is recorded.
#ifndef KAVRIN2A_TESTS_FAKEPLATFORM_H_
#define KAVRIN2A_TESTS_FAKEPLATFORM_H_

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kavrin2a.h"
#include "runtime/platform.h"

// Thrown by the fake's EXIT so that an in-process run returns to the test.
struct HALTED {
  int STATUS;
};

struct FAKEPLATFORM : PLATFORM {
  std::string OUT;  // standard output
  std::string ERR;  // standard error
  bool TERMINAL = false;
  bool UTF8 = false;
  std::vector<std::string> ARGS;
  std::map<std::string, std::string> FILES;  // the current directory: name -> contents
  std::set<std::string> DIRECTORIES;         // names that are directories
  std::set<std::string> READONLY;            // names that cannot be created or replaced
  std::set<std::string> UNREADABLE;          // names whose reading fails (EIO)
  std::set<std::string> FULL;                // names whose writing fails (ENOSPC)
  std::vector<std::string> WRITTEN;          // files created, in order
  int STATUS = -1;

  struct OPENED {
    std::string NAME;
    std::size_t AT = 0;
    bool OUTPUT = false;
  };
  std::map<int, OPENED> HANDLES;
  int NEXTHANDLE = 3;

  void WRITEOUT(std::string_view B) override { OUT += B; }
  void WRITEERR(std::string_view B) override { ERR += B; }
  bool OUTISTERMINAL() override { return TERMINAL; }
  bool UTF8CONSOLE() override { return UTF8; }
  int ARGCOUNT() override { return static_cast<int>(ARGS.size()); }
  std::string ARG(int I) override { return ARGS.at(static_cast<std::size_t>(I - 1)); }
  int OPENIN(const std::string& NAME, int& H) override {
    if (DIRECTORIES.count(NAME)) return EISDIR;
    if (!FILES.count(NAME)) return ENOENT;
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{NAME, 0, false};
    return 0;
  }
  int READ(int H, char* BUF, int SIZE, int& GOT) override {
    OPENED& O = HANDLES.at(H);
    if (UNREADABLE.count(O.NAME)) return EIO;
    const std::string& S = FILES.at(O.NAME);
    const std::size_t N = std::min(S.size() - O.AT, static_cast<std::size_t>(SIZE));
    S.copy(BUF, N, O.AT);
    O.AT += N;
    GOT = static_cast<int>(N);
    return 0;
  }
  int CREATE(const std::string& NAME, int& H) override {
    if (DIRECTORIES.count(NAME)) return EISDIR;
    if (READONLY.count(NAME)) return EACCES;
    FILES[NAME].clear();
    WRITTEN.push_back(NAME);
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{NAME, 0, true};
    return 0;
  }
  int WRITE(int H, std::string_view B) override {
    if (FULL.count(HANDLES.at(H).NAME)) return ENOSPC;
    FILES.at(HANDLES.at(H).NAME) += B;
    return 0;
  }
  int CLOSE(int H) override {
    HANDLES.erase(H);
    return 0;
  }
  std::string ERRORTEXT(int E) override {
    switch (E) {
      case ENOENT: return "No such file or directory";
      case EISDIR: return "Is a directory";
      case EACCES: return "Permission denied";
      case EINVAL: return "Invalid argument";
      case EIO: return "Input/output error";
      case ENOSPC: return "No space left on device";
      default: return "Error " + std::to_string(E);
    }
  }
  [[noreturn]] void EXIT(int S) override {
    STATUS = S;
    throw HALTED{S};
  }

  // Runs the whole program in-process with ARGS and gives back its exit status.
  int RUN() {
    INSTALLPLATFORM(*this);
    try {
      KAVRIN2A();
    } catch (const HALTED& H) {
      return H.STATUS;
    }
  }
};

#endif  // KAVRIN2A_TESTS_FAKEPLATFORM_H_
