// The real platform: the process's standard streams, its command line and the files of one folder.
#ifndef KAVRIN2A_RUNTIME_POSIX_H_
#define KAVRIN2A_RUNTIME_POSIX_H_

#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform.h"

// The machine itself as platform. File names are taken relative to FOLDER, a descriptor of an
// open directory, or to the current directory when FOLDER is CURRENTFOLDER. Standard output is
// gathered and written in large pieces; standard error goes out at once. A harness may derive
// from it to keep the file calls and replace the console or the exit.
struct POSIXPLATFORM : PLATFORM {
  static constexpr int CURRENTFOLDER = -1;

  int ARGC = 0;
  char** ARGV = nullptr;
  int FOLDER = CURRENTFOLDER;

  // Makes the process safe to run in: any of the standard descriptors 0, 1 and 2 that is closed
  // is opened on the null device, so that no file can take its place; a closed pipe on standard
  // output no longer ends the process; and SIGINT, SIGTERM and SIGHUP remove the temporary files
  // this platform created, reset a coloured console and end the process with 128 + the signal's
  // number.
  void TAKEPROCESS();

  int WRITEOUT(std::string_view BYTES) override;
  int FLUSHOUT() override;
  void WRITEERR(std::string_view BYTES) override;
  bool OUTISTERMINAL() override;
  bool ERRISTERMINAL() override;
  bool UTF8CONSOLE() override;
  void CONSOLECOLOURED() override;
  int ARGCOUNT() override;
  std::string ARG(int I) override;
  int OPENIN(const std::string& NAME, int& HANDLE) override;
  int OPENPLAIN(const std::string& NAME, int& HANDLE) override;
  int READ(int HANDLE, char* BUF, int SIZE, int& GOT) override;
  int READAT(int HANDLE, long long AT, char* BUF, int SIZE, int& GOT) override;
  int CREATENEW(const std::string& NAME, int& HANDLE) override;
  int WRITE(int HANDLE, std::string_view BYTES) override;
  int CLOSE(int HANDLE) override;
  int CREATEUNNAMED(int& HANDLE) override;
  int NAMEFILE(int HANDLE, const std::string& NAME) override;
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override;
  int RENAME(const std::string& FROM, const std::string& TO) override;
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override;
  int REMOVE(const std::string& NAME) override;
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override;
  void HOLDSIGNALS(bool HOLD) override;
  // The lock is taken with flock(2) on the descriptor FOLDERHANDLE, or for OWNFOLDER on FOLDER,
  // or on a descriptor of the current directory opened once and kept open.
  int LOCKFOLDER(int FOLDERHANDLE, bool WAIT) override;
  unsigned PROCESSNUMBER() override;
  std::string ERRORTEXT(int ERR) override;
  [[noreturn]] void EXIT(int STATUS) override;

 private:
  std::string OUTBUF;
  int OUTFAILED = 0;
  int TERMINAL = -1;  // whether standard output is a terminal, once asked
  int LOCKED = -1;    // the descriptor of the current directory that holds its lock, once opened
};

#endif  // KAVRIN2A_RUNTIME_POSIX_H_
