// The machine that takes a stager's new file (runtime/replace.h) from its making to its name.
// A new file whose name was free when it was checked is made without a name where the system can,
// and kept open until it takes its name; any other is written under TEMPORARYNAME(N, false) and
// closed. While a named one is put in place the old file waits under a temporary name: the new
// file's own once the two are exchanged (SWAPPED), or TEMPORARYNAME(N, true) where they cannot be
// (OLDASIDE, then INPLACE). At every stage a discard leaves each name holding a whole file, the
// old one wherever it still can.
#ifndef KAVRIN2A_RUNTIME_PUTINPLACE_H_
#define KAVRIN2A_RUNTIME_PUTINPLACE_H_

#include <string>

#include "runtime/checked.h"
#include "runtime/temporaries.h"

struct PLATFORM;

enum STAGE { WRITTEN, OLDASIDE, INPLACE, SWAPPED, DONE };

// A new file on its way.
struct STAGED {
  std::string NAME;
  unsigned N;  // of its temporary names
  STAGE AT;
  int HANDLE;  // the open file that has no name yet, or -1
};

// Makes, places and discards new files, learning as it goes what the system cannot do: make files
// without a name and name them later (UNNAMED), and exchange two names in one step. Until the
// system shows otherwise it is taken to do both. What names held is taken from CHECKS, and
// temporary names from TEMPS.
class PLACER {
 public:
  PLACER(CHECKEDNAMES& C, TEMPORARIES& T) : CHECKS(C), TEMPS(T) {}
  // Makes the new file of F.NAME, which F is at WRITTEN: for a name that was free when checked,
  // one without a name where the system makes such files, else a temporary file. Its handle H,
  // or the error.
  int CREATESTAGED(PLATFORM& P, STAGED& F, int& H);
  // Puts F, whose file is whole, in place: 0, or the error with F at the stage it reached, for
  // UNDO. A name that holds a directory by now is not replaced (EISDIR). A name is never
  // replaced by renaming onto it: on some file systems that forces the new file's data out to
  // the disk at once, which costs more than the whole run.
  int PUTINPLACE(PLATFORM& P, STAGED& F);
  // Lets go of the new file of F, which is not in place: closed when it has no name, else removed.
  void THROWAWAY(PLATFORM& P, const STAGED& F);
  // Undoes what PUTINPLACE did not finish for F: an old file set aside gets its name back if it
  // can (else it stays aside); a new file not in place and an old one that only waits to be
  // removed are removed.
  void UNDO(PLATFORM& P, const STAGED& F);

 private:
  int NAMEUNNAMED(PLATFORM& P, STAGED& F, bool& PLACED);
  int COPYTOTEMPORARY(PLATFORM& P, STAGED& F);
  int EXCHANGEOLD(PLATFORM& P, STAGED& F, NAMEKIND KIND);
  int SETASIDE(PLATFORM& P, STAGED& F, bool OLDTHERE);

  CHECKEDNAMES& CHECKS;
  TEMPORARIES& TEMPS;
  bool UNNAMED = true;
  bool EXCHANGES = true;
};

#endif  // KAVRIN2A_RUNTIME_PUTINPLACE_H_
