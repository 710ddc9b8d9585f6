// What the program asks of the machine, by concern: the console, the files of a folder and the
// process. posix.cpp has the real platform; tests hand a run a fake that keeps console and files
// in memory.
#ifndef KAVRIN2A_RUNTIME_PLATFORM_H_
#define KAVRIN2A_RUNTIME_PLATFORM_H_

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// What a name of the folder holds, looked at without following a link.
enum class NAMEKIND { NONE, REGULAR, DIRECTORY, LINK, OTHER };

// A name that a listing of the folder shows, with what it holds.
struct LISTED {
  std::string NAME;
  NAMEKIND KIND;
};

// The console of the process: its standard output and standard error.
struct CONSOLEPLATFORM {
  virtual ~CONSOLEPLATFORM() = default;
  // Standard output, bytes as they are. The platform may gather them and write them later;
  // FLUSHOUT writes what is gathered. Both answer 0 or the error number of a failed write; after
  // one, what is gathered is dropped.
  virtual int WRITEOUT(std::string_view BYTES) = 0;
  virtual int FLUSHOUT() = 0;
  // Standard error, at once.
  virtual void WRITEERR(std::string_view BYTES) = 0;
  // Whether standard output is a terminal, so that colour and clearing are wanted.
  virtual bool OUTISTERMINAL() = 0;
  // Whether standard error is a terminal, so that a line meant for a person watching is wanted.
  virtual bool ERRISTERMINAL() = 0;
  // Whether the console's character set, taken from the locale, is UTF-8.
  virtual bool UTF8CONSOLE() = 0;
  // A colour has been set on the terminal: should the process be interrupted, the console is
  // reset before it ends.
  virtual void CONSOLECOLOURED() = 0;
};

// The files of one folder. Every operation answers 0 or the system's error number.
struct FILEPLATFORM {
  virtual ~FILEPLATFORM() = default;
  // Opens NAME for reading, through a link or not: a regular file or a pipe. A directory is
  // refused (EISDIR), and so is what never ends, a device or a socket (NOTREGULARFILE of
  // runtime/folders.h), before anything is read.
  virtual int OPENIN(const std::string& NAME, int& HANDLE) = 0;
  // Opens NAME for reading as whatever it is by now, without following a link and without
  // waiting should it be a pipe: the caller looked at it before (EXAMINE), and reads it as
  // bytes that may not be what it expects.
  virtual int OPENPLAIN(const std::string& NAME, int& HANDLE) = 0;
  virtual int READ(int HANDLE, char* BUF, int SIZE, int& GOT) = 0;  // GOT 0 at the end
  // READ from the byte AT of the file on, whatever has been read before.
  virtual int READAT(int HANDLE, long long AT, char* BUF, int SIZE, int& GOT) = 0;
  // Creates NAME as a new, empty file for writing; any existing name, a dangling link included,
  // is refused (EEXIST).
  virtual int CREATENEW(const std::string& NAME, int& HANDLE) = 0;
  virtual int WRITE(int HANDLE, std::string_view BYTES) = 0;
  virtual int CLOSE(int HANDLE) = 0;
  // Creates a new, empty file of the folder that has no name yet, for writing: it is gone when
  // closed, unless NAMEFILE gives it a name first. Refused where the system cannot make one.
  virtual int CREATEUNNAMED(int& HANDLE) = 0;
  // Gives the file of HANDLE, made by CREATEUNNAMED, the free name NAME; any existing name, a
  // dangling link included, is refused (EEXIST).
  virtual int NAMEFILE(int HANDLE, const std::string& NAME) = 0;
  // What NAME holds and, for a regular file, its size. A name that does not exist is NONE, not an
  // error.
  virtual int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) = 0;
  // Gives FROM the name TO, replacing what TO names (a file or a link, never followed).
  virtual int RENAME(const std::string& FROM, const std::string& TO) = 0;
  // Swaps what the existing names ONE and OTHER hold, whatever they hold, in one step: neither
  // name is ever free. Refused (EINVAL and the like) where the file system cannot.
  virtual int EXCHANGE(const std::string& ONE, const std::string& OTHER) = 0;
  // Removes the name of a file or a link (never what a link points to).
  virtual int REMOVE(const std::string& NAME) = 0;
  // Adds the names of the folder to NAMES, in no particular order, with what each holds. A folder
  // that holds more than MOST names is refused (E2BIG) once MOST are added.
  virtual int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) = 0;
  // Takes the exclusive lock of a folder: of the folder open as FOLDERHANDLE, or with OWNFOLDER
  // of the folder that the file operations name files in. Without WAIT a lock that another
  // process holds answers EWOULDBLOCK at once; with WAIT the call returns once that lock is let
  // go and this one is taken. Answers 0 once the lock is held (taking it again changes nothing),
  // or the error that keeps the folder from being locked (EACCES for a folder that may be written
  // but not read, EBADF, ENOLCK, EOPNOTSUPP where the file system has no such locks). The lock is
  // the process's and is never let go: a process forked from it shares it, and it ends when the
  // last of them has ended.
  virtual int LOCKFOLDER(int FOLDERHANDLE, bool WAIT) = 0;
  // Whether the platform learns the names that a stager is about to create in the folder, before
  // it creates the first of them (see STAGER in runtime/replace.h); CREATING is the lesson, and
  // answers 0 or an error number that fails the create. The platform, not its runs, decides: a
  // platform that hands out folders to many runs wants every one of them told.
  virtual bool WANTSCREATING() { return false; }
  virtual int CREATING(const std::vector<std::string>& NAMES) {
    static_cast<void>(NAMES);
    return 0;
  }

  // Whether the process holds the lock of the folder of these files' runs (or of the site's
  // folder around it), as LOCKRUNFOLDER (runtime/lock.h) found last through this platform. A
  // platform made for the runs of a forked process takes the answer of the one it was forked
  // with: the lock is the process's, and a fork shares it.
  bool FOLDERLOCKED = false;

  // Whether the folder's mark of temporary names (runtime/temporaries.h) is shared by the
  // processes of one run: a stager then leaves it standing when its own files are in place, for
  // another process may still hold temporary files under it, and the run takes it away once none
  // of its processes can.
  bool SHAREDMARK = false;
};

// The process: its command line, its interruptions, its number, the system's texts and its end.
struct PROCESSPLATFORM {
  virtual ~PROCESSPLATFORM() = default;
  // The command-line arguments after the program name.
  virtual int ARGCOUNT() = 0;
  virtual std::string ARG(int I) = 0;  // 1-based
  // While signals are held, an interruption waits until they are let go again.
  virtual void HOLDSIGNALS(bool HOLD) = 0;
  // The number of this process, which no other process running at the same time has.
  virtual unsigned PROCESSNUMBER() = 0;
  // The system's text for an error number.
  virtual std::string ERRORTEXT(int ERR) = 0;
  // Ends the process with STATUS.
  [[noreturn]] virtual void EXIT(int STATUS) = 0;
};

// What the program asks of the machine: its three concerns in one. A run is handed one and
// passes it to what it calls.
struct PLATFORM : CONSOLEPLATFORM, FILEPLATFORM, PROCESSPLATFORM {};

// A platform that passes every operation on to another, TARGET: a platform that changes a few of
// them derives from it and overrides those alone. FOLDERLOCKED is its own, as any platform's.
struct PLATFORMWRAPPER : PLATFORM {
  explicit PLATFORMWRAPPER(PLATFORM* TARGET = nullptr) : TARGET(TARGET) {}
  PLATFORM* TARGET;

  int WRITEOUT(std::string_view BYTES) override { return TARGET->WRITEOUT(BYTES); }
  int FLUSHOUT() override { return TARGET->FLUSHOUT(); }
  void WRITEERR(std::string_view BYTES) override { TARGET->WRITEERR(BYTES); }
  bool OUTISTERMINAL() override { return TARGET->OUTISTERMINAL(); }
  bool ERRISTERMINAL() override { return TARGET->ERRISTERMINAL(); }
  bool UTF8CONSOLE() override { return TARGET->UTF8CONSOLE(); }
  void CONSOLECOLOURED() override { TARGET->CONSOLECOLOURED(); }

  int OPENIN(const std::string& NAME, int& HANDLE) override {
    return TARGET->OPENIN(NAME, HANDLE);
  }
  int OPENPLAIN(const std::string& NAME, int& HANDLE) override {
    return TARGET->OPENPLAIN(NAME, HANDLE);
  }
  int READ(int HANDLE, char* BUF, int SIZE, int& GOT) override {
    return TARGET->READ(HANDLE, BUF, SIZE, GOT);
  }
  int READAT(int HANDLE, long long AT, char* BUF, int SIZE, int& GOT) override {
    return TARGET->READAT(HANDLE, AT, BUF, SIZE, GOT);
  }
  int CREATENEW(const std::string& NAME, int& HANDLE) override {
    return TARGET->CREATENEW(NAME, HANDLE);
  }
  int WRITE(int HANDLE, std::string_view BYTES) override { return TARGET->WRITE(HANDLE, BYTES); }
  int CLOSE(int HANDLE) override { return TARGET->CLOSE(HANDLE); }
  int CREATEUNNAMED(int& HANDLE) override { return TARGET->CREATEUNNAMED(HANDLE); }
  int NAMEFILE(int HANDLE, const std::string& NAME) override {
    return TARGET->NAMEFILE(HANDLE, NAME);
  }
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override {
    return TARGET->EXAMINE(NAME, KIND, SIZE);
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    return TARGET->RENAME(FROM, TO);
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    return TARGET->EXCHANGE(ONE, OTHER);
  }
  int REMOVE(const std::string& NAME) override { return TARGET->REMOVE(NAME); }
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override {
    return TARGET->LISTNAMES(NAMES, MOST);
  }
  int LOCKFOLDER(int FOLDERHANDLE, bool WAIT) override {
    return TARGET->LOCKFOLDER(FOLDERHANDLE, WAIT);
  }
  bool WANTSCREATING() override { return TARGET->WANTSCREATING(); }
  int CREATING(const std::vector<std::string>& NAMES) override { return TARGET->CREATING(NAMES); }

  int ARGCOUNT() override { return TARGET->ARGCOUNT(); }
  std::string ARG(int I) override { return TARGET->ARG(I); }
  void HOLDSIGNALS(bool HOLD) override { TARGET->HOLDSIGNALS(HOLD); }
  unsigned PROCESSNUMBER() override { return TARGET->PROCESSNUMBER(); }
  std::string ERRORTEXT(int ERR) override { return TARGET->ERRORTEXT(ERR); }
  [[noreturn]] void EXIT(int STATUS) override {
    TARGET->EXIT(STATUS);
    std::abort();  // a platform's EXIT does not come back
  }
};

// What LOCKFOLDER locks for FOLDERHANDLE OWNFOLDER: the folder of the file operations.
constexpr int OWNFOLDER = -1;

// The names of the program's temporary files: ".kavrin2a-" P "-" N ".tmp" for a page being
// written and ".kavrin2a-" P "-" N ".old" for an old page set aside while the new one is put in
// place, with P the PROCESSNUMBER of the platform installed last, so that the names of two
// processes writing into one folder never meet. No page can have such a name: every page name
// ends in ".htm". N is 1 or more; TEMPORARYNAME(0, false), the mark ".kavrin2a-0.tmp", is one
// name for every process: it stands in the folder for as long as any other may, and a later run
// looks for it alone. ISTEMPORARYNAME accepts these names and those of earlier versions,
// ".kavrin2a-" N ".tmp" and ".kavrin2a-" N ".old", which a killed run of one of them may have
// left.
std::string TEMPORARYNAME(unsigned N, bool OLD);
bool ISTEMPORARYNAME(std::string_view NAME);
// TEMPORARYNAME as it is in the process whose PROCESSNUMBER is PROCESS.
std::string TEMPORARYNAMEOF(unsigned PROCESS, unsigned N, bool OLD);

// Makes P the process's platform, the one that the ways out of the process end it through from any
// depth, with PROCESS its PROCESSNUMBER for the temporary names (INSTALLPLATFORM, in
// runtime/process.h, also starts the program's state afresh). INSTALLEDPLATFORM is null before
// the first is set.
void SETPLATFORM(PLATFORM& P, unsigned PROCESS);
PLATFORM* INSTALLEDPLATFORM();
unsigned INSTALLEDPROCESS();

#endif  // KAVRIN2A_RUNTIME_PLATFORM_H_
