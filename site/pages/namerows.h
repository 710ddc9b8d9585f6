// The project's declarations as rows of a list, the one list the names pages and the search are
// made from: each with its name, kind, unit, the address it leads to and the first line of its
// comment, in the names' order. The rule of where a name leads and the split of the list into
// pages of at most a few thousand rows stand here too.
#ifndef KAVRIN2A_SITE_PAGES_NAMEROWS_H_
#define KAVRIN2A_SITE_PAGES_NAMEROWS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages/addresses.h"
#include "site/site.h"

// The anchor of the API page's entry for the declaration NAME of OWNER ("" for none), the
// REPEAT-th of that anchor in its unit in line order: the qualified name with each byte outside
// letters, digits, ".", "-" and "_" written as "_" and two lower-case hexadecimal digits, the
// second and later numbered "-2", "-3".
std::string ANCHOROF(std::string_view OWNER, std::string_view NAME, std::uint32_t REPEAT);

// A declaration of the project as the list holds it, kept small, for a project holds hundreds of
// thousands: its unit's place, its place among the declarations the site's own reading found
// (UNITRESULT::API, when API) or among those coverage counts (DECLARATIONS, for a unit the
// reading could not read), the first four bytes of its qualified name case-blind (KEY, high byte
// first, 0 after a shorter name: names that differ there sort by it alone), the number of its
// anchor among the latter (1 for the first of that anchor in its unit; the scanner's lines and
// their length bound it far below the 2^23 its place takes) and its kind (a PASCALKIND, whose
// first eight are the DECLKINDs), which orders names of the same spelling.
struct NAMEREF {
  std::uint32_t UNIT, DECL;
  std::uint32_t KEY;
  std::uint32_t REPEAT : 23;
  std::uint32_t API : 1;
  std::uint32_t ORDER : 8;
};
static_assert(sizeof(NAMEREF) == 16);

// The places in a list of rows of those of every kind but one, in order, as a list of their own:
// the rows of that kind are few, so only they are kept, each as the number of the others before
// it. The list reads as a vector of the places does.
class LISTEDROWS {
 public:
  LISTEDROWS() = default;
  // The places in ROWS of the rows whose ORDER is not LEFTOUT.
  LISTEDROWS(const std::vector<NAMEREF>& ROWS, std::uint8_t LEFTOUT);
  std::size_t size() const { return COUNT; }
  // The place in ROWS of the I-th row listed: I and the rows left out before it.
  std::size_t operator[](std::size_t I) const {
    return I + static_cast<std::size_t>(std::upper_bound(BEFORE.begin(), BEFORE.end(), I) -
                                        BEFORE.begin());
  }

 private:
  std::size_t COUNT = 0;
  std::vector<std::size_t> BEFORE;  // for each row left out, the rows listed before it
};

// A qualified name as its parts: its owner ("" for none) and its own name.
struct QUALIFIEDPARTS {
  std::string_view OWNER, NAME;
};

// A declaration of the project as a row shows it. The texts are the results' (NAMEOF, OWNEROF)
// and stay valid as long as they do.
struct NAMEROW {
  std::string_view NAME;     // its own name
  std::string_view OWNER;    // the name of what it is a member of, or ""
  std::string_view KIND;     // "constant" ... "property"
  std::string_view COMMENT;  // the first line of its comment, or ""
  std::string TARGET;        // the address it leads to, relative to the site's folder, as a link
                             // target (TARGETOF)
  std::uint32_t UNIT;        // the place of its unit in the site's units
  std::uint8_t ORDER;        // where its kind stands among names of the same spelling
  bool DOCUMENTED;           // whether a tag block documents it
  bool TAGPAGE;              // whether TARGET is the tag page that documents it
};

// Where a declaration of the unit folder REL leads: to the frameset that shows the tag page
// PAGE documenting it inside its unit's frames (FRAMEDLINK) when its unit COMPLETED and PAGE is
// not empty, else to its entry ANCHOR of the unit's API page. As a link target.
std::string TARGETOF(const std::string& REL, bool COMPLETED, std::string_view PAGE,
                     std::string_view ANCHOR);

// Every declaration of every unit that the site's own reading found (those coverage counts, for a
// unit it could not read), in the names' order: by qualified name case-blind (letters A
// to Z folded to a to z, other bytes as they are), then by kind, then in unit and line order.
std::vector<NAMEREF> NAMEORDER(const std::vector<UNIT>& UNITS,
                               const std::vector<UNITRESULT>& RESULTS);
// The same order, from PACKED, the order of an earlier list as PACKEDORDER gives it, made from
// the same results but those of the units that AGAIN marks: the rows of the others taken in
// that order, those of the units marked sorted and merged in. Sorted whole where PACKED does not
// list the others' rows.
std::vector<NAMEREF> NAMEORDER(const std::vector<UNIT>& UNITS,
                               const std::vector<UNITRESULT>& RESULTS, std::string_view PACKED,
                               const std::vector<bool>& AGAIN);
// The order ORDER as bytes, twelve to a row.
std::string PACKEDORDER(const std::vector<NAMEREF>& ORDER);
// The rows that NAMEORDER lists of the unit U with its result R by their initials (INITIALOF),
// each row as its qualified name, a NUL and its kind, sorted.
std::map<std::string, std::vector<std::string>> ROWKEYS(const UNIT& U, const UNITRESULT& R);
// The qualified name of the declaration E of R as its parts.
QUALIFIEDPARTS PARTSOF(const UNITRESULT& R, const NAMEREF& E);
// The row of the declaration E.
NAMEROW ROWOF(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
              const NAMEREF& E);
// Every row, in the names' order.
std::vector<NAMEROW> NAMEROWS(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS);

// The qualified name of a row: a member's behind its owner and ".".
std::string QUALIFIEDNAME(const NAMEROW& R);

// A page of the names: the rows FROM to FROM + COUNT - 1 of the list, its file's name in the
// folder of the names pages without ".htm", the initial its rows begin with and the prefixes
// it covers, as page text would show them ("ta", "ta-tl").
struct NAMESPAGE {
  std::size_t FROM, COUNT;
  std::string FILE;
  std::string INITIAL;
  std::string PREFIXES;
};

// The pages of the names QUALIFIED (in the names' order) at most MOST rows each. Each initial,
// the first character (a UTF-8 sequence, or a single byte that starts none) case-blind, has pages
// of its own: one page when it holds at most MOST names, else its names split by their next
// character, and so on, neighbouring prefixes packed onto a page as long as it holds at most MOST
// names. A page is named by its prefix, or by its first and last prefix joined by "-", each
// folded and written with every byte but a to z and 0 to 9 as "_" and two hexadecimal digits
// ("t", "ta-tl", "_5f", "_c3_a9"); more than MOST names of one spelling fill pages named by it,
// the second and later numbered ".2", ".3". A name of over 100 bytes is replaced by the
// initial's and ".p" with the page's place among the initial's pages from 1.
std::vector<NAMESPAGE> SPLITNAMES(const std::vector<std::string>& QUALIFIED, std::size_t MOST);
// The same for the COUNT names that AT gives by their places, read in place.
std::vector<NAMESPAGE> SPLITNAMES(std::size_t COUNT,
                                  const std::function<QUALIFIEDPARTS(std::size_t)>& AT,
                                  std::size_t MOST);

// The initial of a name: its first character (a UTF-8 sequence, or a single byte that starts
// none), A to Z folded to a to z.
std::string INITIALOF(std::string_view NAME);
// A folded prefix as a part of a file's name: each byte but a to z and 0 to 9 as "_" and two
// lower-case hexadecimal digits.
std::string FILEPARTOF(std::string_view PREFIX);

// The most rows of a names page.
inline constexpr std::size_t NAMESPAGEROWS = 5000;

#endif  // KAVRIN2A_SITE_PAGES_NAMEROWS_H_
