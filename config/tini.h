// INIFILE: a reader of settings files made of "[section]" headers and "key=value" lines, answering
// by position. It writes nothing to the console.
#ifndef KAVRIN2A_CONFIG_TINI_H_
#define KAVRIN2A_CONFIG_TINI_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "model/text.h"
#include "runtime/failure.h"
#include "runtime/textfile.h"

class STAGER;  // runtime/replace.h

// A heap text of exactly its length plus the length byte; an empty text is a null pointer.
using PINITEXT = std::uint8_t*;

struct DEF_PARAMS;
using PDEF_PARAMS = DEF_PARAMS*;
struct DEF_PARAGRAPH;
using PDEF_PARAGRAPH = DEF_PARAGRAPH*;

// One key line of a section.
struct DEF_PARAMS {
  PINITEXT NAME;
  std::uint8_t TYP;  // reserved
  PINITEXT VALUE;
  PDEF_PARAMS NEXT;
};

// One section with its keys in file order.
struct DEF_PARAGRAPH {
  PINITEXT NAME;
  PDEF_PARAMS PARAMS;
  PDEF_PARAGRAPH NEXT;
};

// Where the last query ended: a section by position and node, and a key of that section. Queries
// walk on from here when they ask for the same or a later position, and from the head otherwise,
// so that asking in file order costs one step a query. A position of 0 holds nothing.
struct INICURSOR {
  std::uint8_t P;
  PDEF_PARAGRAPH SECTION;
  std::uint8_t N;  // within SECTION
  PDEF_PARAMS KEY;
  bool COUNTED;        // KEYSX holds the count of SECTION's keys
  std::uint8_t KEYSX;  // stopping at 255
};

// Positions are 1-based in file order; a position of 0 or past the last entry answers the empty
// string or 0. Counts stop at 255: entries past that are out of reach. The zero state is an empty
// reader; reading takes time and memory in proportion to the file.
struct INIFILE {
  PDEF_PARAGRAPH PARAGRAPH;
  PINITEXT FNAME;
  std::uint8_t PARAGRAPHX;   // how many sections PARAGRAPH holds, stopping at 255
  INICURSOR CURSOR;  // moved by the queries; nodes are only ever added at the ends

  // Reads FILENAME of the files of P whole into the lists; a missing file is created empty. A file
  // that cannot be opened, created or read is the failed operation given back, with the lists
  // released.
  FAILURE INIT(FILEPLATFORM& P, const std::string& FILENAME);
  // Reads the text of a settings file, BYTES, into the lists as INIT reads the file that holds
  // them, lines ended and cut alike; FNAME stays empty.
  void INITBYTES(std::string_view BYTES);
  // Releases every node and text and leaves the zero state.
  void DONE();
  // Rewrites the file from the lists, "[name]" and then "key=value" lines, as a file that STAGE
  // replaces whole, and releases everything; a file that cannot be written or put in place is the
  // failed operation given back.
  FAILURE SAVEDONE(STAGER& STAGE);

  std::uint8_t GETPARAGRAPHX() const;
  STRING GETPARAGRAPH(std::uint8_t N);
  std::uint8_t GETPARAMETERX(std::uint8_t P);
  STRING GETPARAMETER(std::uint8_t P, std::uint8_t N);
  STRING GETVALUE(std::uint8_t P, std::uint8_t N);

  // Replace the text of an existing entry, or append a new one when N lies behind the last.
  // SETPARAMETER and SETVALUE do nothing for a section that does not exist.
  void SETPARAGRAPH(std::uint8_t N, const STRING& TEXT);
  void SETPARAMETER(std::uint8_t P, std::uint8_t N, const STRING& TEXT);
  void SETVALUE(std::uint8_t P, std::uint8_t N, const STRING& TEXT);
};

#endif  // KAVRIN2A_CONFIG_TINI_H_
