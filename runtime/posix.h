// The real platform: the process's standard streams, its command line and the files of one folder.
#ifndef KAVRIN2A_RUNTIME_POSIX_H_
#define KAVRIN2A_RUNTIME_POSIX_H_

#include <string>
#include <string_view>

#include "runtime/platform.h"

// The machine itself as platform. File names are taken relative to FOLDER, a descriptor of an
// open directory, or to the current directory when FOLDER is CURRENTFOLDER. Standard output is
// gathered and written in large pieces; standard error goes out at once, after what is gathered.
// A harness may derive from it to keep the file calls and replace the console or the exit.
struct POSIXPLATFORM : PLATFORM {
  static constexpr int CURRENTFOLDER = -1;

  int ARGC = 0;
  char** ARGV = nullptr;
  int FOLDER = CURRENTFOLDER;

  void WRITEOUT(std::string_view BYTES) override;
  void WRITEERR(std::string_view BYTES) override;
  bool OUTISTERMINAL() override;
  bool UTF8CONSOLE() override;
  int ARGCOUNT() override;
  std::string ARG(int I) override;
  int OPENIN(const std::string& NAME, int& HANDLE) override;
  int READ(int HANDLE, char* BUF, int SIZE, int& GOT) override;
  int CREATE(const std::string& NAME, int& HANDLE) override;
  int WRITE(int HANDLE, std::string_view BYTES) override;
  int CLOSE(int HANDLE) override;
  std::string ERRORTEXT(int ERR) override;
  // Writes what standard output has gathered, then ends the process with STATUS.
  [[noreturn]] void EXIT(int STATUS) override;

  // Writes what standard output has gathered.
  void FLUSHOUT();

 private:
  std::string OUTBUF;
  // A file written over: how long it was, and how much has been written since it was opened.
  struct OVERWRITE {
    long long OLD;
    long long WRITTEN;
  };
  static constexpr int TRACKED = 64;  // descriptors below this are followed
  OVERWRITE OUTS[TRACKED] = {};
  // Cuts an overwritten file where the writing ended; other files are left alone.
  int CUTATEND(int HANDLE);
};

// Makes the machine itself the platform, with the program's command line and the current
// directory.
void INSTALLPOSIX(int ARGC, char** ARGV);

#endif  // KAVRIN2A_RUNTIME_POSIX_H_
