// DOCUMENTATION: the document of one run with the steps that carry it from the settings and the
// source to the pages and the memory report.
#ifndef KAVRIN2A_DRIVER_DOCUMENTATION_H_
#define KAVRIN2A_DRIVER_DOCUMENTATION_H_

#include <cstdint>
#include <string>

#include "model/document.h"
#include "model/text.h"
#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/replace.h"

// How far a run got: each stage is reached when the one before it is done.
enum class RUNSTAGE : std::uint8_t {
  STARTED,       // nothing done yet
  SETTINGSREAD,  // the settings are read
  SOURCELOADED,  // the source's lines are loaded
  EXTRACTED,     // every extractor ran to its end; the memory lines are written
  PAGESSTAGED,   // every page is written, not yet in place
  PAGESINPLACE,  // every page is in place: the run is complete
};

// What a step of the run answers: the stage it reached, and what stopped it short, if anything
// (a failed file operation, or a fatal diagnostic of the source).
struct [[nodiscard]] RUNOUTCOME {
  RUNSTAGE REACHED = RUNSTAGE::STARTED;
  FAILURE WHY;

  explicit operator bool() const { return static_cast<bool>(WHY); }
};

// The document and its run. Between RUN and DONE a caller can read everything that was
// extracted.
struct DOCUMENTATION : DOCUMENT {
  // The machine of the run, given at USE or INIT: its files, its console and its process. Each
  // step hands it to what it calls.
  PLATFORM* MACHINE = nullptr;
  // The run's new files: its pages, and the settings file where a caller writes one for it.
  STAGER STAGE;
  // The run's console text: the memory lines, the diagnostics and the summary.
  CONSOLEOUT CON;
  // The string buffers of the run, which its memory figures count. A document that was never
  // given a machine (USE, INIT) takes them from whatever heap is installed (tests, one step at a
  // time).
  STRINGHEAP STRINGS;

  // Takes P as the run's machine: the stager's files and the console's streams are P's from now
  // on. INIT does it first; a caller that writes on the console or stages a file before INIT
  // does it itself.
  void USE(PLATFORM& P);
  // Takes P as the run's machine (USE), reads the settings from "kavrin.ini" (created empty when
  // missing) and loads FILENAME into FLINE, each line cut to 255 characters and normalised;
  // diagnostics go to the console unless a reporter was set. A file that cannot be opened or read
  // stops it short with the failed operation, which nothing has reported yet.
  RUNOUTCOME INIT(PLATFORM& P, const std::string& FILENAME);
  // Runs the extractors in their order, writes the two memory lines and the pages. A fatal
  // diagnostic (shown already) stops it before the memory lines, a failed file operation (not
  // reported yet) at the page it met; nothing is released on the way.
  RUNOUTCOME RUN();
  // Releases every string buffer of the document and writes the memory report.
  void DONE();
  // The end of a run stopped by a fatal diagnostic: DONE, then the fatal summary line; gives back
  // the exit status, 1.
  int FATALEND();
};

// kavrin2a's reporter: the diagnostic line on the console, prefix, text and line number in their
// colours.
void CONSOLEREPORT(DOCUMENT& D, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE);

#endif  // KAVRIN2A_DRIVER_DOCUMENTATION_H_
