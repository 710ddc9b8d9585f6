// A unit's result as bytes: numbers as four bytes, lowest first; texts as their length and bytes.

#include <cstring>

#include "site/site.h"

namespace {

void PUTNUMBER(std::string& S, std::uint32_t N) {
  for (int I = 0; I < 4; ++I) S += static_cast<char>((N >> (8 * I)) & 0xFF);
}

void PUTTEXT(std::string& S, std::string_view T) {
  PUTNUMBER(S, static_cast<std::uint32_t>(T.size()));
  S += T;
}

// Takes from the front of the bytes; once something is missing every later take fails too.
struct READER {
  std::string_view REST;
  bool GOOD = true;

  std::uint32_t NUMBER() {
    if (REST.size() < 4) GOOD = false;
    if (!GOOD) return 0;
    std::uint32_t N = 0;
    for (int I = 0; I < 4; ++I) N |= std::uint32_t{static_cast<unsigned char>(REST[I])} << (8 * I);
    REST.remove_prefix(4);
    return N;
  }
  std::string TEXT() {
    const std::uint32_t N = NUMBER();
    if (REST.size() < N) GOOD = false;
    if (!GOOD) return {};
    std::string T(REST.substr(0, N));
    REST.remove_prefix(N);
    return T;
  }
  // A count of entries, each at least four bytes long.
  std::uint32_t COUNT() {
    const std::uint32_t N = NUMBER();
    if (N > REST.size() / 4) GOOD = false;
    return GOOD ? N : 0;
  }
};

}  // namespace

std::string ENCODE(const UNITRESULT& R) {
  std::string S;
  PUTNUMBER(S, static_cast<std::uint32_t>(R.AT));
  PUTTEXT(S, R.UNITNAME);
  for (const std::uint32_t N : {R.CONSTS, R.TYPES, R.VARS, R.OBJECTS, R.HINTS, R.WARNINGS})
    PUTNUMBER(S, N);
  PUTNUMBER(S, static_cast<std::uint32_t>(R.DIAGNOSTICS.size()));
  for (const DIAGNOSTIC& D : R.DIAGNOSTICS) {
    PUTNUMBER(S, D.KIND);
    PUTNUMBER(S, D.LINE);
    PUTTEXT(S, D.TEXT);
  }
  PUTTEXT(S, R.FAILURE);
  PUTNUMBER(S, static_cast<std::uint32_t>(R.ERR));
  PUTNUMBER(S, static_cast<std::uint32_t>(R.OBJECTTYPES.size()));
  for (const OBJECTTYPE& O : R.OBJECTTYPES) {
    PUTTEXT(S, O.NAME);
    PUTTEXT(S, O.ANCESTOR);
    PUTTEXT(S, O.PAGE);
  }
  PUTNUMBER(S, static_cast<std::uint32_t>(R.DECLARATIONS.size()));
  for (const SITEDECLARATION& D : R.DECLARATIONS) {
    PUTNUMBER(S, D.KIND | (D.DOCUMENTED ? 0x100u : 0u));
    PUTTEXT(S, D.NAME);
    PUTTEXT(S, D.OWNER);
    PUTNUMBER(S, D.LINE);
    PUTTEXT(S, D.PAGE);
  }
  PUTNUMBER(S, static_cast<std::uint32_t>(R.STRAYTAGS.size()));
  for (const STRAYTAG& T : R.STRAYTAGS) {
    PUTNUMBER(S, T.KIND);
    PUTNUMBER(S, T.LINE);
  }
  return S + ENCODENAMES(R.FILES);
}

bool DECODE(std::string_view BYTES, UNITRESULT& R) {
  READER IN{BYTES};
  const std::uint32_t AT = IN.NUMBER();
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
  R.DECLARATIONS.resize(IN.COUNT());
  for (SITEDECLARATION& D : R.DECLARATIONS) {
    const std::uint32_t KIND = IN.NUMBER();
    D.KIND = static_cast<std::uint8_t>(KIND & 0xFF);
    D.DOCUMENTED = (KIND & 0x100) != 0;
    D.NAME = IN.TEXT();
    D.OWNER = IN.TEXT();
    D.LINE = IN.NUMBER();
    D.PAGE = IN.TEXT();
  }
  R.STRAYTAGS.resize(IN.COUNT());
  for (STRAYTAG& T : R.STRAYTAGS) {
    T.KIND = static_cast<std::uint8_t>(IN.NUMBER());
    T.LINE = IN.NUMBER();
  }
  return IN.GOOD && DECODENAMES(IN.REST, R.FILES);
}

std::string ENCODENAMES(const std::vector<std::string>& NAMES) {
  std::string S;
  PUTNUMBER(S, static_cast<std::uint32_t>(NAMES.size()));
  for (const std::string& N : NAMES) PUTTEXT(S, N);
  return S;
}

bool DECODENAMES(std::string_view BYTES, std::vector<std::string>& NAMES) {
  READER IN{BYTES};
  NAMES.resize(IN.COUNT());
  for (std::string& N : NAMES) N = IN.TEXT();
  return IN.GOOD && IN.REST.empty();
}
