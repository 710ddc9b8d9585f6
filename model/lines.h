// The line table: the loaded source lines, each with its tags and its end-of-interface test.
#ifndef KAVRIN2A_MODEL_LINES_H_
#define KAVRIN2A_MODEL_LINES_H_

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "model/records.h"
#include "model/text.h"

// The tags of S: bit K is set when "{" and the K-th letter of the alphabet, in either case,
// stand somewhere in S. Taking blanks and tabs out of a line, or closing up runs of them, leaves
// its tags as they are.
std::uint32_t TAGSOF(const STRING& S);

// Whether S holds "IMPLEMENTATION" in any letter case, anywhere.
bool ENDOFINTERFACE(const STRING& S);

// The loaded source lines, 1 to MAXLINES, added in order. Each line takes the room of its length
// and text and no more, so that a file of short lines touches little of the table; lines are read
// through const views, and the only changes made in place, the normalising of a line, can only
// shorten it. The tags and the end-of-interface test of every line up to the first that ends the
// interface are found when it is added; the lines after it are seldom asked about: they are kept
// as they stand, cut to MAXSTRING characters, and normalised and looked at when they are.
struct SOURCELINES {
  std::uint16_t COUNT;
  std::uint16_t FIRSTEND;  // the first line that ends the interface; 0 while none has
  // The lines after COUNT that the source has and the table does not hold yet: all of them lie
  // past the line that ends the interface, and FETCH (with FETCHFROM) adds them, up to line
  // UPTO, when one of them is first asked for; without FETCH they read as empty lines.
  // WAITINGAT is where the first of them starts in the source.
  std::uint16_t WAITING;
  std::uint16_t READY;  // lines 1 to READY, up to FIRSTEND, are read as they stand
  long long WAITINGAT;
  using FETCHER = void (*)(SOURCELINES& TABLE, int UPTO, void* FROM);
  FETCHER FETCH;
  void* FETCHFROM;
  static constexpr std::uint32_t ENDBIT = 1u << 31;
  static constexpr std::uint32_t UNKNOWN = 1u << 30;  // the marks of a line after FIRSTEND
  static constexpr std::uint32_t RAW = 1u << 29;      // a line after FIRSTEND not yet normalised
  // Bit I - 1 is set for line I, up to FIRSTEND, when the line holds a tag or ends the interface:
  // a scan for tags passes over 64 lines without one at a time.
  std::uint64_t MARKEDBITS[(MAXLINES + 63) / 64];
  std::uint32_t AT[MAXLINES];  // where line I starts in TEXT
  // TAGSOF line I, and ENDBIT when it ends the interface; UNKNOWN, and RAW until it is normalised.
  mutable std::uint32_t TAGS[MAXLINES];
  std::uint32_t USED;
  // A line takes at most MAXSTRING + 2 bytes: a line after FIRSTEND may keep its CR LF. And
  // room to spare: lines go in by words, and short ones 32 or 64 bytes at once. As many bytes
  // must be readable past the bytes that lines are added from.
  static constexpr int SPARE = 128;
  mutable char TEXT[MAXLINES * (MAXSTRING + 2) + SPARE];

  // Empties the table.
  void CLEAR() {
    COUNT = 0, FIRSTEND = 0, READY = 0, USED = 0, WAITING = 0, FETCH = nullptr;
    std::fill(std::begin(MARKEDBITS), std::end(MARKEDBITS), 0);
  }
  // The lines of the source, those waiting included: 0 to MAXLINES.
  int LINES() const { return COUNT + WAITING; }
  // Empties the table and gives back the bytes its lines took, which are touched already, for
  // other use once no line is read again; none may be waiting to be fetched.
  std::span<char> RETIRE() {
    assert(FETCH == nullptr);
    const std::span<char> SPENT(TEXT, USED);
    CLEAR();
    return SPENT;
  }
  // Adds S as the next line, as it stands.
  void ADD(const STRING& S);
  // Adds the line RAW[0 .. LEN), LEN at most MAXSTRING, as the next line normalised with
  // DELETEZEROS, its tags and end-of-interface test taken on the way.
  void ADDRAW(const char* RAW, int LEN);
  // Adds the lines of the bytes FROM to STOP, each cut to MAXSTRING characters, as ADDRAW does,
  // while the table has room, and with INTERFACEONLY up to the line that ends the interface;
  // gives back how many bytes they took. A line whose end is not among the bytes (or whose CR
  // may be followed by an LF past STOP) is left for the caller.
  int ADDLINES(const char* FROM, const char* STOP, bool INTERFACEONLY = false);
  // ADDLINES for the one line that starts at P: the start of the line after it, or null, with
  // nothing added, when its end is not among the bytes. The bytes are looked at in stretches of
  // 32: SPARE bytes past STOP must be readable.
  const char* ADDLINE(const char* P, const char* STOP);
  // Line I, 1 to LINES().
  const STRING& operator[](int I) const {
    assert(I >= 1 && I <= LINES());
    if (static_cast<unsigned>(I - 1) >= READY) {
      if (I > COUNT) TAKEWAITING();
      if ((TAGS[I - 1] & RAW) != 0) TIDYRAW(I);
    }
    return *reinterpret_cast<const STRING*>(TEXT + AT[I - 1]);
  }
  // Line I, or the empty string past the last line.
  const STRING& LINEAT(int I) const {
    if (static_cast<unsigned>(I - 1) < READY)
      return *reinterpret_cast<const STRING*>(TEXT + AT[I - 1]);
    return I >= 1 && I <= LINES() ? (*this)[I] : NOSTRING;
  }
  // TAGSOF line I, and ENDBIT when ENDOFINTERFACE line I; 0 past the last line.
  std::uint32_t MARKSAT(int I) const {
    if (I < 1 || I > LINES()) return 0;
    if (I > COUNT) TAKEWAITING();
    const std::uint32_t MARKS = TAGS[I - 1];
    return (MARKS & UNKNOWN) == 0 ? MARKS : LOOKAT(I);
  }
  // ENDOFINTERFACE of line I; false past the last line.
  bool ENDSAT(int I) const { return (MARKSAT(I) & ENDBIT) != 0; }
  // Whether line I holds TAG ("{" and a capital) in any letter case; false past the last line.
  bool TAGGED(int I, std::string_view TAG) const { return (MARKSAT(I) & TAGBIT(TAG)) != 0; }
  // The bit of TAG ("{" and a capital) among the marks of a line.
  static constexpr std::uint32_t TAGBIT(std::string_view TAG) { return 1u << (TAG[1] - 'A'); }
  // The first line from I to LAST that holds TAG, or 0 when none does before a line that ends the
  // interface: the scan of the extractors that look for one tag.
  int NEXTTAGGED(int I, std::string_view TAG, int LAST) const {
    const std::uint32_t BIT = TAGBIT(TAG);
    const std::uint32_t WANTED = BIT | ENDBIT;
    for (I = NEXTMARKED(I, LAST, WANTED); I <= LAST; I = NEXTMARKED(I + 1, LAST, WANTED)) {
      const std::uint32_t MARKS = MARKSAT(I);
      if ((MARKS & ENDBIT) != 0) return 0;
      if ((MARKS & BIT) != 0) return I;
    }
    return 0;
  }
  // The first line from I to LAST whose marks may hold one of MARKS (any mark by default), or
  // LAST + 1: the lines passed over hold none of them.
  int NEXTMARKED(int I, int LAST, std::uint32_t MARKS = ~0u) const {
    const int STOPAT = LAST < COUNT ? LAST : COUNT;
    // The lines up to KNOWN have their marks, and the marked ones their bits; every line after
    // FIRSTEND is marked UNKNOWN.
    const int KNOWN = FIRSTEND != 0 && FIRSTEND < STOPAT ? FIRSTEND : STOPAT;
    for (; I <= KNOWN; ++I) {
      I = NEXTMARKEDBIT(I, KNOWN);
      if (I > KNOWN || (TAGS[I - 1] & MARKS) != 0) break;
    }
    if (I <= STOPAT) return I;
    if (I <= LAST && I <= LINES()) {  // the waiting lines are marked UNKNOWN
      TAKEWAITING();
      return I;
    }
    return LAST + 1;
  }
  // Normalises line I in place with DELETEZEROS, which never makes a text longer (checked); its
  // tags and end-of-interface test stay as they are.
  void NORMALISE(int I);

 private:
  // The first line from I to LAST, both 1 to MAXLINES, whose bit MARKEDBITS sets, or LAST + 1.
  int NEXTMARKEDBIT(int I, int LAST) const {
    int K = (I - 1) >> 6;
    std::uint64_t BITS = MARKEDBITS[K] & ~0ULL << ((I - 1) & 63);
    for (const int LASTWORD = (LAST - 1) >> 6; BITS == 0;) {
      if (++K > LASTWORD) return LAST + 1;
      BITS = MARKEDBITS[K];
    }
    const int FOUND = 64 * K + std::countr_zero(BITS) + 1;
    return FOUND <= LAST ? FOUND : LAST + 1;
  }
  // Normalises the RAW line I in place, as it would have been when it was added.
  void TIDYRAW(int I) const;
  // Adds the waiting lines: they were the table's lines all along, only not yet read.
  void TAKEWAITING() const;
  // ADDLINES for at most MOST lines after FIRSTEND, each kept as it stands, cut to MAXSTRING
  // characters: the start of the first line not taken.
  const char* TAKERAWLINES(const char* FROM, const char* STOP, int MOST);
  // MARKSAT of a line after FIRSTEND, found in its text.
  std::uint32_t LOOKAT(int I) const;
  // ADDLINE for a line up to FIRSTEND, made to be inlined into the loop of ADDLINES. ENDS is
  // where the word that ends the interface first stands at or after P, or STOP; it is moved on
  // when that place is cut off.
  const char* TAKELINE(const char* P, const char* STOP, const char*& ENDS);
  // TAKELINE for a line that ends, with all of its line end, within the 64 bytes from P and
  // before STOP: its text and marks come from the classes of those bytes. Null, with nothing
  // added, for any other line.
  const char* TAKESHORTLINE(const char* P, const char* STOP, const char* ENDS);
  // Enters the line just added with its marks; ENTERMARKED for a line up to FIRSTEND, which
  // keeps them.
  void ENTER(std::uint32_t MARKS, const STRING& S);
  void ENTERMARKED(std::uint32_t MARKS, const STRING& S);
  // Moves READY on over the lines just added.
  void ADDED();
};

#endif  // KAVRIN2A_MODEL_LINES_H_
