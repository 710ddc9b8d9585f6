// What the site asks of the machine beside the core's platform: folders and files reached by
// handle, the walk through the tree of its sources, and worker processes with the pipes between
// them and the site. sitesystem.cpp has the real one; a test may hand the site another.
#ifndef KAVRIN2A_RUNTIME_SITESYSTEM_H_
#define KAVRIN2A_RUNTIME_SITESYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/posix.h"

// How a worker process ended: GONE when that cannot be told, else with CODE its exit status
// (EXITED) or the number of the signal that ended it (SIGNALLED).
struct WORKEREND {
  enum { GONE, EXITED, SIGNALLED } HOW;
  int CODE;
};

// A started worker: its process and the site's ends of its two pipes.
struct WORKERPROCESS {
  int PID = -1;
  int ORDERS = -1;   // the site writes here, the worker reads
  int RESULTS = -1;  // the worker writes here, the site reads
};

// A walk through a tree of folders that stands in one folder at a time, as FOLDERWALK
// (runtime/folders.h) does, whose steps these are: it holds a bounded number of descriptors at
// any depth, goes down by name and never through a link, and back up through "..", checking that
// it comes to the folder it came down from. Every step answers 0 or the system's error number.
struct SITEWALK {
  virtual ~SITEWALK() = default;
  // Stands in the folder PATH, relative to the current folder, links followed: the top.
  virtual int OPEN(const std::string& PATH) = 0;
  // Every name of the folder it stands in, with what each holds (LISTFOLDER).
  virtual int LIST(std::vector<LISTED>& NAMES) = 0;
  // What NAME of the folder it stands in holds, through a link when FOLLOW; with ID, which file.
  virtual int LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID) = 0;
  // Goes down into the folder NAME; it stays where it was on a failure.
  virtual int DOWN(const std::string& NAME) = 0;
  // Goes back up to the folder it came down from (ESTALE when that one is gone); it stays where
  // it was on a failure, and at the top it does nothing.
  virtual int UP() = 0;
};

// What a file is as the system tells it without reading it, to tell whether it changed since it
// was last looked at: its size, the times of its last change of bytes (MTIME) and of anything
// (CTIME) in nanoseconds since the epoch, which file it is, and whether it is a regular file.
struct FILESTAMP {
  std::uint64_t SIZE = 0;
  std::int64_t MTIME = 0, CTIME = 0;
  std::uint64_t DEV = 0, INO = 0;
  bool REGULAR = false;
  friend bool operator==(const FILESTAMP&, const FILESTAMP&) = default;
};

// Every call that answers an int answers 0 or the system's error number. Handles are those of
// the calls here; a folder handle of -1 (CURRENT) stands for the process's current folder.
struct SITESYSTEM {
  static constexpr int CURRENT = -1;

  virtual ~SITESYSTEM() = default;

  // Opens the folder PATH, relative to the current folder, links followed.
  virtual int OPENFOLDER(const std::string& PATH, int& HANDLE) = 0;
  // Makes the folder PATH, relative to the current folder; one that exists is refused (EEXIST).
  virtual int MAKEFOLDER(const std::string& PATH) = 0;
  // Opens the folder NAME of the open folder FOLDER, made first when it does not exist, never
  // through a link.
  virtual int MAKEBELOW(int FOLDER, const std::string& NAME, int& HANDLE) = 0;
  // Makes the open folder FOLDER the process's current folder.
  virtual int ENTERFOLDER(int FOLDER) = 0;
  // LISTFOLDER (runtime/folders.h) of the open folder FOLDER.
  virtual int LISTFOLDER(int FOLDER, std::vector<LISTED>& NAMES, std::size_t MOST) = 0;
  // Reads the whole of NAME of the open folder FOLDER into BYTES when it is a regular file, not
  // through a link and without waiting should it be something else; FOUND says whether it was
  // one that could be opened. An error answers a failed read.
  virtual int READREGULAR(int FOLDER, const std::string& NAME, std::string& BYTES,
                          bool& FOUND) = 0;
  // OPENAPPEND (runtime/append.h).
  virtual int OPENAPPEND(int FOLDER, const std::string& NAME, int& HANDLE) = 0;
  // Writes all of BYTES to HANDLE (a file opened to write at its end, or a pipe), in one write
  // wherever the system takes it in one.
  virtual int WRITEALL(int HANDLE, std::string_view BYTES) = 0;
  // ERASEBELOW (runtime/erase.h).
  virtual int ERASE(int FOLDER, std::span<const std::string> PARTS) = 0;
  // Closes HANDLE; a failure is of no account.
  virtual void CLOSE(int HANDLE) = 0;
  // OPENREGULAR (runtime/folders.h): a unit's source, opened for the core's reading.
  virtual int OPENSOURCE(int FOLDER, const std::string& PATH, int& HANDLE) = 0;
  // The platform whose file operations a unit's run in this process makes, on names of the
  // current folder, with the process made safe to run in (POSIXPLATFORM::TAKEPROCESS).
  virtual PLATFORM& TAKEUNITFILES() = 0;

  // Starts a worker process running WORK with its ends of the two pipes (what it reads orders
  // from, what it writes results to); the process ends with the status WORK answers. Only its
  // own pipes are open in it: the site's ends of every pipe of OTHERS are closed there.
  virtual int STARTWORKER(const std::function<int(int ORDERS, int RESULTS)>& WORK,
                          const std::vector<WORKERPROCESS>& OTHERS, WORKERPROCESS& W) = 0;
  // Waits until at least one of HANDLES can be read from (or is at its end); READY tells which.
  // An interruption answers EINTR.
  virtual int WAITREADABLE(const std::vector<int>& HANDLES, std::vector<bool>& READY) = 0;
  // Reads at most SIZE bytes of HANDLE, GOT of them (0 at the end).
  virtual int READSOME(int HANDLE, char* BUF, std::size_t SIZE, std::size_t& GOT) = 0;
  // Waits for the worker PID to end, and how it ended.
  virtual WORKEREND WAITWORKER(int PID) = 0;
  // Asks the worker PID to end, as an interruption does.
  virtual void ENDWORKER(int PID) = 0;
  // Whether SIG is an interruption (SIGINT, SIGTERM or SIGHUP).
  virtual bool ISINTERRUPTION(int SIG) = 0;
  // While signals are held, an interruption waits until they are let go again.
  virtual void HOLDSIGNALS(bool HOLD) = 0;
  // With the workers PIDS, an interruption of this process ends each of them and waits for it,
  // then goes on as it would have; with none, interruptions are handled as before.
  virtual void GUARDWORKERS(std::span<const int> PIDS) = 0;
  // The number of processors on line, at least 1.
  virtual int CORES() = 0;
  // A walk of its own through a tree of folders, standing nowhere until it is opened.
  virtual std::unique_ptr<SITEWALK> STARTWALK() = 0;
  // PATHKIND (runtime/folders.h): what PATH leads to, looked at without being opened for reading.
  virtual int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) = 0;
  // The absolute path of PATH, relative to the current folder, with every link followed and no
  // "." or ".." part: where it leads in the end. A PATH that leads nowhere answers ENOENT.
  virtual int RESOLVEPATH(const std::string& PATH, std::string& RESOLVED) = 0;
  // The system's text for an error number, as the platform tells it (PROCESSPLATFORM::ERRORTEXT).
  virtual std::string ERRORTEXT(int ERR) = 0;
  // The FILESTAMP of PATH, relative to the open folder FOLDER, through a link when FOLLOW.
  virtual int STAMP(int FOLDER, const std::string& PATH, bool FOLLOW, FILESTAMP& S) = 0;
  // The FILESTAMP of the running program's own file.
  virtual int PROGRAMSTAMP(FILESTAMP& S) = 0;
  // The time of day in nanoseconds since the epoch, as file times are told.
  virtual std::int64_t NOW() = 0;

  // Reads exactly N bytes of HANDLE: false at the end before that or on a failure.
  bool READALL(int HANDLE, char* BUF, std::size_t N);
  // Makes each folder of PATH ("/"-separated, relative) below the open folder FOLDER that is not
  // there yet, one name at a time by MAKEBELOW, never through a link; empty names are passed
  // over. The handle of the last folder (FOLDER itself for a PATH of no names), or minus the
  // error number.
  int OPENMADEPATH(int FOLDER, const std::string& PATH);
};

struct FORMERHANDLERS;

// The machine itself.
struct POSIXSITESYSTEM : SITESYSTEM {
  POSIXSITESYSTEM();
  ~POSIXSITESYSTEM() override;
  POSIXSITESYSTEM(const POSIXSITESYSTEM&) = delete;
  POSIXSITESYSTEM& operator=(const POSIXSITESYSTEM&) = delete;

  int OPENFOLDER(const std::string& PATH, int& HANDLE) override;
  int MAKEFOLDER(const std::string& PATH) override;
  int MAKEBELOW(int FOLDER, const std::string& NAME, int& HANDLE) override;
  int ENTERFOLDER(int FOLDER) override;
  int LISTFOLDER(int FOLDER, std::vector<LISTED>& NAMES, std::size_t MOST) override;
  int READREGULAR(int FOLDER, const std::string& NAME, std::string& BYTES, bool& FOUND) override;
  int OPENAPPEND(int FOLDER, const std::string& NAME, int& HANDLE) override;
  int WRITEALL(int HANDLE, std::string_view BYTES) override;
  int ERASE(int FOLDER, std::span<const std::string> PARTS) override;
  void CLOSE(int HANDLE) override;
  int OPENSOURCE(int FOLDER, const std::string& PATH, int& HANDLE) override;
  PLATFORM& TAKEUNITFILES() override;
  int STARTWORKER(const std::function<int(int ORDERS, int RESULTS)>& WORK,
                  const std::vector<WORKERPROCESS>& OTHERS, WORKERPROCESS& W) override;
  int WAITREADABLE(const std::vector<int>& HANDLES, std::vector<bool>& READY) override;
  int READSOME(int HANDLE, char* BUF, std::size_t SIZE, std::size_t& GOT) override;
  WORKEREND WAITWORKER(int PID) override;
  void ENDWORKER(int PID) override;
  bool ISINTERRUPTION(int SIG) override;
  void HOLDSIGNALS(bool HOLD) override;
  // Up to 1024 workers are ended on an interruption; the handlers the interruptions had are kept
  // here meanwhile.
  void GUARDWORKERS(std::span<const int> PIDS) override;
  int CORES() override;
  std::unique_ptr<SITEWALK> STARTWALK() override;
  int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) override;
  int RESOLVEPATH(const std::string& PATH, std::string& RESOLVED) override;
  std::string ERRORTEXT(int ERR) override;
  int STAMP(int FOLDER, const std::string& PATH, bool FOLLOW, FILESTAMP& S) override;
  int PROGRAMSTAMP(FILESTAMP& S) override;
  std::int64_t NOW() override;

 private:
  POSIXPLATFORM UNITFILES;
  std::unique_ptr<FORMERHANDLERS> FORMER;
};

#endif  // KAVRIN2A_RUNTIME_SITESYSTEM_H_
