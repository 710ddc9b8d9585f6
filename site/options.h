// The command line of kavrin2a-site.
#ifndef KAVRIN2A_SITE_OPTIONS_H_
#define KAVRIN2A_SITE_OPTIONS_H_

#include <string>
#include <vector>

struct OPTIONS {
  bool HELP = false;     // "--help": the usage text only
  bool VERSION = false;  // "--version": the version line only
  std::string DIR = "docs";
  int JOBS = 0;        // 0: one worker for each core of the machine
  std::string INI;     // empty: "kavrin.ini" when there is one
  bool QUIET = false;  // no progress line
  std::vector<std::string> PATHS;
};

// The usage text that "--help" writes.
extern const char* const USAGE;

// Reads [-o DIR] [-j N] [--ini FILE] [-q] PATH... (or "--help", "--version" alone) from the
// process's command line; a value may also follow "-o" and "-j" in the same argument, and "--"
// ends the options. Answers an empty text, or what is wrong with the command line.
std::string READOPTIONS(OPTIONS& O);

#endif  // KAVRIN2A_SITE_OPTIONS_H_
