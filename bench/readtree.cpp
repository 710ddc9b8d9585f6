// Reads every unit (.pas, .pp) under the folders given with the site's reader of Pascal, include
// files looked up in the including file's folder and then in each -I folder, and prints what it
// took: units, bytes of the units and of the include files read, the time of the reading alone
// (all files are in memory before the clock starts), declarations, notes.
//
//   readtree [-I DIR]... [--show PATH] FOLDER...
//
// --show PATH prints each declaration of the unit PATH: kind, owner, name, visibility, file and
// line, its text and its comment.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pascal/reader.h"

namespace {

namespace fs = std::filesystem;

std::string WHOLE(const fs::path& P) {
  std::ifstream IN(P, std::ios::binary);
  std::ostringstream S;
  S << IN.rdbuf();
  return S.str();
}

// Include files from memory: every file under the folders, by path, read once beforehand.
struct TREEINCLUDES final : PASCALINCLUDES {
  std::map<std::string, std::string> FILES;
  std::vector<std::string> FOLDERS;
  std::size_t BYTES = 0;

  INCLUDEFILE FIND(std::string_view NAME, std::string_view FROM) override {
    std::vector<std::string> WHERE{fs::path(FROM).parent_path().string()};
    WHERE.insert(WHERE.end(), FOLDERS.begin(), FOLDERS.end());
    for (const std::string& W : WHERE)
      for (const std::string& C : INCLUDECANDIDATES(NAME)) {
        const std::string P = (fs::path(W) / C).lexically_normal().string();
        const auto AT = FILES.find(P);
        if (AT == FILES.end()) continue;
        BYTES += AT->second.size();
        return {INCLUDESTATUS::FOUND, AT->second, P};
      }
    return {INCLUDESTATUS::NOTFOUND, {}, {}};
  }
};

void SHOW(const PASCALUNIT& U) {
  std::printf("unit %s, uses:", U.NAME.c_str());
  for (const std::string& N : U.USES) std::printf(" %s", N.c_str());
  std::printf("\ncomment: %s\n", COMMENTTEXT(U, U.COMMENT).c_str());
  for (const PASCALNOTE& N : U.NOTES)
    std::printf("note %s:%d %s\n", U.FILES[N.FILE].PATH.c_str(), N.LINE, N.TEXT.c_str());
  for (const PASCALDECLARATION& D : U.DECLARATIONS)
    std::printf("== %s %s%s%s [%s] %s:%d\n%s\n-- %s\n", std::string(PASCALKINDNAME(D.KIND)).c_str(),
                U.OWNERS[D.OWNER].c_str(), D.OWNER != 0 ? "." : "", D.NAME.c_str(),
                std::string(PASCALVISIBILITYNAME(D.VISIBILITY)).c_str(),
                U.FILES[D.FILE].PATH.c_str(), D.LINE, DECLARATIONTEXT(U, D).c_str(),
                COMMENTTEXT(U, D.COMMENT).c_str());
}

}  // namespace

int main(int ARGC, char** ARGV) {
  TREEINCLUDES INCLUDES;
  std::vector<std::string> ROOTS;
  std::string SHOWN;
  for (int I = 1; I < ARGC; ++I) {
    const std::string A = ARGV[I];
    if (A == "-I" && I + 1 < ARGC) INCLUDES.FOLDERS.push_back(fs::path(ARGV[++I]).lexically_normal().string());
    else if (A == "--show" && I + 1 < ARGC) SHOWN = fs::path(ARGV[++I]).lexically_normal().string();
    else ROOTS.push_back(A);
  }
  std::vector<std::pair<std::string, std::string>> UNITS;
  for (const std::string& R : ROOTS)
    for (const auto& E : fs::recursive_directory_iterator(R)) {
      if (!E.is_regular_file()) continue;
      std::string EXT = E.path().extension().string();
      std::transform(EXT.begin(), EXT.end(), EXT.begin(), ::tolower);
      const std::string P = E.path().lexically_normal().string();
      if (EXT == ".pas" || EXT == ".pp") UNITS.emplace_back(P, WHOLE(E.path()));
      if (EXT == ".inc" || EXT == ".pas" || EXT == ".pp") INCLUDES.FILES[P] = WHOLE(E.path());
    }
  std::sort(UNITS.begin(), UNITS.end());
  std::size_t BYTES = 0, DECLARATIONS = 0, NOTES = 0, NOTFOUND = 0, ENDED = 0, CONVERTED = 0;
  std::size_t COMMENTED = 0;
  double SECONDS = 0;
  for (const auto& [PATH, TEXT] : UNITS) {
    const auto START = std::chrono::steady_clock::now();
    const PASCALUNIT U = READPASCAL(TEXT, PATH, INCLUDES);
    SECONDS += std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
    BYTES += TEXT.size();
    DECLARATIONS += U.DECLARATIONS.size();
    for (const PASCALDECLARATION& D : U.DECLARATIONS) COMMENTED += D.COMMENT.FILE >= 0;
    NOTES += U.NOTES.size();
    NOTFOUND += static_cast<std::size_t>(U.NOTFOUND);
    ENDED += U.ENDED;
    CONVERTED += U.FILES[0].CONVERTED;
    if (PATH == SHOWN) SHOW(U);
  }
  std::printf("units %zu, unit bytes %zu, include bytes read %zu, time %.3f s\n", UNITS.size(),
              BYTES, INCLUDES.BYTES, SECONDS);
  std::printf("declarations %zu (%zu with a comment), notes %zu (%zu not found), ended by "
              "implementation %zu, read as Windows-1252 %zu\n",
              DECLARATIONS, COMMENTED, NOTES, NOTFOUND, ENDED, CONVERTED);
  return 0;
}
