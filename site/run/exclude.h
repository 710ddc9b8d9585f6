// The patterns of "--exclude": which files and folders below a path of the command line the
// search leaves out.
#ifndef KAVRIN2A_SITE_RUN_EXCLUDE_H_
#define KAVRIN2A_SITE_RUN_EXCLUDE_H_

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

// A pattern read once, matched against many paths. Its parts stand between its slashes; in a
// part, "*" stands for any run of bytes, "?" for any one byte, "[...]" for one byte of a set
// ("[a-z_]", "[!0-9]" or "[^0-9]" for one not in it, a "]" first in the set for itself), and "\"
// for the byte after it; every other byte for itself, letter case counting. A part "**" stands
// for any number of parts, none included. A pattern that ends in "/" matches folders only.
struct PATHPATTERN {
  // One byte of a part, or a run of them (STAR).
  struct TOKEN {
    bool STAR = false;
    std::bitset<256> BYTES;  // the bytes it takes, when it is no STAR
  };
  struct PART {
    bool ANYPARTS = false;  // "**": any number of parts
    std::vector<TOKEN> TOKENS;
  };
  std::vector<PART> PARTS;
  bool FOLDERSONLY = false;
};

// Reads TEXT as a pattern into P. Answers what is wrong with it, empty when nothing: a "[" without
// its "]", a range that runs backwards ("[z-a]"), a "\" with nothing after it, or a part that is
// empty, "." or ".." (the paths it is matched against have none: "/src", "./src", "a//b").
std::string READPATTERN(std::string_view TEXT, PATHPATTERN& P);

// Whether REL, the path of a file or (FOLDER) a folder relative to a path of the command line, its
// parts separated by single slashes, matches P as a whole. The time it takes grows with the
// product of the lengths of P and REL at most, whatever P holds.
bool MATCHES(const PATHPATTERN& P, std::string_view REL, bool FOLDER);

// Whether REL matches one of PATTERNS.
bool EXCLUDED(const std::vector<PATHPATTERN>& PATTERNS, std::string_view REL, bool FOLDER);

#endif  // KAVRIN2A_SITE_RUN_EXCLUDE_H_
