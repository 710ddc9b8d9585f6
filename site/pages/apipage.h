// The API page of a unit, listing every declaration the site's reader found in it, and the
// source page of a file read, its whole text with every line addressable. Both are pure writers
// of the data given here; the site's run gathers that data and names the pages.
//
// Addresses given here are relative to the page written and not yet escaped. Those that lead to
// an entry or a line (APILINK::TARGET, SOURCENAME::TARGET, APIENTRY::SOURCE) are a path, maybe
// empty, a "#" and the anchor: the part after their last "#" is the anchor. The others
// (APIENTRY::TAGPAGE, APIUNITPAGE::SOURCEPAGE, APIUSE::TARGET) are paths alone. Every byte of
// the path and the anchor but letters, digits, "-", ".", "_", "~" and "/" is percent-encoded.
#ifndef KAVRIN2A_SITE_PAGES_APIPAGE_H_
#define KAVRIN2A_SITE_PAGES_APIPAGE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages/contrast.h"
#include "site/pages/pageout.h"

// A name inside an entry's TEXT that resolves to a declaration: bytes FROM..TO of TEXT, and the
// address of that declaration's entry relative to the API page.
struct APILINK {
  std::size_t FROM, TO;
  std::string TARGET;
};

// One declaration of the API page.
struct APIENTRY {
  std::string KIND;          // "constant" ... "property" (PASCALKINDNAME)
  std::string NAME;          // its own name
  std::string OWNER;         // "" or "TOuter.TInner"
  std::string VISIBILITY;    // "" for the unit's own declarations, else "private" ...
  std::string ANCHOR;        // letters, digits, ".", "-" and "_"
  std::string TEXT;          // its declaration text, UTF-8
  std::vector<APILINK> LINKS;  // within TEXT, ascending, not overlapping
  std::string COMMENT;       // its ordinary comment, plain text, "" for none
  std::string TAGDESCRIPTION;  // the description of the tag block that documents it, as the
                               // unit's pages show it (markup), else ""; shown in place of
                               // COMMENT when not empty
  std::string TAGPAGE;       // the framed tag page that documents it, or ""
  std::string SOURCE;        // its line in the source page, or ""
  std::string FILE;          // the include file it came from as shown, "" for the unit's own
  int LINE;                  // its line in that file
};

// A used unit: TARGET is its API page, or "" when the site holds none.
struct APIUSE {
  std::string NAME;
  std::string TARGET;
};

// Everything an API page shows.
struct APIUNITPAGE {
  std::string ROOT;          // the way up from the page to the site's folder ("", "../", ...)
  std::string UNITNAME;      // as written, or the unit's folder when it has no name
  std::string PATH;          // the source's path as the console shows it
  std::string SOURCEPAGE;    // its source page, or ""
  std::string COMMENT;       // the unit's own comment (plain text) or ""
  std::vector<APIUSE> USES;
  std::vector<std::string> NOTES;  // "include not found: NAME", "include not followed: NAME"
  std::string FATAL;         // "PATH:LINE: fatal: TEXT" where the unit's run ended on a fatal
                             // diagnostic, else ""
  std::vector<APIENTRY> ENTRIES;   // in source order, members right after their owner
};

// The bytes of the API page of U. Under the unit's name, its comment, source, used units and
// notes (and a notice where its run ended on a fatal diagnostic) come the sections that have
// entries, in this order: constants, types, variables, object types, records and interfaces,
// routines. A type is a record or interface when its text reads "= record", "= packed record",
// "= bitpacked record", "= interface", "= dispinterface" or "= ... helper" after its name, or
// when members follow it. A member (an entry with an OWNER) stands under the nearest entry
// before it of the unit's own that its owner's first name names, with its visibility; one
// without such an entry stands in a last section of its own. Comments are text, a paragraph
// for each run of lines between blank lines, with each address that begins "http://" or
// "https://" linked: it ends before a blank, a control character, "<", ">" or '"', and the
// punctuation ".", ",", ";", ":", "!", "?" and "'" at its end is left out of it, and so is a
// ")" at its end that closes no "(" of it. The page links the site's style sheet of the settings'
// colours C (CODESTYLE of site/pages/codepage.h) and holds no colour of its own.
void WRITEAPIPAGE(const APIUNITPAGE& U, const PAGECOLOURS& C, PAGEOUT& OUT);

// What places an entry on the API page, ahead of the entry itself: its KIND, NAME and OWNER as
// APIENTRY has them, and for a type whether its text reads as a record's or an interface's
// (RECORDTEXT).
struct APIHEAD {
  std::string_view KIND, NAME, OWNER;
  bool RECORD;
};
bool RECORDTEXT(std::string_view TEXT);

// WRITEAPIPAGE for a page whose entries are not held: U's ENTRIES are left out; of its N entries,
// HEADAT gives what places entry K (its views into what lasts while the page is written) and
// ENTRYAT makes the entry when it is written, so that neither the entries nor their heads are
// held at once.
void WRITEAPIPAGE(const APIUNITPAGE& U, std::size_t N,
                  const std::function<APIHEAD(std::size_t K)>& HEADAT,
                  const std::function<APIENTRY(std::size_t K)>& ENTRYAT, const PAGECOLOURS& C,
                  PAGEOUT& OUT);

// A declared name on a source line, linked to its API entry: bytes FROM..TO of the file's TEXT.
struct SOURCENAME {
  std::size_t FROM, TO;
  std::string TARGET;
};

// Everything a source page shows.
struct SOURCEPAGE {
  std::string ROOT;   // the way up from the page to the site's folder
  std::string PATH;   // the file's path as shown
  std::string TEXT;   // the whole file, UTF-8
  std::vector<SOURCENAME> NAMES;  // ascending, not overlapping
};

// The bytes of the source page of S: each line of its text (the last one only when it holds
// anything) after its anchor ("L12"), which the style numbers; when every name leads into one
// page below the site's folder, that page is the base of the page's links, so that a name links
// to "#ANCHOR" alone; comments in italics, directives and strings each in a class of its own
// ("d", "s"), reserved words in bold; each name of NAMES linked (a name that runs past TEXT or
// into one before it is left unlinked). A tab is kept, a "\r" that ends no line is shown as a
// blank, other control characters and bytes that are not UTF-8 as U+FFFD. An empty file is said
// to be one. Its colours, as an API page's, are those of the site's style sheet.
void WRITESOURCEPAGE(const SOURCEPAGE& S, const PAGECOLOURS& C, PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_PAGES_APIPAGE_H_
