// The site's own reading of every unit: in the worker, what the names, search and coverage need
// of it; after the workers, the data of each unit's API page, of its source pages and of its file
// of the index for programs.
#ifndef KAVRIN2A_SITE_PAGES_APIRUN_H_
#define KAVRIN2A_SITE_PAGES_APIRUN_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pascal/reader.h"
#include "runtime/failure.h"
#include "runtime/sitesystem.h"
#include "site/pages/apipage.h"
#include "site/includes.h"
#include "site/pages/pageout.h"
#include "site/site.h"

// How the units are read: where their include files may be found and read, the folders of
// "--unit-path", and whether source pages are left out ("--no-source").
struct READING {
  INCLUDEROOTS ROOTS;
  std::vector<std::string> UNITPATH;
  bool NOSOURCE = false;
};

// The numbers of the anchors of the declarations of P on its API page, in the order of P's
// declarations: 0 for the anchor that a declaration's name and owner make, N for that anchor
// with "-N" after it (APIDECLARATION::REPEAT).
std::vector<std::uint32_t> ANCHORNUMBERS(const PASCALUNIT& P);

// The anchor of the declaration D of R on its unit's API page, as ANCHORNUMBERS numbers it.
std::string APIANCHOR(const UNITRESULT& R, const APIDECLARATION& D);

// The first line of TEXT, at most MOST bytes of it, cut where no UTF-8 character is cut.
std::string FIRSTLINE(std::string_view TEXT, std::size_t MOST = 120);

// Reads the unit U's own bytes through SYS (its path from the current folder) with its include
// files as SITEINCLUDES looks them up under ROOTS, and keeps what it found in R's fields of the
// site's reading: 0, or the error number that kept the bytes from being read (READ stays false). A
// declaration that coverage counts is one of R's DECLARATIONS (the scanner's, which must be in R
// already): of the same kind among the first eight, in the unit's own file on the scanner's line,
// with the same owner and name in any letter case; each of those is counted once, by the first
// such declaration; it is documented, and on which page, as the scanner's is, and TAGS gives the
// description of its tag block (one for each of R's DECLARATIONS, or none at all).
int READAPI(SITESYSTEM& SYS, const UNIT& U, const INCLUDEROOTS& ROOTS, UNITRESULT& R,
            const std::vector<std::string>& TAGS = {});

// One unit's share of the site's own pages: its API page, its source pages (by their paths below
// the site's folder; an include file that an earlier unit read has none here) and what its file
// of the index for programs holds beside the page's entries.
struct UNITAPI {
  std::string PAGEPATH;  // the API page's path below the site's folder
  std::string JSONPATH;  // the index file's
  APIUNITPAGE PAGE;
  std::vector<std::pair<std::string, SOURCEPAGE>> SOURCES;
  // For each entry of PAGE: the page of the unit's folder that documents it (a place from 1 in
  // PAGES, 0 for none), the file it came from (a place in FILEPATHS), whether a tag block
  // documents it (on a page or not) and whether coverage counts it.
  struct ROW {
    std::uint16_t PAGE;
    std::uint16_t FILE;
    bool DOCUMENTED;
    bool COUNTED;
  };
  std::vector<ROW> ROWS;
  std::string REL;                       // the unit's folder
  std::vector<std::string> PAGES;        // as UNITRESULT::PAGES
  std::vector<std::string> FILEPATHS;    // each file read as the reading named it; "" the unit's
  std::vector<std::string> FILESOURCES;  // each one's source page, "" for none
};

// The unit's file of the index for programs: {"declarations": [...]}, one entry of the API page a
// line, with "kind", "name", "owner", "line", "documented", "page", "counted", "text", "comment"
// (the tag description where there is one), "file", "api" and "source", ending in a line end.
void WRITEUNITJSON(const UNITAPI& A, PAGEOUT& OUT);
// The same for a file whose N entries are not held: ENTRYAT makes entry K as it is written.
void WRITEUNITJSON(const UNITAPI& A, std::size_t N,
                   const std::function<APIENTRY(std::size_t K)>& ENTRYAT, PAGEOUT& OUT);

// Writes the files of a unit's share: given each one's path below the site's folder and what
// writes its bytes.
using APISTAGE =
    std::function<void(const std::string& NAME, const std::function<void(PAGEOUT&)>& WRITE)>;

// Which files of a unit's share are written: its API page, the others (its source pages and its
// index file), or all.
enum class APIPART : unsigned char { PAGE = 1, OTHERS = 2, ALL = 3 };

// The data of every unit's API and source pages, made after the workers from their results, the
// units read again one at a time. The names in a declaration's text link to the type, constant or
// routine they resolve to, as Pascal scopes them: in the unit itself, then in its used units from
// the last to the first, then in System (used by every unit but System itself). A used unit is
// the unit of that name (its "unit" line's, in any letter case) in the same folder, else in a
// folder of UNITPATH, else the first of that name in the order of UNITS.
class APISITE {
 public:
  APISITE(SITESYSTEM& SYS, const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
          const READING& HOW);

  // Whether unit I has an API page: it was read (a refused unit has none).
  bool HASPAGE(std::size_t I) const;
  // The paths below the site's folder of every file the pages of the units make: the API pages,
  // the units' index files and the source pages (each once).
  std::vector<std::string> FILES() const;
  // The unit that the unit I means by its used unit NAME, or -1 for none in the site.
  long USEDUNIT(std::size_t I, std::string_view NAME) const;
  // Unit I read again and its pages made, in any order: a source page goes with the first unit
  // of the site's order that read its file in its worker.
  // Gives back the failed read of a source that its worker could read and this process cannot.
  FAILURE MAKE(std::size_t I, UNITAPI& OUT);
  // Unit I read again and its files of PART written through STAGE, its entries and source pages
  // each made as it is written: its API page, its index file and its source pages, in that order
  // (each source page takes its file's text, which the entries no longer need); or the failed
  // read, as MAKE.
  FAILURE WRITE(std::size_t I, APIPART PART, const PAGECOLOURS& C, const APISTAGE& STAGE);

 private:
  struct FOUNDDECL {
    long UNIT;
    std::uint32_t DECL;
  };
  FOUNDDECL RESOLVE(const std::vector<long>& SCOPE, std::string_view NAME) const;
  struct READUNIT;
  FAILURE READAGAIN(std::size_t I, std::unique_ptr<READUNIT>& READ);
  // The units W's names are looked up in, and its used units as its page shows them.
  void SCOPEOF(READUNIT& W) const;
  // What W's index file shows of each entry's file and page, and the source pages W makes.
  void ROWSOF(READUNIT& W) const;
  // What places declaration K of W on its API page.
  static APIHEAD HEADOF(const READUNIT& W, std::size_t K);
  // Entry K of the unit W: for its API page (FORPAGE) or only what its index file shows.
  APIENTRY ENTRYOF(const READUNIT& W, std::size_t K, bool FORPAGE) const;
  // The source page of W's file K, whose TEXT it takes.
  SOURCEPAGE SOURCEOF(const READUNIT& W, std::size_t K, std::string TEXT) const;
  std::string_view NAMEOF(std::size_t UNIT, std::uint32_t D) const;
  // The anchor of the declaration K of W.
  static std::string ANCHOROF(const READUNIT& W, std::size_t K);

  SITESYSTEM& SYS;
  const std::vector<UNIT>& UNITS;
  const std::vector<UNITRESULT>& RESULTS;
  const READING& HOW;
  SITEINCLUDES INCLUDES;
  std::vector<std::string> NAMES;  // each unit's name in small letters
  std::unordered_map<std::string, std::vector<std::size_t>> BYNAME;  // units of each name
  std::vector<std::vector<std::uint32_t>> LINKABLE;  // each unit's top-level types, constants
                                                     // and routines, sorted by name case-blind
  std::vector<std::string> PLANNED;                  // the source pages' paths, sorted
  std::vector<std::size_t> PLANNEDBY;                // the unit that makes each of them
};

// Writes unit I's API page, source pages and index file, or those of PART (a unit without an API
// page has none) through STAGE; or the failed read, as APISITE::WRITE.
FAILURE WRITEAPI(APISITE& SITE, std::size_t I, const PAGECOLOURS& C, const APISTAGE& STAGE,
              APIPART PART = APIPART::ALL);

#endif  // KAVRIN2A_SITE_PAGES_APIRUN_H_
