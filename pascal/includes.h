// Include files: the directives that name them, the names to try for one, and the interface
// through which the reader is given their bytes.
#ifndef KAVRIN2A_PASCAL_INCLUDES_H_
#define KAVRIN2A_PASCAL_INCLUDES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a lookup of an include file gave: the file (its bytes and its path), no file of that
// name, or a file that is not to be read (outside the folders that may be read).
enum class INCLUDESTATUS : std::uint8_t { FOUND, NOTFOUND, NOTFOLLOWED };

struct INCLUDEFILE {
  INCLUDESTATUS STATUS;
  std::string BYTES;  // the file's own bytes, when FOUND
  std::string PATH;   // the path by which pages name it, when FOUND; two lookups of one file
                      // give the same path
};

// The reader's way to the files it includes. The reader itself calls no system: whoever reads
// a unit looks its include files up (in the including file's folder, in the include path, by
// the names INCLUDECANDIDATES gives) and hands over their bytes.
class PASCALINCLUDES {
 public:
  virtual ~PASCALINCLUDES() = default;
  // The include file NAME, as the directive writes it, of the file at FROM (the unit's path or
  // an include file's PATH).
  virtual INCLUDEFILE FIND(std::string_view NAME, std::string_view FROM) = 0;
};

// Whether DIRECTIVE, a directive with its delimiters ("{$I name}", "(*$INCLUDE name*)"), includes
// a file, and NAME then: "{$I name}" and "{$INCLUDE name}" in any letter case, the name quoted
// ('a b.inc', to the closing quote) or not (to the first blank). The switches "{$I+}" and
// "{$I-}", a macro "{$I %DATE%}" and a directive without a name include none.
bool INCLUDENAME(std::string_view DIRECTIVE, std::string& NAME);

// The names to try for include NAME, in order, none twice: NAME as written, then in small
// letters, and for a NAME without extension the two again with ".inc"; a "\" is taken as "/".
std::vector<std::string> INCLUDECANDIDATES(std::string_view NAME);

#endif  // KAVRIN2A_PASCAL_INCLUDES_H_
