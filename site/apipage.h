// The API page of a unit (every declaration its reading finds) and the source page of a file.
#ifndef KAVRIN2A_SITE_APIPAGE_H_
#define KAVRIN2A_SITE_APIPAGE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "site/contrast.h"
#include "site/pageout.h"

// A name inside an entry's TEXT that resolves to a declaration: bytes FROM..TO of TEXT, and the
// address of that declaration's entry relative to the API page.
struct APILINK {
  std::size_t FROM, TO;
  std::string TARGET;
};
struct APIENTRY {
  std::string KIND;        // "constant" ... "property" (PASCALKINDNAME)
  std::string NAME;        // its own name
  std::string OWNER;       // "" or "TOuter.TInner"
  std::string VISIBILITY;  // "" for the unit's own declarations, else "private" ...
  std::string ANCHOR;
  std::string TEXT;            // DECLARATIONTEXT, UTF-8
  std::vector<APILINK> LINKS;  // within TEXT, ascending, not overlapping
  std::string COMMENT;         // COMMENTTEXT, plain text, "" for none
  std::string TAGDESCRIPTION;  // the description of the tag block that documents it, as markup
  std::string TAGPAGE;         // address of the framed tag page relative to the API page, or ""
  std::string SOURCE;          // address of its line in the source page relative to the API page
  std::string FILE;            // the include file it came from as shown, "" for the unit's own
  int LINE;                    // its line in that file
};
struct APIUSE {
  std::string NAME;
  std::string TARGET;  // the used unit's API page relative to this page, or ""
};
struct APIUNITPAGE {
  std::string ROOT;        // the way up from the page to DIR
  std::string UNITNAME;    // as written, or the REL when the unit has no name
  std::string PATH;        // the source's path as the console shows it
  std::string SOURCEPAGE;  // address of its source page relative to the API page, or ""
  std::string COMMENT;     // the unit's own comment (plain text) or ""
  std::vector<APIUSE> USES;
  std::vector<std::string> NOTES;  // "include not found: NAME", "include not followed: NAME"
  std::string FATAL;               // "PATH:LINE: fatal: TEXT" for a unit whose run ended on one
  std::vector<APIENTRY> ENTRIES;   // in source order (members right after their owner)
};
// The API page's bytes.
void WRITEAPIPAGE(const APIUNITPAGE& U, const PAGECOLOURS& C, PAGEOUT& OUT);

// A declared name on a source line, linked to its API entry.
struct SOURCENAME {
  std::size_t FROM, TO;  // bytes of the file's TEXT
  std::string TARGET;
};
struct SOURCEPAGE {
  std::string ROOT;               // the way up from the page to DIR
  std::string PATH;               // the file's path as shown
  std::string TEXT;               // the whole file, UTF-8
  std::vector<SOURCENAME> NAMES;  // ascending, not overlapping
};
void WRITESOURCEPAGE(const SOURCEPAGE& S, const PAGECOLOURS& C, PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_APIPAGE_H_
