// The reader of Pascal on hostile bytes: the input is a unit and its include files in an
// in-memory tree. A NUL byte followed by another byte B ends a file and begins the next, "\0\0"
// is a NUL inside a file, so that every byte may stand in every file. The unit is "src/u.pas";
// the K-th file after it is named K with the extension that bits 2 and 3 of B choose (".inc",
// none, ".INC", ".pp"), in the folder that bits 0 and 1 choose ("src/", "src/sub/", "inc/" or
// the top, which only "../" reaches); with bit 6 set it is there but not to be read. An include
// is looked up in the including file's folder, then in "inc/", by the names INCLUDECANDIDATES
// gives, "." and ".." taken apart; a name that climbs above the top finds nothing.
//
// Checked: every range, file and line the reader hands out lies within the files read; each
// file read is its bytes as they are when they are valid UTF-8 and else their Windows-1252
// reading; every text handed out is valid UTF-8; the spans of every file read cover it whole.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/encoding.h"
#include "pascal/lexer.h"
#include "pascal/reader.h"

namespace {

[[noreturn]] void BROKEN(const char* WHAT) {
  std::fprintf(stderr, "fuzz_reader: %s\n", WHAT);
  std::abort();
}

// PATH with "." and ".." taken apart and empty parts left out; "" when it climbs above the top.
std::string NORMAL(std::string_view PATH) {
  std::vector<std::string_view> PARTS;
  while (!PATH.empty()) {
    const std::size_t SLASH = PATH.find('/');
    const std::string_view PART = PATH.substr(0, SLASH);
    PATH = SLASH == std::string_view::npos ? std::string_view() : PATH.substr(SLASH + 1);
    if (PART.empty() || PART == ".") continue;
    if (PART != "..") {
      PARTS.push_back(PART);
    } else if (PARTS.empty()) {
      return {};
    } else {
      PARTS.pop_back();
    }
  }
  std::string R;
  for (const std::string_view P : PARTS) R += (R.empty() ? "" : "/") + std::string(P);
  return R;
}

struct TREE final : PASCALINCLUDES {
  std::map<std::string, std::string> FILES;  // the unit too
  std::map<std::string, bool> REFUSED;

  INCLUDEFILE FIND(std::string_view NAME, std::string_view FROM) override {
    const std::size_t SLASH = FROM.rfind('/');
    const std::string HERE(SLASH == std::string_view::npos ? "" : FROM.substr(0, SLASH + 1));
    for (const std::string& FOLDER : {HERE, std::string("inc/")})
      for (const std::string& C : INCLUDECANDIDATES(NAME)) {
        const std::string P = NORMAL(FOLDER + C);
        const auto AT = FILES.find(P);
        if (P.empty() || AT == FILES.end()) continue;
        if (REFUSED[P]) return {INCLUDESTATUS::NOTFOLLOWED, {}, {}};
        return {INCLUDESTATUS::FOUND, AT->second, AT->first};
      }
    return {INCLUDESTATUS::NOTFOUND, {}, {}};
  }
};

// The tree of INPUT, as the head comment tells; the unit's bytes are FILES["src/u.pas"].
void PLANT(std::string_view INPUT, TREE& T) {
  static constexpr const char* FOLDERS[] = {"src/", "src/sub/", "inc/", ""};
  static constexpr const char* EXTENSIONS[] = {".inc", "", ".INC", ".pp"};
  std::string PATH = "src/u.pas", BYTES;
  int K = 0;
  for (std::size_t I = 0; I <= INPUT.size(); ++I) {
    if (I < INPUT.size() && INPUT[I] != '\0') {
      BYTES += INPUT[I];
    } else if (I + 1 < INPUT.size() && INPUT[I + 1] == '\0') {
      BYTES += '\0';
      ++I;
    } else {
      T.FILES[PATH] = std::move(BYTES);
      BYTES.clear();
      if (I + 1 >= INPUT.size()) return;
      const auto B = static_cast<unsigned char>(INPUT[++I]);
      PATH = FOLDERS[B & 3] + std::to_string(K++) + EXTENSIONS[(B >> 2) & 3];
      T.REFUSED[PATH] = (B & 0x40) != 0;
    }
  }
}

void CHECKTEXT(std::string_view TEXT) {
  if (!VALIDUTF8(TEXT)) BROKEN("a text handed out that is not UTF-8");
}

void CHECKSPANS(std::string_view TEXT) {
  std::size_t AT = 0;
  for (const LEXSPAN& S : LEXSPANS(TEXT)) {
    if (S.FROM != AT || S.TO <= S.FROM || S.TO > TEXT.size()) BROKEN("spans with a gap");
    AT = S.TO;
  }
  if (AT != TEXT.size()) BROKEN("spans short of the end");
}

// The lines of each file read.
std::vector<int> CHECKFILES(const PASCALUNIT& U, const TREE& T) {
  std::vector<int> LINES;
  for (const PASCALFILE& F : U.FILES) {
    const auto AT = T.FILES.find(F.PATH);
    if (AT == T.FILES.end()) BROKEN("a file read that the tree does not hold");
    bool CONVERTED = false;
    if (F.TEXT != SOURCETEXT(AT->second, CONVERTED) || F.CONVERTED != CONVERTED)
      BROKEN("a file read as other bytes than its own");
    CHECKTEXT(F.TEXT);
    CHECKSPANS(F.TEXT);
    int N = 1;
    for (const char C : F.TEXT) N += C == '\n';
    LINES.push_back(N);
  }
  if (U.FILES.empty() || U.FILES[0].PATH != "src/u.pas") BROKEN("the unit is not the first file");
  return LINES;
}

void CHECKPLACE(const std::vector<int>& LINES, int FILE, int LINE) {
  if (FILE < 0 || static_cast<std::size_t>(FILE) >= LINES.size() || LINE < 1 ||
      LINE > LINES[static_cast<std::size_t>(FILE)])
    BROKEN("a place outside the files read");
}

void CHECKRANGE(const PASCALUNIT& U, const PASCALRANGE& R) {
  if (R.FILE < 0) return;
  if (static_cast<std::size_t>(R.FILE) >= U.FILES.size() || R.FROM > R.TO ||
      R.TO > U.FILES[static_cast<std::size_t>(R.FILE)].TEXT.size())
    BROKEN("a range outside its file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* DATA, std::size_t SIZE) {
  TREE T;
  PLANT(std::string_view(reinterpret_cast<const char*>(DATA), SIZE), T);
  const PASCALUNIT U = READPASCAL(T.FILES["src/u.pas"], "src/u.pas", T);
  const std::vector<int> LINES = CHECKFILES(U, T);
  CHECKTEXT(U.NAME);
  for (const std::string& N : U.USES) CHECKTEXT(N);
  CHECKRANGE(U, U.COMMENT);
  CHECKTEXT(COMMENTTEXT(U, U.COMMENT));
  for (const PASCALNOTE& N : U.NOTES) {
    CHECKPLACE(LINES, N.FILE, N.LINE);
    CHECKTEXT(N.TEXT);
  }
  for (const PASCALDECLARATION& D : U.DECLARATIONS) {
    if (D.OWNER < 0 || static_cast<std::size_t>(D.OWNER) >= U.OWNERS.size())
      BROKEN("a declaration of no owner");
    CHECKPLACE(LINES, D.FILE, D.LINE);
    CHECKRANGE(U, D.TEXT);
    CHECKRANGE(U, D.COMMENT);
    CHECKTEXT(D.NAME);
    CHECKTEXT(U.OWNERS[static_cast<std::size_t>(D.OWNER)]);
    CHECKTEXT(DECLARATIONTEXT(U, D));
    CHECKTEXT(COMMENTTEXT(U, D.COMMENT));
  }
  return 0;
}
