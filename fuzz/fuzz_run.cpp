// A whole run of the program per input, on the machine's file calls inside a scratch folder.
//
// The input is a unit source and a settings file, split at the last NUL byte: what stands before
// it becomes "unit.pas", what follows it "kavrin.ini". An input without NUL is the source alone,
// and the run then creates "kavrin.ini" itself. Every run starts in an empty scratch folder and
// gives back its exit status to the fuzzer; afterwards the folder must hold nothing but plain
// files that the run may write, never a temporary file, and after a run that ended early no page
// at all; everything it may have left is removed.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin2a.h"
#include "runtime/posix.h"

namespace {

[[noreturn]] void BROKEN(const char* WHAT, const std::string& NAME) {
  std::fprintf(stderr, "fuzz_run: %s: \"%s\"\n", WHAT, NAME.c_str());
  std::abort();
}

// Whether NAME names a file of the folder itself: no path, not the folder or its parent.
bool PLAINNAME(const std::string& NAME) {
  return !NAME.empty() && NAME != "." && NAME != ".." && NAME.find('/') == std::string::npos;
}

// The real file calls, confined to the scratch folder; the console is dropped.
struct SCRATCHPLATFORM final : POSIXPLATFORM {
  bool TERMINAL = false;
  bool UTF8 = false;

  int WRITEOUT(std::string_view) override { return 0; }
  int FLUSHOUT() override { return 0; }
  void WRITEERR(std::string_view) override {}
  bool OUTISTERMINAL() override { return TERMINAL; }
  bool ERRISTERMINAL() override { return false; }
  bool UTF8CONSOLE() override { return UTF8; }
  void CONSOLECOLOURED() override {}
  void HOLDSIGNALS(bool) override {}
  // The run locks the scratch folder, and only that; the lock is held from the first run on.
  int LOCKFOLDER(int FOLDERHANDLE, bool WAIT) override {
    if (FOLDERHANDLE != OWNFOLDER) BROKEN("locked a folder it was not given", "");
    return POSIXPLATFORM::LOCKFOLDER(FOLDERHANDLE, WAIT);
  }
  int OPENIN(const std::string& NAME, int& HANDLE) override {
    if (NAME != "unit.pas" && NAME != "kavrin.ini") BROKEN("opened a file it was not given", NAME);
    return POSIXPLATFORM::OPENIN(NAME, HANDLE);
  }
  // The program refuses a page name with a path itself; one that gets here is a fault.
  int CREATENEW(const std::string& NAME, int& HANDLE) override {
    CONFINED(NAME);
    return POSIXPLATFORM::CREATENEW(NAME, HANDLE);
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    CONFINED(FROM);
    CONFINED(TO);
    return POSIXPLATFORM::RENAME(FROM, TO);
  }
  int NAMEFILE(int HANDLE, const std::string& NAME) override {
    CONFINED(NAME);
    return POSIXPLATFORM::NAMEFILE(HANDLE, NAME);
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    CONFINED(ONE);
    CONFINED(OTHER);
    return POSIXPLATFORM::EXCHANGE(ONE, OTHER);
  }
  int REMOVE(const std::string& NAME) override {
    CONFINED(NAME);
    return POSIXPLATFORM::REMOVE(NAME);
  }
  static void CONFINED(const std::string& NAME) {
    if (NAME.find('\0') == std::string::npos && !PLAINNAME(NAME))
      BROKEN("changed a file outside the scratch folder", NAME);
  }
  // The run gives its status back; only a lack of memory would end it here, which is a fault.
  [[noreturn]] void EXIT(int) override { BROKEN("ended the process", "unit.pas"); }
};

std::string SCRATCH;
int FOLDER = -1;
char ARG0[] = "kavrin2a";
char ARG1[] = "unit.pas";
char* ARGV[] = {ARG0, ARG1, nullptr};

void PUTFILE(const char* NAME, std::string_view BYTES) {
  const int FD = ::openat(FOLDER, NAME, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (FD < 0) BROKEN("cannot write the input", NAME);
  while (!BYTES.empty()) {
    const ssize_t N = ::write(FD, BYTES.data(), BYTES.size());
    if (N <= 0) BROKEN("cannot write the input", NAME);
    BYTES.remove_prefix(static_cast<std::size_t>(N));
  }
  ::close(FD);
}

// The names in the scratch folder.
std::vector<std::string> LISTFOLDER() {
  std::vector<std::string> NAMES;
  DIR* D = ::fdopendir(::dup(FOLDER));
  if (D == nullptr) BROKEN("cannot list", SCRATCH);
  ::rewinddir(D);
  while (const dirent* E = ::readdir(D)) {
    const std::string NAME = E->d_name;
    if (NAME != "." && NAME != "..") NAMES.push_back(NAME);
  }
  ::closedir(D);
  return NAMES;
}

// Whether a run may leave a file of this name: its two inputs and pages (".htm" alone is the
// page of an object without a name).
bool EXPECTEDFILE(const std::string& NAME) {
  if (NAME == "unit.pas" || NAME == "kavrin.ini") return true;
  return NAME.size() >= 4 && NAME.compare(NAME.size() - 4, 4, ".htm") == 0;
}

// Checks what the run left and empties the folder. A run that ended early (STATUS other than 0)
// leaves no page.
void SWEEP(int STATUS) {
  for (const std::string& NAME : LISTFOLDER()) {
    struct stat ST;
    if (::fstatat(FOLDER, NAME.c_str(), &ST, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(ST.st_mode))
      BROKEN("left something that is not a plain file", NAME);
    if (ISTEMPORARYNAME(NAME)) BROKEN("left a temporary file", NAME);
    if (!EXPECTEDFILE(NAME)) BROKEN("left a file it does not write", NAME);
    if (STATUS != 0 && NAME != "unit.pas" && NAME != "kavrin.ini")
      BROKEN("left a page after a run that ended early", NAME);
    if (::unlinkat(FOLDER, NAME.c_str(), 0) != 0) BROKEN("cannot remove", NAME);
  }
}

void REMOVESCRATCH() {
  if (FOLDER < 0) return;
  SWEEP(0);
  ::close(FOLDER);
  ::rmdir(SCRATCH.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* TMP = std::getenv("TMPDIR");
  std::string TEMPLATE =
      std::string(TMP != nullptr && *TMP != '\0' ? TMP : "/tmp") + "/kavrin2a-fuzz-XXXXXX";
  if (::mkdtemp(TEMPLATE.data()) == nullptr) BROKEN("cannot make a scratch folder", TEMPLATE);
  SCRATCH = TEMPLATE;
  FOLDER = ::open(SCRATCH.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FOLDER < 0) BROKEN("cannot open the scratch folder", SCRATCH);
  std::atexit(REMOVESCRATCH);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* DATA, std::size_t SIZE) {
  const std::string_view INPUT(reinterpret_cast<const char*>(DATA), SIZE);
  const std::size_t CUT = INPUT.rfind('\0');
  PUTFILE("unit.pas", INPUT.substr(0, CUT));
  if (CUT != std::string_view::npos) PUTFILE("kavrin.ini", INPUT.substr(CUT + 1));

  static SCRATCHPLATFORM P;
  P.ARGC = 2;
  P.ARGV = ARGV;
  P.FOLDER = FOLDER;
  // The length picks the console: terminal colours or none, UTF-8 banner or code page 437.
  P.TERMINAL = SIZE % 2 == 1;
  P.UTF8 = SIZE % 4 >= 2;
  // A run ends done (0), on a fatal diagnostic (1) or on a failed file operation (its error).
  const int STATUS = KAVRIN2A(P);
  if (STATUS < 0) BROKEN("the run gave back no exit status", "unit.pas");
  SWEEP(STATUS);
  return 0;
}
