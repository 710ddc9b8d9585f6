// Writing the index for programs.

#include "site/pages/indexjson.h"

#include <algorithm>

#include "html/escape.h"
#include "site/pages/addresses.h"
#include "site/run/options.h"
#include "site/pages/projectpages.h"

void JSONINTO(std::string& S, std::string_view TEXT) {
  S += '"';
  while (!TEXT.empty()) {
    // A run of ASCII is escaped at once: its bytes are all characters of their own.
    std::size_t ASCII = 0;
    while (ASCII < TEXT.size() && static_cast<unsigned char>(TEXT[ASCII]) < 0x80) ++ASCII;
    if (ASCII > 0) {
      ESCAPEINTO(S, TEXT.substr(0, ASCII), ESCAPING::JSON);
      TEXT.remove_prefix(ASCII);
      continue;
    }
    const std::size_t N = UTF8LENGTH(TEXT);
    if (N == 0)
      S += "\xEF\xBF\xBD";
    else
      ESCAPEINTO(S, TEXT.substr(0, N), ESCAPING::JSON);
    TEXT.remove_prefix(N == 0 ? 1 : N);
  }
  S += '"';
}

std::string JSONTEXT(std::string_view TEXT) {
  std::string S;
  JSONINTO(S, TEXT);
  return S;
}

namespace {

std::string TEXTORNULL(bool GIVEN, std::string_view TEXT) {
  return GIVEN ? JSONTEXT(TEXT) : "null";
}

}  // namespace

std::string UNITFIELDSJSON(const UNIT& U, const UNITRESULT& R) {
  const bool READ = U.REFUSED.empty();
  std::string S =
      "{\"path\": " + JSONTEXT(U.PATH) + ", \"folder\": " + TEXTORNULL(READ, U.REL) +
      ", \"name\": " + TEXTORNULL(READ && !R.UNITNAME.empty(), R.UNITNAME) +
      ", \"status\": " + (R.AT == OUTCOME::COMPLETED ? "\"documented\"" : "\"failed\"") +
      ", \"fatal\": ";
  // The fatal line that the console shows: the diagnostic that ended the run, or the failure.
  const auto FATAL = [&](int LINE, std::string_view TEXT) {
    return S + "{\"line\": " + std::to_string(LINE) + ", \"text\": " + JSONTEXT(TEXT) + "}";
  };
  if (R.AT == OUTCOME::FATAL && !R.DIAGNOSTICS.empty())
    return FATAL(R.DIAGNOSTICS.back().LINE, R.DIAGNOSTICS.back().TEXT);
  if (R.AT == OUTCOME::FAILED) return FATAL(0, R.FAILURE);
  return S + "null";
}

namespace {

// Adds the entry of the declaration D of unit U with its result R to S.
void DECLARATIONINTO(std::string& S, const UNIT& U, const UNITRESULT& R,
                     const SITEDECLARATION& D) {
  const std::string_view OWNER = R.OWNEROF(D);
  S += "{\"kind\": ";
  JSONINTO(S, KINDNAMEOF(D.KIND));
  S += ", \"name\": ";
  JSONINTO(S, R.NAMEOF(D));
  S += ", \"owner\": ";
  if (OWNER.empty())
    S += "null";
  else
    JSONINTO(S, OWNER);
  S += ", \"line\": ";
  S += std::to_string(D.LINE);
  S += D.DOCUMENTED ? ", \"documented\": true" : ", \"documented\": false";
  S += ", \"page\": ";
  S += TEXTORNULL(D.PAGE != 0, U.REL + "/" + std::string(R.PAGEOF(D)));
  S += '}';
}

// The totals of coverage: "declared" and "documented".
std::string TOTALSJSON(const SHARE& S) {
  return "{\"declared\": " + std::to_string(S.DECLARED) +
         ", \"documented\": " + std::to_string(S.DOCUMENTED) + "}";
}

// The fields of the site's own reading of unit U: its used units, its totals and its index file.
std::string READINGJSON(const UNIT& U, const UNITRESULT& R) {
  std::string S = ", \"uses\": [";
  for (std::size_t I = 0; I < R.USES.size(); ++I) S += (I == 0 ? "" : ", ") + JSONTEXT(R.USES[I]);
  const bool LISTED = U.REFUSED.empty() && R.READ && HASAPIFILES(U.REL);
  SHARE OWN;
  OWN.DECLARED = R.DECLARATIONS.size();
  for (const SITEDECLARATION& D : R.DECLARATIONS) OWN.DOCUMENTED += COUNTSDOCUMENTED(R, D);
  return S + "], \"totals\": " + TOTALSJSON(OWN) +
         ", \"json\": " + TEXTORNULL(LISTED, UNITJSONOF(U.REL));
}

}  // namespace

void WRITEINDEXJSON(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                    PAGEOUT& S) {
  S += "{\"version\": 2, \"totals\": " + TOTALSJSON(SHAREOF(RESULTS)) + ", \"units\": [";
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    S += I == 0 ? "\n" : ",\n";
    S += UNITFIELDSJSON(UNITS[I], RESULTS[I]) + READINGJSON(UNITS[I], RESULTS[I]) +
         ", \"declarations\": [";
    std::string LINES;  // the unit's declarations, added to S at once
    for (std::size_t J = 0; J < RESULTS[I].DECLARATIONS.size(); ++J) {
      LINES += J == 0 ? "\n" : ",\n";
      DECLARATIONINTO(LINES, UNITS[I], RESULTS[I], RESULTS[I].DECLARATIONS[J]);
    }
    S += LINES + "]}";
  }
  S += "]}\n";
}

std::string INDEXJSON(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  return GATHERED([&](PAGEOUT& OUT) { WRITEINDEXJSON(UNITS, RESULTS, OUT); });
}
