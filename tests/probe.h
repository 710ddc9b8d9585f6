// In-process access to a document's extractors for tests: lines go straight into FLINE, the
// console goes to a fake platform, and what stopped an operation is ended as the run ends it.
#ifndef KAVRIN2A_TESTS_PROBE_H_
#define KAVRIN2A_TESTS_PROBE_H_

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "driver/documentation.h"
#include "extract/block.h"
#include "extract/extract.h"
#include "runtime/heap.h"
#include "tests/fakeplatform.h"

// What an operation of the probe answered, kept whole for CALL; an extractor's answer reads as
// whether it found anything.
template <typename RESULT>
struct ANSWER {
  RESULT R;
  operator bool() const { return R.FOUND; }  // NOLINT: read as the extractor's result
};

struct DOCUMENTATIONPROBE {
  FAKEPLATFORM PLATFORM;
  std::unique_ptr<DOCUMENTATION> DOCUMENT = std::make_unique<DOCUMENTATION>();  // zeroed
  DOCUMENTATION& D = *DOCUMENT;

  // Hints on, so that they can be seen in OUT. The free figure is taken now, as a run takes it
  // before its extractors, so the memory report of DONE counts what was stored since.
  explicit DOCUMENTATIONPROBE(bool HINTS = true) {
    INSTALLPLATFORM(PLATFORM);
    // The console and the stager on the fake, and no machine: the steps take whatever heap is
    // installed.
    D.CON.USE(PLATFORM);
    D.STAGE.USE(PLATFORM);
    INSTALLCONSOLE(&D.CON);
    D.HINTS = HINTS;
    D.REPORT = CONSOLEREPORT;
    D.L = MEMAVAIL();
  }
  ~DOCUMENTATIONPROBE() {
    D.RELEASESTRINGS();
    if (&THECONSOLE() == &D.CON) INSTALLCONSOLE(nullptr);
  }

  // Loads LINES as the source, each normalised as on loading.
  void LOAD(std::initializer_list<std::string> LINES) { LOAD(std::vector<std::string>(LINES)); }
  void LOAD(const std::vector<std::string>& LINES) {
    D.FLINES = 0;
    D.FLINE.CLEAR();
    for (const std::string& S : LINES) {
      STRING LINE = STR(S);
      DELETEZEROS(LINE);
      D.FLINE.ADD(LINE);
      ++D.FLINES;
    }
  }

  // Runs one private operation and ends what stopped it as the run does: a fatal diagnostic with
  // the document released and the fatal summary, a failed file operation with its line on
  // standard error. Gives back the exit status of that end, or -1 when nothing stopped it.
  template <typename FN>
  int CALL(FN&& F) {
    return ENDOF(F(D));
  }
  int ENDOF(const FATALITY& F) { return F ? D.FATALEND() : -1; }
  int ENDOF(const EXTRACTION& E) { return ENDOF(E.FATAL); }
  template <typename RESULT>
  int ENDOF(const ANSWER<RESULT>& A) { return ENDOF(A.R); }
  int ENDOF(const FAILURE& F) {
    if (F.FATAL) return D.FATALEND();
    return F ? REPORTFAILURE(F) : -1;
  }

  static ANSWER<EXTRACTION> GETUNITNAME(DOCUMENTATION& X) { return {::GETUNITNAME(X)}; }
  static ANSWER<EXTRACTION> GETUSESUNITS(DOCUMENTATION& X) { return {::GETUSESUNITS(X)}; }
  static ANSWER<EXTRACTION> GETUNITHISTORY(DOCUMENTATION& X) { return {::GETUNITHISTORY(X)}; }
  static ANSWER<EXTRACTION> GETGLOBALCONSTS(DOCUMENTATION& X) { return {::GETGLOBALCONSTS(X)}; }
  static ANSWER<EXTRACTION> GETTYPES(DOCUMENTATION& X) { return {::GETTYPES(X)}; }
  static ANSWER<EXTRACTION> GETGLOBALVARS(DOCUMENTATION& X) { return {::GETGLOBALVARS(X)}; }
  static ANSWER<EXTRACTION> GETOBJECTS(DOCUMENTATION& X) { return {::GETOBJECTS(X)}; }
  static bool ENDOFINTERFACE(const STRING& S) { return ::ENDOFINTERFACE(S); }
  // The line reached; 0 after a fatal diagnostic.
  static int READBLOCK(DOCUMENTATION& X, int J, const BLOCKKIND& K, DESC& TARGET) {
    return BLOCKREADER(X).READBLOCK(J, K, TARGET.LINES, TARGET.LINE).LINE;
  }
  static int TAKEEXPRESSION(DOCUMENTATION& X, int I, STOREDSTRING& E) {
    return BLOCKREADER(X).TAKEEXPRESSION(I, E).LINE;
  }
  static void SETTEXT(DOCUMENTATION& X, STOREDSTRING& FIELD, const STRING& S) { X.SETTEXT(FIELD, S); }
  // Whether the diagnostic was fatal.
  static bool ERROROUT(DOCUMENTATION& X, int KIND, const std::string& TEXT, int LINE) {
    return static_cast<bool>(
        X.ERROROUT(static_cast<std::uint8_t>(KIND), STR(TEXT), static_cast<std::uint16_t>(LINE)));
  }
};

// The stored description lines of a table, for comparing with a list.
template <typename T>
std::vector<std::string> LINESOF(const T& LINE, int COUNT) {
  std::vector<std::string> R;
  for (int I = 1; I <= COUNT; ++I) R.emplace_back(TEXTOF(LINE[I]));
  return R;
}

// The console line of the layout hint of TAG ("{" and the tag letter) at line LINE.
inline std::string HINTOUT(const std::string& TAG, int LINE) {
  return "hint: \"" + TAG + "\",comment and \"}\" should be on seperated lines at line :" +
         std::to_string(LINE) + "\n";
}

#endif  // KAVRIN2A_TESTS_PROBE_H_
