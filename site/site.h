// What the site knows of its units: where each was found, where its pages go, and what a run on
// it gave back.
#ifndef KAVRIN2A_SITE_SITE_H_
#define KAVRIN2A_SITE_SITE_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/declarations.h"

// The exit status of a site that cannot go on: a failure of its own steps, a shortage of
// descriptors, processes or memory, a worker lost.
inline constexpr int SITEFAILED = 3;

// The name of the site's list of the files it wrote, in the site's folder.
inline constexpr std::string_view MANIFESTNAME = ".kavrin2a-site";
// The name of the site's records of its last run, in the site's folder (site/run/records.h).
// and the results of its units' own reading, which its records vouch for.
inline constexpr std::string_view RECORDSNAME = ".kavrin2a-records";
inline constexpr std::string_view RESULTSNAME = ".kavrin2a-results";

// The files of the site's own in its folder: the shell, the project pages, the index for
// programs, the search's code and data, the script of every page of the site's own, the shell's
// address, and the style sheets of the API and source pages and of the project pages. The
// framesets that show a documented page inside its unit's frames stand in the folder
// FRAMESFOLDER, which mirrors the unit folders; its name begins with one of RESERVEDPREFIXES.
inline constexpr const char* PROJECTPAGENAMES[] = {
    "index.htm",        "units.htm",         "names.htm",         "hierarchy.htm",
    "coverage.htm",     "index.json",        "kavrin2a-search.js", "kavrin2a-data.js",
    "kavrin2a-page.js", "kavrin2a-shell.js", "kavrin2a-code.css", "kavrin2a-pages.css"};
inline constexpr std::string_view FRAMESFOLDER = "kavrin2a-frames";

// The beginnings of the names at the top of the site's folder that the site keeps for files and
// folders of its own, those of later runs and versions included: no unit's folder may take one,
// in any letter case.
inline constexpr std::string_view RESERVEDPREFIXES[] = {"kavrin2a-"};

// A unit source as found from the command line (PATH), and the folder of its pages relative to
// the site's folder (REL): its path below the folder argument it was found under, or the file
// argument's own path, without extension and without empty, "." and ".." parts.
// A unit refused before it is read (REFUSED, the failure it is shown with) gets no folder and no
// run.
struct UNIT {
  std::string PATH;
  std::string REL;
  std::string REFUSED;
};

// How a unit's run ended: pages written, stopped by a fatal diagnostic, or failed (a file
// operation or memory).
enum class OUTCOME : std::uint8_t { COMPLETED, FATAL, FAILED };

// A diagnostic of a unit: ERRHINT, ERRWARNING or ERRFATAL, its text and its 1-based line.
struct DIAGNOSTIC {
  std::uint8_t KIND;
  std::uint16_t LINE;
  std::string TEXT;
};

// The kinds of declarations as the scanner tells them, in the order in which names of the same
// spelling are listed.
enum DECLKIND : std::uint8_t {
  KINDCONSTANT = static_cast<std::uint8_t>(DECLARATIONKIND::CONSTANT),
  KINDTYPE = static_cast<std::uint8_t>(DECLARATIONKIND::TYPE),
  KINDVARIABLE = static_cast<std::uint8_t>(DECLARATIONKIND::VARIABLE),
  KINDOBJECT = static_cast<std::uint8_t>(DECLARATIONKIND::OBJECTTYPE),
  KINDFIELD = static_cast<std::uint8_t>(DECLARATIONKIND::FIELD),
  KINDCONSTRUCTOR = static_cast<std::uint8_t>(DECLARATIONKIND::CONSTRUCTOR),
  KINDDESTRUCTOR = static_cast<std::uint8_t>(DECLARATIONKIND::DESTRUCTOR),
  KINDMETHOD = static_cast<std::uint8_t>(DECLARATIONKIND::METHOD)
};

// The name of the kind KIND (a DECLKIND): "constant" ... "method".
inline std::string KINDNAMEOF(std::uint8_t KIND) {
  return std::string(KINDNAME(static_cast<DECLARATIONKIND>(KIND)));
}

// A declaration of a unit's interface, kept small, for a project holds hundreds of thousands:
// the 1-based line that holds its name, its kind (DECLKIND) and whether a tag block documents it.
// Its texts stand in the UNITRESULT it belongs to, which hands them out (NAMEOF, OWNEROF,
// PAGEOF): its own name and the object type it is a member of (none: empty) as places in the
// result's TEXTS, and the page of the unit's folder that documents it as a place from 1 in the
// result's PAGES (0 when none is written).
struct SITEDECLARATION {
  std::uint32_t LINE;
  std::uint32_t NAMEAT, OWNERAT;
  std::uint16_t NAMELENGTH, OWNERLENGTH;
  std::uint16_t PAGE;
  std::uint8_t KIND;
  bool DOCUMENTED;
};
static_assert(sizeof(SITEDECLARATION) == 20);

// A documented object type: its declared name, its ancestor (the first name in its parentheses,
// empty for none) and its page.
struct OBJECTTYPE {
  std::string NAME;
  std::string ANCESTOR;
  std::string PAGE;
};

// A tag block that documents no declaration: the kind its tag documents (DECLKIND) and the line
// of its tag.
struct STRAYTAG {
  std::uint8_t KIND;
  std::uint32_t LINE;
};

// A text of a result's APITEXTS: its place and length.
struct TEXTPLACE {
  std::uint32_t AT = 0, LENGTH = 0;
};

// A declaration as the site's own reading of a unit finds it (everything its API page lists),
// kept small as SITEDECLARATION is, for a project holds over a million: its texts in the result's
// APITEXTS, its own name, owner ("TOuter.TInner", empty for none) and the first line of its
// comment (at most 120 bytes), as places there (NAME, OWNER and COMMENT give them, SETNAME,
// SETOWNER and SETCOMMENT keep them; a name or owner is kept up to 65,535 bytes, a comment's line
// up to 255); the number of its anchor on the API page (REPEAT: 0 for the anchor that its name and
// owner make, N for that anchor with "-N" after it: APIANCHOR of site/pages/apirun.h); its kind (a
// PASCALKIND), the file that holds it (a place in READFILES) and the 1-based line there, whether
// coverage counts it (COUNTED: it is one of the scanner's DECLARATIONS) and then whether a tag
// block documents it on the page PAGE (a place from 1 in PAGES, 0 when none).
struct APIDECLARATION {
  std::uint32_t NAMEAT = 0, OWNERAT = 0, COMMENTAT = 0;
  std::uint32_t REPEAT = 0;
  std::uint32_t LINE = 0;
  std::uint16_t NAMELENGTH = 0, OWNERLENGTH = 0;
  std::uint16_t FILE = 0;
  std::uint16_t PAGE = 0;
  std::uint8_t COMMENTLENGTH = 0;
  std::uint8_t KIND = 0;
  bool COUNTED = false, DOCUMENTED = false;

  TEXTPLACE NAME() const { return {NAMEAT, NAMELENGTH}; }
  TEXTPLACE OWNER() const { return {OWNERAT, OWNERLENGTH}; }
  TEXTPLACE COMMENT() const { return {COMMENTAT, COMMENTLENGTH}; }
  void SETNAME(TEXTPLACE P) {
    NAMEAT = P.AT;
    NAMELENGTH = static_cast<std::uint16_t>(std::min<std::uint32_t>(P.LENGTH, 0xFFFF));
  }
  void SETOWNER(TEXTPLACE P) {
    OWNERAT = P.AT;
    OWNERLENGTH = static_cast<std::uint16_t>(std::min<std::uint32_t>(P.LENGTH, 0xFFFF));
  }
  void SETCOMMENT(TEXTPLACE P) {
    COMMENTAT = P.AT;
    COMMENTLENGTH = static_cast<std::uint8_t>(std::min<std::uint32_t>(P.LENGTH, 0xFF));
  }
};
static_assert(sizeof(APIDECLARATION) == 32);

// What the run on one unit gave back.
struct UNITRESULT {
  OUTCOME AT = OUTCOME::FAILED;
  std::string UNITNAME;
  std::uint32_t CONSTS = 0, TYPES = 0, VARS = 0, OBJECTS = 0, HINTS = 0, WARNINGS = 0;
  std::vector<DIAGNOSTIC> DIAGNOSTICS;  // in the order shown; a fatal one is last
  std::string FAILURE;          // for a failed run: "cannot OPERATION "NAME": REASON" or the like
  std::int32_t ERR = 0;         // and the error number it failed with, 0 when it has none
  std::vector<OBJECTTYPE> OBJECTTYPES;  // the documented ones, in line order
  std::vector<std::string> FILES;  // the files of the run in the unit's folder
  std::vector<SITEDECLARATION> DECLARATIONS;  // in line order
  std::string TEXTS;                          // the names and owners of the declarations
  std::vector<std::string> PAGES;             // the pages that document them, each once: a few
  std::vector<STRAYTAG> STRAYTAGS;            // in the order of the core's extractors

  // What the site's own reading of the unit's bytes found, whatever the core's run gave (READ:
  // whether they could be read): its name as its "unit" line writes it, its used units, the
  // files read (the unit's own first, then its include files) with the name of each one's source
  // page (SOURCEPAGEOF), its notes ("include not found: NAME") and how many of them say an
  // include was not found, and its declarations in the order the reader gives them.
  bool READ = false;
  std::string APINAME;
  std::vector<std::string> USES;
  std::vector<std::string> READFILES;
  std::vector<std::string> SOURCENAMES;
  std::vector<std::string> NOTES;
  std::uint32_t NOTFOUND = 0;
  std::vector<APIDECLARATION> API;
  std::string APITEXTS;
  // The description of the tag block that documents a declaration of API (markup, as the unit's
  // pages show it), for the few that have one: the declaration's place in API, ascending.
  struct APITAG {
    std::uint32_t DECLARATION;
    TEXTPLACE TEXT;
  };
  std::vector<APITAG> APITAGS;
  // What the run read and looked for, as the site's records keep it (site/run/records.h).
  std::string INPUTS;

  // Adds a declaration after the others: its kind, own name, owner (empty for none), line,
  // whether it is documented, and its page (empty for none). A text longer than a declaration's
  // place for its length (65,535 bytes) is kept up to that length; no line of a unit holds one.
  void ADDDECLARATION(std::uint8_t KIND, std::string_view NAME, std::string_view OWNER,
                      std::uint32_t LINE, bool DOCUMENTED, std::string_view PAGE);
  // The texts of a declaration D of this result.
  std::string_view NAMEOF(const SITEDECLARATION& D) const {
    return std::string_view(TEXTS).substr(D.NAMEAT, D.NAMELENGTH);
  }
  std::string_view OWNEROF(const SITEDECLARATION& D) const {
    return std::string_view(TEXTS).substr(D.OWNERAT, D.OWNERLENGTH);
  }
  std::string_view PAGEOF(const SITEDECLARATION& D) const {
    return D.PAGE == 0 ? std::string_view() : std::string_view(PAGES[D.PAGE - 1u]);
  }
  // Keeps TEXT in APITEXTS (the place of the last one kept when it is the same text), and the
  // text at a place of it.
  TEXTPLACE KEEPAPITEXT(std::string_view TEXT);
  std::string_view APITEXT(TEXTPLACE P) const {
    return std::string_view(APITEXTS).substr(P.AT, P.LENGTH);
  }
  // The description of the tag block of API[K], empty for none.
  std::string_view APITAGOF(std::size_t K) const;
  // The page of D, empty when none.
  std::string_view PAGEOF(const APIDECLARATION& D) const {
    return D.PAGE == 0 ? std::string_view() : std::string_view(PAGES[D.PAGE - 1u]);
  }
};

// A result as bytes for the pipe between a worker and the site, and back. DECODE answers false
// for bytes that are no whole result.
std::string ENCODE(const UNITRESULT& R);
bool DECODE(std::string_view BYTES, UNITRESULT& R);

// Names as bytes for the pipe between a worker and the site, and back. DECODENAMES answers false
// for bytes that are no whole list of names.
std::string ENCODENAMES(const std::vector<std::string>& NAMES);
bool DECODENAMES(std::string_view BYTES, std::vector<std::string>& NAMES);

#endif  // KAVRIN2A_SITE_SITE_H_
