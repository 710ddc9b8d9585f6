// DOCUMENTATION: the document of one run with the steps that carry it from the settings and the
// source to the pages and the memory report.
#ifndef KAVRIN2A_DRIVER_DOCUMENTATION_H_
#define KAVRIN2A_DRIVER_DOCUMENTATION_H_

#include <cstdint>
#include <string>

#include "model/document.h"
#include "model/text.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/process.h"
#include "runtime/replace.h"

// The document and its run. Between RUN and DONE a caller can read everything that was
// extracted.
struct DOCUMENTATION : DOCUMENT {
  // The machine of the run, given at INIT: its files and its console. Each step works on it.
  PLATFORM* MACHINE = nullptr;
  // The run's new files: its pages, and the settings file where a caller writes one for it.
  STAGER STAGE;
  // The run's console text: the memory lines, the diagnostics and the summary.
  CONSOLEOUT CON;
  // The string buffers of the run, which its memory figures count. A document that was never
  // given a machine at INIT takes them from whatever heap is installed (tests, one step at a time).
  STRINGHEAP STRINGS;

  // Takes P as the run's machine, reads the settings from "kavrin.ini" (created empty when
  // missing) and loads FILENAME into FLINE, each line cut to 255 characters and normalised;
  // diagnostics go to the console unless a reporter was set. A file that cannot be opened or read
  // ends the run with the failed operation on standard error.
  bool INIT(PLATFORM& P, const std::string& FILENAME);
  // Runs the extractors in their order, writes the two memory lines and the pages.
  void RUN();
  // Releases every string buffer of the document and writes the memory report.
  void DONE();
};

// kavrin2a's reporter: the diagnostic line on the console, prefix, text and line number in their
// colours; after a fatal one the document is released with its memory report, the fatal summary
// follows and the run ends with status 1.
void CONSOLEREPORT(DOCUMENT& D, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE);

#endif  // KAVRIN2A_DRIVER_DOCUMENTATION_H_
