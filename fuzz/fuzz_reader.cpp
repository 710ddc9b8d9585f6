// The reader of Pascal on hostile bytes: the input is a unit and its include files, parted at
// NUL bytes: what stands before the first is the unit "u.pas", each later part an include file
// "0.inc", "1.inc" ... of an in-memory tree, found by the names INCLUDECANDIDATES gives
// ("{$I 0}" finds "0.inc"); "x.inc" is there but not to be read. Every text the reader hands out
// is made, and the spans of every file read must cover it whole, in order.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "pascal/lexer.h"
#include "pascal/reader.h"

namespace {

[[noreturn]] void BROKEN(const char* WHAT) {
  std::fprintf(stderr, "fuzz_reader: %s\n", WHAT);
  std::abort();
}

struct TREE final : PASCALINCLUDES {
  std::map<std::string, std::string> FILES;
  INCLUDEFILE FIND(std::string_view NAME, std::string_view) override {
    for (const std::string& C : INCLUDECANDIDATES(NAME)) {
      if (C == "x.inc") return {INCLUDESTATUS::NOTFOLLOWED, {}, {}};
      const auto AT = FILES.find(C);
      if (AT != FILES.end()) return {INCLUDESTATUS::FOUND, AT->second, AT->first};
    }
    return {INCLUDESTATUS::NOTFOUND, {}, {}};
  }
};

void CHECKSPANS(std::string_view TEXT) {
  std::size_t AT = 0;
  for (const LEXSPAN& S : LEXSPANS(TEXT)) {
    if (S.FROM != AT || S.TO <= S.FROM || S.TO > TEXT.size()) BROKEN("spans with a gap");
    AT = S.TO;
  }
  if (AT != TEXT.size()) BROKEN("spans short of the end");
}

void CHECKRANGE(const PASCALUNIT& U, const PASCALRANGE& R) {
  if (R.FILE < 0) return;
  if (static_cast<std::size_t>(R.FILE) >= U.FILES.size() || R.FROM > R.TO ||
      R.TO > U.FILES[static_cast<std::size_t>(R.FILE)].TEXT.size())
    BROKEN("a range outside its file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* DATA, std::size_t SIZE) {
  const std::string_view INPUT(reinterpret_cast<const char*>(DATA), SIZE);
  TREE T;
  std::size_t CUT = INPUT.find('\0');
  const std::string_view UNIT = INPUT.substr(0, CUT);
  for (int K = 0; CUT != std::string_view::npos; ++K) {
    const std::size_t NEXT = INPUT.find('\0', CUT + 1);
    T.FILES[std::to_string(K) + ".inc"] =
        std::string(INPUT.substr(CUT + 1, NEXT == std::string_view::npos ? NEXT : NEXT - CUT - 1));
    CUT = NEXT;
  }
  const PASCALUNIT U = READPASCAL(UNIT, "u.pas", T);
  CHECKRANGE(U, U.COMMENT);
  std::size_t MADE = COMMENTTEXT(U, U.COMMENT).size();
  for (const PASCALDECLARATION& D : U.DECLARATIONS) {
    if (D.LINE < 1 || D.OWNER < 0 || static_cast<std::size_t>(D.OWNER) >= U.OWNERS.size())
      BROKEN("a declaration out of place");
    CHECKRANGE(U, D.TEXT);
    CHECKRANGE(U, D.COMMENT);
    MADE += DECLARATIONTEXT(U, D).size() + COMMENTTEXT(U, D.COMMENT).size();
  }
  for (const PASCALFILE& F : U.FILES) CHECKSPANS(F.TEXT);
  return MADE == static_cast<std::size_t>(-1);
}
