// The temporary names of a stager's new files (TEMPORARYNAME of runtime/platform.h) and the mark
// that stands in the folder while any may exist. The mark is made before the first temporary name
// is taken and dropped only once every file is in place, so a later run finds what a killed one
// left by looking for the mark alone.
#ifndef KAVRIN2A_RUNTIME_TEMPORARIES_H_
#define KAVRIN2A_RUNTIME_TEMPORARIES_H_

#include <string>

#include "runtime/told.h"

struct PLATFORM;

// The mark's name, one for every process.
std::string TEMPORARYMARK();

// The numbers of one stager's temporary names, from 1 up, each taken once; a number whose name
// is found taken (by a killed run's leftovers) is passed over, up to 1000 in a row. Every number
// is told (TOLDNAMES::TELLNUMBER) before it is taken.
class TEMPORARIES {
 public:
  explicit TEMPORARIES(TOLDNAMES& T) : TOLD(T) {}
  // The number the next temporary name takes.
  unsigned NEXTNUMBER() const { return NEXTUP; }
  // Creates a new temporary file: its number and handle, or the error.
  int CREATETEMPORARY(PLATFORM& P, unsigned& N, int& H);
  // Gives the file without a name of handle H a temporary name: its number, or the error.
  int NAMETEMPORARY(PLATFORM& P, int H, unsigned& N);
  // Removes the mark, where this stager made it and the folder's processes do not share it.
  void DROPMARK(PLATFORM& P);

 private:
  template <typename FN>
  int TAKENEXT(PLATFORM& P, unsigned& N, FN&& TAKEN);
  int MAKEMARK(PLATFORM& P);

  TOLDNAMES& TOLD;
  unsigned NEXTUP = 1;
  bool MARKED = false;  // the mark stands, made by this stager
};

#endif  // KAVRIN2A_RUNTIME_TEMPORARIES_H_
