// Looking include files up in the folders of the site's reading.

#include "site/includes.h"

#include <cerrno>

namespace {

// Decides which file an include names and whether it may be read. INCLUDEROOTSOF first resolves
// the permitted folders; FIND then tries joined paths, follows links and reads bytes only from
// below one of those roots. A successful FIND fills PATHOF and SOURCEOF, so SOURCENAMEOF knows a
// path only after that. This pointer is shared by every SITEINCLUDES of the process and must be
// cleared before the probes it points to go away.
INCLUDEPROBES* PROBESKEPT = nullptr;  // where lookups are kept, or nullptr

// The part of RESOLVED below the root folder ROOT, or false when it does not lie below it.
bool BELOW(const std::string& RESOLVED, const std::string& ROOT, std::string& REST) {
  if (ROOT == "/") {
    REST = RESOLVED.substr(1);
    return RESOLVED.size() > 1;
  }
  // The slash test keeps root "/src" from claiming "/srcold/x.inc". The root itself is refused
  // too, so REST is never empty on success.
  if (RESOLVED.size() <= ROOT.size() + 1 || RESOLVED.compare(0, ROOT.size(), ROOT) != 0 ||
      RESOLVED[ROOT.size()] != '/')
    return false;
  REST = RESOLVED.substr(ROOT.size() + 1);
  return true;
}

}  // namespace

void KEEPINCLUDEPROBES(INCLUDEPROBES* PROBES) { PROBESKEPT = PROBES; }

std::string_view FOLDEROF(std::string_view PATH) {
  const std::size_t SLASH = PATH.rfind('/');
  if (SLASH == std::string_view::npos) return {};
  // "/x.inc" keeps "/" as its folder, since an empty answer would mean a name alone.
  return SLASH == 0 ? PATH.substr(0, 1) : PATH.substr(0, SLASH);
}

std::string JOINPATH(std::string_view FOLDER, std::string_view NAME) {
  std::string S = NAME.starts_with('/') || FOLDER.empty() ? std::string()
                  : FOLDER == "/"                         ? std::string("/")
                                                          : std::string(FOLDER) + "/";
  S += NAME;
  // "." parts are left out, and "//" is one "/".
  std::string R;
  std::size_t FROM = 0;
  while (FROM <= S.size()) {
    std::size_t TO = S.find('/', FROM);
    if (TO == std::string::npos) TO = S.size();
    const std::string_view PART = std::string_view(S).substr(FROM, TO - FROM);
    // An empty first part means a leading slash: "/a//./b" grows as "/", "/a/", "/a/b/" and loses
    // its last slash below. ".." parts stay as written.
    if (FROM == 0 && PART.empty())
      R = "/";
    else if (!PART.empty() && PART != ".")
      R += std::string(PART) + "/";
    FROM = TO + 1;
  }
  if (R.size() > 1) R.pop_back();
  return R.empty() ? std::string(".") : R;
}

INCLUDEROOTS INCLUDEROOTSOF(SITESYSTEM& SYS, const std::vector<std::string>& PATHS,
                            const std::vector<std::string>& INCLUDEPATH) {
  INCLUDEROOTS R;
  R.INCLUDEPATH = INCLUDEPATH;
  for (const std::string& P : PATHS) {
    // A path with "/." after it resolves only when it leads to a folder.
    std::string RESOLVED;
    // For "src/a.pas" the first try fails and the second resolves "src".
    if (SYS.RESOLVEPATH(P + "/.", RESOLVED) == 0 ||
        SYS.RESOLVEPATH(JOINPATH(FOLDEROF(P), "."), RESOLVED) == 0)
      R.ROOTS.push_back({RESOLVED, ""});
  }
  for (std::size_t I = 0; I < INCLUDEPATH.size(); ++I) {
    std::string RESOLVED;
    if (SYS.RESOLVEPATH(INCLUDEPATH[I], RESOLVED) == 0)
      R.ROOTS.push_back({RESOLVED, "include-" + std::to_string(I + 1) + "/"});
  }
  return R;
}

INCLUDEFILE SITEINCLUDES::FIND(std::string_view NAME, std::string_view FROM) {
  const std::vector<std::string> NAMES = INCLUDECANDIDATES(NAME);
  std::vector<std::string> FOLDERS{std::string(FOLDEROF(FROM))};
  for (const std::string& F : ROOTS.INCLUDEPATH) FOLDERS.push_back(F);
  for (const std::string& FOLDER : FOLDERS) {
    for (const std::string& TRIED : NAMES) {
      const std::string PATH = JOINPATH(FOLDER, TRIED);
      NAMEKIND KIND;
      std::string RESOLVED;
      if (SYS.PATHKIND(PATH, KIND, nullptr) != 0 || KIND != NAMEKIND::REGULAR ||
          SYS.RESOLVEPATH(PATH, RESOLVED) != 0) {
        if (PROBESKEPT != nullptr) PROBESKEPT->ABSENT.push_back(PATH);
        continue;
      }
      if (PROBESKEPT != nullptr) PROBESKEPT->PRESENT.push_back(PATH);
      // A file reached by a second route keeps its first path, and so one source page.
      const auto KNOWN = PATHOF.find(RESOLVED);
      const std::string& GIVEN = KNOWN != PATHOF.end() ? KNOWN->second : PATH;
      std::string SOURCE;
      // The first root wins: with roots "/p" and "/p/inc", "/p/inc/x.inc" becomes "inc/x.inc"
      // without an include prefix.
      for (const INCLUDEROOTS::ROOT& ROOT : ROOTS.ROOTS) {
        std::string REST;
        if (BELOW(RESOLVED, ROOT.RESOLVED, REST)) {
          SOURCE = ROOT.PREFIX + REST;
          break;
        }
      }
      // This ends the lookup; later folders are not tried.
      if (SOURCE.empty()) return INCLUDEFILE{INCLUDESTATUS::NOTFOLLOWED, {}, {}};
      INCLUDEFILE FOUND{INCLUDESTATUS::FOUND, {}, GIVEN};
      bool REGULAR = false;
      // Reads the resolved path, the one compared with the roots. A failure here also ends the
      // lookup, with nothing added to the maps.
      if (SYS.READREGULAR(SITESYSTEM::CURRENT, RESOLVED, FOUND.BYTES, REGULAR) != 0 || !REGULAR)
        return INCLUDEFILE{INCLUDESTATUS::NOTFOUND, {}, {}};
      if (KNOWN == PATHOF.end()) {
        PATHOF.emplace(RESOLVED, PATH);
        SOURCEOF.emplace(PATH, SOURCE);
      }
      return FOUND;
    }
  }
  return INCLUDEFILE{INCLUDESTATUS::NOTFOUND, {}, {}};
}

std::string SITEINCLUDES::SOURCENAMEOF(const std::string& PATH) const {
  const auto AT = SOURCEOF.find(PATH);
  return AT != SOURCEOF.end() ? AT->second : std::string();
}

int READSOURCEFILE(SITESYSTEM& SYS, const std::string& PATH, std::string& BYTES) {
  int HANDLE = -1;
  // BYTES is untouched when opening fails, but holds what was read so far when a later read fails.
  if (const int ERR = SYS.OPENSOURCE(SITESYSTEM::CURRENT, PATH, HANDLE)) return ERR;
  BYTES.clear();
  char BUF[1 << 16];
  int ERR = 0;
  for (;;) {
    std::size_t GOT = 0;
    ERR = SYS.READSOME(HANDLE, BUF, sizeof BUF, GOT);
    if (ERR != 0 || GOT == 0) break;
    BYTES.append(BUF, GOT);
  }
  SYS.CLOSE(HANDLE);
  return ERR;
}
