// Files replaced whole. Each new file is written whole, under a temporary name of its own or, for
// a name that is free, with no name at all where the system allows; only when all are written are
// they put in place, one after the other in the order they were written. So a file is never a mix
// of old and new bytes, nothing is ever written into an old file or through a link, and a run that
// fails before putting them in place leaves every file as it was.
#ifndef KAVRIN2A_RUNTIME_REPLACE_H_
#define KAVRIN2A_RUNTIME_REPLACE_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/told.h"  // FIRSTTOLD, for whoever tells the first names ahead

struct FILEPLATFORM;
struct PLATFORM;

// The new files of one owner (a run, or a site's own pages), from their check to their place. Its
// jobs have pieces of their own: what the names held (runtime/checked.h), the names told to the
// platform (runtime/told.h), the comparison with the old bytes (runtime/oldbytes.h), temporary
// names and the mark (runtime/temporaries.h), and putting in place (runtime/putinplace.h). A
// stager starts fresh: nothing staged, nothing told, and the system taken to allow everything
// until it shows otherwise. Every way out of the process throws away what any live stager has not
// put in place (DISCARDLIVESTAGERS), and so does a stager that is destroyed.
class STAGER {
 public:
  STAGER();
  explicit STAGER(PLATFORM& P) : STAGER() { USE(P); }
  ~STAGER();
  STAGER(const STAGER&) = delete;
  STAGER& operator=(const STAGER&) = delete;

  // Whether NAME can take a new file: 0, EISDIR when it names a directory, or the system's error
  // for a name it refuses. Nothing is created. What a name held when it was checked is kept until
  // everything staged is in place (or FORGETCHECKED), and a file staged for it is compared and
  // put in place by that: no other look at the name is needed.
  int CHECKNEWNAME(const std::string& NAME);
  void FORGETCHECKED();
  // Lists the folder once for the COMING names about to be checked: what a name holds is then
  // taken from the listing wherever it can tell, until FORGETCHECKED; the listing tells no size,
  // so an old file at a listed name is compared with its new one whatever its size. The names of
  // a folder that cannot be listed, or that holds many more names, are looked at one by one.
  void LISTFORCHECKS(std::size_t COMING);

  // Writes BYTES as the coming contents of NAME, as a new file. When the regular file at NAME
  // (looked at without following a link) already holds exactly BYTES, nothing is written and it
  // is left alone. A name that was not checked is looked at here, and that serves as its check. A
  // later file of the same name takes the place of an earlier one. Answers 0 or the error number,
  // with OPERATION "create" or "write"; a failed file is not kept. With ANEW the new file is
  // written and put in place even where the old one holds the same bytes (so that it takes the
  // old one's place, with the mode of a new file).
  int STAGEFILE(const std::string& NAME, std::string_view BYTES, std::string_view& OPERATION,
                bool ANEW = false);

  // The pieces of a file's bytes, each handed over in turn (BYTES stays valid only for the call).
  using PIECE = std::function<void(std::string_view BYTES)>;
  // Stages NAME as STAGEFILE does, for bytes that are made and handed over in pieces, so that
  // they are never held whole: WRITEPIECES is called once, with the PIECE that takes them in
  // order. The pieces are compared with the regular file at NAME as they come; the new file is
  // made at the first that differs, the bytes that agreed copied into it from the old file, so an
  // old file that holds exactly these bytes is left alone, as by STAGEFILE. After a failure the
  // later pieces are dropped. Answers as STAGEFILE.
  int STAGEPIECES(const std::string& NAME, const std::function<void(const PIECE&)>& WRITEPIECES,
                  std::string_view& OPERATION);

  // Puts every file staged so far in place, in the order staged, each replacing the file or link
  // of its name. The old file is exchanged with the new one in one step, so that the name always
  // holds one of them, and then removed; where the file system cannot exchange names, it is set
  // aside under a temporary name first. Answers 0, or the error number with FAILED naming the
  // file that could not be put in place; DISCARDSTAGED then gives an old file set aside its name
  // back.
  int PUTSTAGEDINPLACE(std::string& FAILED);

  // Before it creates the first of the names it is about to create in the folder, the stager
  // tells the platform (PLATFORM::CREATING) where the platform wants them: the names of the files
  // (every name checked so far and the one being staged), the temporary names it may give them,
  // and the mark. Each name is told once; should the stager need temporary names past those told
  // (when killed runs left files under them), it tells more first. TOLDBEFORE, right after the
  // start, takes what FIRSTTOLD(NAMES) answers as told already, by someone who knows what the
  // stager is about to do, so that it is not told again.
  void TOLDBEFORE(const std::vector<std::string>& NAMES);

  // Works on the files of P from now on; a stager is given its platform before its first file.
  void USE(PLATFORM& P);

  // Throws away the new files of everything staged and not yet in place; safe to repeat.
  void DISCARDSTAGED();

 private:
  struct STATE;
  std::unique_ptr<STATE> S;
  // The live stagers, for the way out of the process.
  STAGER* NEXTLIVE = nullptr;
  STAGER* PREVLIVE = nullptr;
  friend void DISCARDLIVESTAGERS();
};

// Throws away what every live stager has staged and not put in place; for the way out.
void DISCARDLIVESTAGERS();

// Removes the temporary files (plain files and links, never folders) that an interrupted run
// left in the folder of P, and only while the process holds the lock of its run's folder
// (FILEPLATFORM::FOLDERLOCKED): a run that could not lock it may share the folder with another
// that is still writing. Whatever cannot be listed or removed is left as it is.
void REMOVELEFTOVERS(FILEPLATFORM& P);

#endif  // KAVRIN2A_RUNTIME_REPLACE_H_
