// New files put in place by exchange, by name or by rename, and undone at any stage.

#include "runtime/putinplace.h"

#include <cerrno>
#include <string_view>

#include "runtime/platform.h"

int PLACER::CREATESTAGED(PLATFORM& P, STAGED& F, int& H) {
  const CHECKED* WAS = CHECKS.KNOWNAS(F.NAME);
  if (WAS != nullptr && WAS->KIND == NAMEKIND::NONE && UNNAMED) {
    if (P.CREATEUNNAMED(H) == 0) {
      F.HANDLE = H;
      return 0;
    }
    UNNAMED = false;
  }
  return TEMPS.CREATETEMPORARY(P, F.N, H);
}

int PLACER::PUTINPLACE(PLATFORM& P, STAGED& F) {
  NAMEKIND KIND;
  long long SIZE = 0;
  if (F.HANDLE >= 0) {
    bool PLACED = false;
    if (int ERR = NAMEUNNAMED(P, F, PLACED)) return ERR;
    if (PLACED) return 0;
    if (int ERR = P.EXAMINE(F.NAME, KIND, SIZE)) return ERR;
  } else if (const CHECKED* WAS = CHECKS.KNOWNAS(F.NAME)) {
    KIND = WAS->KIND;
  } else if (int ERR = P.EXAMINE(F.NAME, KIND, SIZE)) {
    return ERR;
  }
  if (KIND == NAMEKIND::DIRECTORY) return EISDIR;
  return EXCHANGEOLD(P, F, KIND);
}

void PLACER::THROWAWAY(PLATFORM& P, const STAGED& F) {
  if (F.HANDLE >= 0)
    P.CLOSE(F.HANDLE);
  else
    P.REMOVE(TEMPORARYNAME(F.N, false));
}

void PLACER::UNDO(PLATFORM& P, const STAGED& F) {
  switch (F.AT) {
    case OLDASIDE:
      P.RENAME(TEMPORARYNAME(F.N, true), F.NAME);
      [[fallthrough]];
    case WRITTEN:
      THROWAWAY(P, F);
      break;
    case INPLACE:  // the new file has the name; the old one only waits to be removed
      P.REMOVE(TEMPORARYNAME(F.N, true));
      break;
    case SWAPPED:  // likewise, under the new file's temporary name
      P.REMOVE(TEMPORARYNAME(F.N, false));
      break;
    case DONE:
      break;
  }
}

// Gives the file without a name of F its name: PLACED once it has it. Where the name was taken
// since it was checked, the new file takes a temporary name and replaces what took it, as any
// other; where no file without a name can be named, its bytes go to a temporary file.
int PLACER::NAMEUNNAMED(PLATFORM& P, STAGED& F, bool& PLACED) {
  int ERR = P.NAMEFILE(F.HANDLE, F.NAME);
  if (ERR == 0) {
    P.CLOSE(F.HANDLE);  // the file is whole and has its name: nothing is left to fail
    F.HANDLE = -1;
    F.AT = DONE;
    PLACED = true;
    return 0;
  }
  if (ERR == EEXIST) {
    if ((ERR = TEMPS.NAMETEMPORARY(P, F.HANDLE, F.N)) != 0) return ERR;
    P.CLOSE(F.HANDLE);
    F.HANDLE = -1;
    return 0;
  }
  if (ERR != ENOENT && ERR != EPERM) return ERR;
  UNNAMED = false;  // no file without a name can be named here
  return COPYTOTEMPORARY(P, F);
}

// For a system that makes files without a name but cannot name them: the bytes of F's file are
// read back into a new temporary file, which F then stands for.
int PLACER::COPYTOTEMPORARY(PLATFORM& P, STAGED& F) {
  unsigned N = 0;
  int H = -1;
  if (int ERR = TEMPS.CREATETEMPORARY(P, N, H)) return ERR;
  char BUF[16384];
  int ERR = 0;
  for (long long AT = 0;;) {
    int GOT = 0;
    if ((ERR = P.READAT(F.HANDLE, AT, BUF, sizeof BUF, GOT)) != 0 || GOT == 0) break;
    if ((ERR = P.WRITE(H, std::string_view(BUF, static_cast<std::size_t>(GOT)))) != 0) break;
    AT += GOT;
  }
  const int CLOSEERR = P.CLOSE(H);
  P.CLOSE(F.HANDLE);
  F.HANDLE = -1;
  F.N = N;  // the temporary file goes when F is thrown away
  return ERR != 0 ? ERR : CLOSEERR;
}

// Puts the temporary file of F in place of what its name holds (KIND): an old file is exchanged
// with it, so that the name is never free, and then removed.
int PLACER::EXCHANGEOLD(PLATFORM& P, STAGED& F, NAMEKIND KIND) {
  if (KIND != NAMEKIND::NONE && EXCHANGES) {
    const std::string NEW = TEMPORARYNAME(F.N, false);
    const int ERR = P.EXCHANGE(NEW, F.NAME);
    if (ERR == 0) {
      F.AT = SWAPPED;
      if (int GONE = P.REMOVE(NEW)) return GONE;
      F.AT = DONE;
      return 0;
    }
    if (ERR == EINVAL || ERR == ENOSYS || ERR == EOPNOTSUPP)
      EXCHANGES = false;  // the old file is set aside below
    else if (ERR == ENOENT)
      KIND = NAMEKIND::NONE;  // gone by now: the name is free
    else
      return ERR;
  }
  return SETASIDE(P, F, KIND != NAMEKIND::NONE);
}

// Where names cannot be exchanged, the old file (where OLDTHERE) is set aside first, the new one
// renamed to the name, and the old one removed. One that is gone by now leaves the name free.
int PLACER::SETASIDE(PLATFORM& P, STAGED& F, bool OLDTHERE) {
  const std::string OLD = TEMPORARYNAME(F.N, true);
  bool ASIDE = false;
  if (OLDTHERE) {
    const int ERR = P.RENAME(F.NAME, OLD);
    if (ERR != 0 && ERR != ENOENT) return ERR;
    ASIDE = ERR == 0;
    if (ASIDE) F.AT = OLDASIDE;
  }
  // The old file gets its name back on discard.
  if (int ERR = P.RENAME(TEMPORARYNAME(F.N, false), F.NAME)) return ERR;
  F.AT = INPLACE;
  if (ASIDE)
    if (int ERR = P.REMOVE(OLD)) return ERR;
  F.AT = DONE;
  return 0;
}
