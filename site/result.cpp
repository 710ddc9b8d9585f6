// A unit's declarations as its result keeps them, and the result as bytes: numbers as four bytes,
// lowest first; texts as their length and bytes.

#include <algorithm>
#include <cstring>
#include <limits>

#include "pascal/reader.h"
#include "site/site.h"
#include "site/wire.h"

namespace {

// Packs what was learned of a unit into shared text buffers, and turns the whole result into one
// run of bytes and back. ADDDECLARATION and KEEPAPITEXT append to TEXTS and APITEXTS, and the
// entries hold only places and lengths in them. ENCODE and PUTAPI write the fields in a fixed
// order with no marks between them, so DECODE and TAKEAPI must read them in exactly that order.
// Buffers and page lists travel ahead of the entries that point into them, so that places can be
// checked as they are read.
constexpr auto LASTPASCALKIND = static_cast<std::uint8_t>(PASCALKIND::PROPERTY);

// The pipe's bytes, taken from the front as BYTETAKER takes them.
struct READER : BYTETAKER {
  std::uint32_t NUMBER() { return N32(); }
  // Copies the bytes, so the decoded result does not depend on the input staying alive.
  std::string TEXT() { return std::string(BYTES()); }
  // A count of entries, each at least four bytes long.
  std::uint32_t COUNT() { return BYTETAKER::COUNT(4); }
};

// TEXT up to the longest length a declaration keeps.
std::string_view KEPT(std::string_view TEXT) {
  // A longer text is cut to 65535 bytes, since a length of 65536 would wrap to 0 in the 16-bit
  // fields.
  return TEXT.substr(0, std::numeric_limits<std::uint16_t>::max());
}

}  // namespace

// Stores an owner's text once for a run of members. After a type "TShape" with no owner, its
// member "Area" takes OWNERAT 0 from the type's name and gets NAMEAT 6; a next member "Draw" takes
// OWNERAT 0 from "Area" and gets NAMEAT 10. TEXTS is then "TShapeAreaDraw". Only the last
// declaration is compared, so members must be added directly after their type to share its name.
void UNITRESULT::ADDDECLARATION(std::uint8_t KIND, std::string_view NAME, std::string_view OWNER,
                                std::uint32_t LINE, bool DOCUMENTED, std::string_view PAGE) {
  // The cut comes before the comparisons below: a stored type name is already cut, so an uncut
  // longer owner would never match it.
  NAME = KEPT(NAME);
  OWNER = KEPT(OWNER);
  SITEDECLARATION D{LINE, 0, 0, 0, static_cast<std::uint16_t>(OWNER.size()), 0, KIND, DOCUMENTED};
  // The members of an object type follow it: their owner is the owner of the one before them,
  // or that one's own name, the type's.
  const SITEDECLARATION* LAST = DECLARATIONS.empty() ? nullptr : &DECLARATIONS.back();
  if (OWNER.empty()) {
    D.OWNERAT = 0;
  } else if (LAST != nullptr && OWNEROF(*LAST) == OWNER) {
    D.OWNERAT = LAST->OWNERAT;
  } else if (LAST != nullptr && NAMEOF(*LAST) == OWNER) {
    D.OWNERAT = LAST->NAMEAT;
  } else {
    D.OWNERAT = static_cast<std::uint32_t>(TEXTS.size());
    TEXTS += OWNER;
  }
  D.NAMEAT = static_cast<std::uint32_t>(TEXTS.size());
  D.NAMELENGTH = static_cast<std::uint16_t>(NAME.size());
  TEXTS += NAME;
  if (!PAGE.empty()) {
    const auto AT = std::find(PAGES.begin(), PAGES.end(), PAGE);
    // PAGE counts from 1, leaving 0 for no page. With two pages held, a new one gets 3. The number
    // is worked out before the page is appended, because appending may invalidate AT.
    D.PAGE = static_cast<std::uint16_t>(AT - PAGES.begin() + 1);
    if (AT == PAGES.end()) PAGES.emplace_back(PAGE);
  }
  DECLARATIONS.push_back(D);
}

// Looks only at the last entry of API, so a declaration's texts are matched against the one before
// it as long as it is not itself in API yet. A text found nowhere there is appended, even if it
// occurs earlier in APITEXTS.
TEXTPLACE UNITRESULT::KEEPAPITEXT(std::string_view TEXT) {
  if (TEXT.empty()) return {};
  // A member's owner is the owner before it, or the name of the declaration before it.
  if (!API.empty()) {
    for (const TEXTPLACE P : {API.back().OWNER(), API.back().NAME()})
      if (APITEXT(P) == TEXT) return P;
  }
  const TEXTPLACE P{static_cast<std::uint32_t>(APITEXTS.size()),
                    static_cast<std::uint32_t>(TEXT.size())};
  APITEXTS += TEXT;
  return P;
}

// A binary search, which needs APITAGS in ascending order of DECLARATION. With tags for
// declarations 2 and 5, K = 3 lands on the tag of 5, which is not equal, and gives an empty view.
std::string_view UNITRESULT::APITAGOF(std::size_t K) const {
  const auto AT = std::lower_bound(
      APITAGS.begin(), APITAGS.end(), K,
      [](const APITAG& T, std::size_t WANTED) { return T.DECLARATION < WANTED; });
  return AT != APITAGS.end() && AT->DECLARATION == K ? APITEXT(AT->TEXT) : std::string_view();
}

namespace {

void PUTNAMES(std::string& S, const std::vector<std::string>& NAMES) {
  PUT32(S, static_cast<std::uint32_t>(NAMES.size()));
  for (const std::string& N : NAMES) PUTBYTES(S, N);
}

void TAKENAMES(READER& IN, std::vector<std::string>& NAMES) {
  NAMES.resize(IN.COUNT());
  for (std::string& N : NAMES) N = IN.TEXT();
}

// What the site's own reading gave, as bytes.
void PUTAPI(std::string& S, const UNITRESULT& R) {
  PUT32(S, R.READ ? 1 : 0);
  PUTBYTES(S, R.APINAME);
  // TAKEAPI reads these four lists in the same order; a list moved here must be moved there too.
  for (const auto* NAMES : {&R.USES, &R.READFILES, &R.SOURCENAMES, &R.NOTES}) PUTNAMES(S, *NAMES);
  PUT32(S, R.NOTFOUND);
  PUTBYTES(S, R.APITEXTS);
  PUT32(S, static_cast<std::uint32_t>(R.API.size()));
  for (const APIDECLARATION& D : R.API) {
    for (const TEXTPLACE P : {D.NAME(), D.OWNER(), D.COMMENT()}) {
      PUT32(S, P.AT);
      PUT32(S, P.LENGTH);
    }
    PUT32(S, D.REPEAT);
    PUT32(S, D.LINE);
    // The file takes the low half and the page the high half: FILE 3 with PAGE 2 gives 0x20003.
    PUT32(S, D.FILE | std::uint32_t{D.PAGE} << 16);
    // The kind takes the low byte, with the two flags above it: a counted, documented declaration
    // of kind 4 gives 0x304.
    PUT32(S, D.KIND | (D.COUNTED ? 0x100u : 0u) | (D.DOCUMENTED ? 0x200u : 0u));
  }
  PUT32(S, static_cast<std::uint32_t>(R.APITAGS.size()));
  for (const UNITRESULT::APITAG& T : R.APITAGS) {
    PUT32(S, T.DECLARATION);
    PUT32(S, T.TEXT.AT);
    PUT32(S, T.TEXT.LENGTH);
  }
}

// Needs R.PAGES filled beforehand, because the page numbers are checked against it.
bool TAKEAPI(READER& IN, UNITRESULT& R) {
  R.READ = IN.NUMBER() != 0;
  R.APINAME = IN.TEXT();
  for (auto* NAMES : {&R.USES, &R.READFILES, &R.SOURCENAMES, &R.NOTES}) TAKENAMES(IN, *NAMES);
  R.NOTFOUND = IN.NUMBER();
  R.APITEXTS = IN.TEXT();
  R.API.resize(IN.COUNT());
  for (APIDECLARATION& D : R.API) {
    // Each text lies in the result's, no longer than its place's length takes.
    TEXTPLACE P[3];
    for (TEXTPLACE& T : P) {
      T.AT = IN.NUMBER();
      T.LENGTH = IN.NUMBER();
      // The sum is taken in 64 bits: in 32 bits, a place at 0xFFFFFFFF with length 2 would wrap to
      // 1 and pass.
      if (std::uint64_t{T.AT} + T.LENGTH > R.APITEXTS.size()) return false;
    }
    if (P[0].LENGTH > 0xFFFF || P[1].LENGTH > 0xFFFF || P[2].LENGTH > 0xFF) return false;
    D.SETNAME(P[0]);
    D.SETOWNER(P[1]);
    D.SETCOMMENT(P[2]);
    D.REPEAT = IN.NUMBER();
    D.LINE = IN.NUMBER();
    const std::uint32_t PLACES = IN.NUMBER();
    D.FILE = static_cast<std::uint16_t>(PLACES & 0xFFFF);
    D.PAGE = static_cast<std::uint16_t>(PLACES >> 16);
    const std::uint32_t KIND = IN.NUMBER();
    D.KIND = static_cast<std::uint8_t>(KIND & 0xFF);
    D.COUNTED = (KIND & 0x100) != 0;
    D.DOCUMENTED = (KIND & 0x200) != 0;
    // PAGE counts from 1, so it may equal the number of pages, while FILE counts from 0 and must
    // stay below the number of files. The FILE test applies only while the reader is good; after a
    // failed read, DECODE refuses the result by GOOD.
    if ((KIND & 0xFC00) != 0 || D.KIND > LASTPASCALKIND || D.PAGE > R.PAGES.size() ||
        (IN.GOOD && D.FILE >= R.READFILES.size()))
      return false;
  }
  R.APITAGS.resize(IN.COUNT());
  for (std::size_t K = 0; K < R.APITAGS.size(); ++K) {
    UNITRESULT::APITAG& T = R.APITAGS[K];
    T.DECLARATION = IN.NUMBER();
    T.TEXT.AT = IN.NUMBER();
    T.TEXT.LENGTH = IN.NUMBER();
    // Declarations must rise strictly from tag to tag, which gives APITAGOF its sorted order and
    // at most one tag for a declaration.
    if (T.DECLARATION >= R.API.size() ||
        (K > 0 && T.DECLARATION <= R.APITAGS[K - 1].DECLARATION) ||
        std::uint64_t{T.TEXT.AT} + T.TEXT.LENGTH > R.APITEXTS.size())
      return false;
  }
  return R.SOURCENAMES.size() == R.READFILES.size();
}

}  // namespace

std::string ENCODE(const UNITRESULT& R) {
  std::string S;
  PUT32(S, static_cast<std::uint32_t>(R.AT));
  PUTBYTES(S, R.UNITNAME);
  for (const std::uint32_t N : {R.CONSTS, R.TYPES, R.VARS, R.OBJECTS, R.HINTS, R.WARNINGS})
    PUT32(S, N);
  PUT32(S, static_cast<std::uint32_t>(R.DIAGNOSTICS.size()));
  for (const DIAGNOSTIC& D : R.DIAGNOSTICS) {
    PUT32(S, D.KIND);
    PUT32(S, D.LINE);
    PUTBYTES(S, D.TEXT);
  }
  PUTBYTES(S, R.FAILURE);
  PUT32(S, static_cast<std::uint32_t>(R.ERR));
  PUT32(S, static_cast<std::uint32_t>(R.OBJECTTYPES.size()));
  for (const OBJECTTYPE& O : R.OBJECTTYPES) {
    PUTBYTES(S, O.NAME);
    PUTBYTES(S, O.ANCESTOR);
    PUTBYTES(S, O.PAGE);
  }
  PUTBYTES(S, R.TEXTS);
  PUT32(S, static_cast<std::uint32_t>(R.PAGES.size()));
  for (const std::string& P : R.PAGES) PUTBYTES(S, P);
  PUT32(S, static_cast<std::uint32_t>(R.DECLARATIONS.size()));
  for (const SITEDECLARATION& D : R.DECLARATIONS) {
    // Kind in the low byte, the documented flag at bit 8, the page in the high half: kind 2,
    // documented, on page 3 gives 0x30102.
    PUT32(S, D.KIND | (D.DOCUMENTED ? 0x100u : 0u) | std::uint32_t{D.PAGE} << 16);
    PUT32(S, D.LINE);
    PUT32(S, D.NAMEAT);
    PUT32(S, D.OWNERAT);
    PUT32(S, D.NAMELENGTH | std::uint32_t{D.OWNERLENGTH} << 16);
  }
  PUT32(S, static_cast<std::uint32_t>(R.STRAYTAGS.size()));
  for (const STRAYTAG& T : R.STRAYTAGS) {
    PUT32(S, T.KIND);
    PUT32(S, T.LINE);
  }
  PUTBYTES(S, R.INPUTS);
  PUTAPI(S, R);
  // The file names come last, so that DECODENAMES can take all that remains and insist that
  // nothing follows.
  return S + ENCODENAMES(R.FILES);
}

// R is filled as the bytes are read, so after false it may hold part of a result and must not be
// used.
bool DECODE(std::string_view BYTES, UNITRESULT& R) {
  READER IN{{BYTES}};
  const std::uint32_t AT = IN.NUMBER();
  // Compared before the cast, which relies on FAILED being the highest outcome; one added after it
  // would be refused here.
  if (AT > static_cast<std::uint32_t>(OUTCOME::FAILED)) return false;
  R.AT = static_cast<OUTCOME>(AT);
  R.UNITNAME = IN.TEXT();
  for (std::uint32_t* N : {&R.CONSTS, &R.TYPES, &R.VARS, &R.OBJECTS, &R.HINTS, &R.WARNINGS})
    *N = IN.NUMBER();
  R.DIAGNOSTICS.resize(IN.COUNT());
  for (DIAGNOSTIC& D : R.DIAGNOSTICS) {
    D.KIND = static_cast<std::uint8_t>(IN.NUMBER());
    D.LINE = static_cast<std::uint16_t>(IN.NUMBER());
    D.TEXT = IN.TEXT();
  }
  R.FAILURE = IN.TEXT();
  R.ERR = static_cast<std::int32_t>(IN.NUMBER());
  R.OBJECTTYPES.resize(IN.COUNT());
  for (OBJECTTYPE& O : R.OBJECTTYPES) {
    O.NAME = IN.TEXT();
    O.ANCESTOR = IN.TEXT();
    O.PAGE = IN.TEXT();
  }
  R.TEXTS = IN.TEXT();
  R.PAGES.resize(IN.COUNT());
  for (std::string& P : R.PAGES) P = IN.TEXT();
  R.DECLARATIONS.resize(IN.COUNT());
  for (SITEDECLARATION& D : R.DECLARATIONS) {
    const std::uint32_t KIND = IN.NUMBER();
    D.KIND = static_cast<std::uint8_t>(KIND & 0xFF);
    D.DOCUMENTED = (KIND & 0x100) != 0;
    D.PAGE = static_cast<std::uint16_t>(KIND >> 16);
    D.LINE = IN.NUMBER();
    D.NAMEAT = IN.NUMBER();
    D.OWNERAT = IN.NUMBER();
    const std::uint32_t LENGTHS = IN.NUMBER();
    D.NAMELENGTH = static_cast<std::uint16_t>(LENGTHS & 0xFFFF);
    D.OWNERLENGTH = static_cast<std::uint16_t>(LENGTHS >> 16);
    // Every text of the declaration lies in the result's.
    const std::uint64_t SIZE = R.TEXTS.size();
    // Bits 9 to 15 must be clear, as the page begins at bit 16. The bounds on the places let names
    // and owners be cut from TEXTS later without a further check.
    if ((KIND & 0xFE00) != 0 || D.KIND > KINDMETHOD || D.PAGE > R.PAGES.size() ||
        std::uint64_t{D.NAMEAT} + D.NAMELENGTH > SIZE ||
        std::uint64_t{D.OWNERAT} + D.OWNERLENGTH > SIZE)
      return false;
  }
  R.STRAYTAGS.resize(IN.COUNT());
  for (STRAYTAG& T : R.STRAYTAGS) {
    const std::uint32_t KIND = IN.NUMBER();
    // Tested at full width, since 256 narrowed to a byte would pass as kind 0.
    if (KIND > KINDMETHOD) return false;
    T.KIND = static_cast<std::uint8_t>(KIND);
    T.LINE = IN.NUMBER();
  }
  R.INPUTS = IN.TEXT();
  if (!TAKEAPI(IN, R)) return false;
  return IN.GOOD && DECODENAMES(IN.REST, R.FILES);
}

std::string ENCODENAMES(const std::vector<std::string>& NAMES) {
  std::string S;
  PUTNAMES(S, NAMES);
  return S;
}

// True only if the list uses up the bytes exactly. NAMES is overwritten even when the answer is
// false.
bool DECODENAMES(std::string_view BYTES, std::vector<std::string>& NAMES) {
  READER IN{{BYTES}};
  TAKENAMES(IN, NAMES);
  return IN.GOOD && IN.REST.empty();
}
