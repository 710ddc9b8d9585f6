// The site's own encoding of numbers and texts, in the workers' pipes and in the records of a
// run: a number of four or eight bytes, low byte first; a text as its length and its bytes.
#ifndef KAVRIN2A_SITE_WIRE_H_
#define KAVRIN2A_SITE_WIRE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline void PUT32(std::string& S, std::uint32_t N) {
  for (int I = 0; I < 4; ++I) S += static_cast<char>((N >> (8 * I)) & 0xFF);
}

inline void PUT64(std::string& S, std::uint64_t N) {
  PUT32(S, static_cast<std::uint32_t>(N));
  PUT32(S, static_cast<std::uint32_t>(N >> 32));
}

inline void PUTBYTES(std::string& S, std::string_view T) {
  PUT32(S, static_cast<std::uint32_t>(T.size()));
  S += T;
}

// Takes from the front of bytes that may come from outside; once something is missing or wrong
// every later take fails too.
struct BYTETAKER {
  std::string_view REST;
  bool GOOD = true;

  std::uint32_t N32() {
    if (REST.size() < 4) GOOD = false;
    if (!GOOD) return 0;
    std::uint32_t N = 0;
    for (int I = 0; I < 4; ++I) N |= std::uint32_t{static_cast<unsigned char>(REST[I])} << (8 * I);
    REST.remove_prefix(4);
    return N;
  }
  std::uint64_t N64() {
    const std::uint64_t LOW = N32();
    return LOW | std::uint64_t{N32()} << 32;
  }
  std::string_view BYTES() {
    const std::uint32_t N = N32();
    if (REST.size() < N) GOOD = false;
    if (!GOOD) return {};
    const std::string_view T = REST.substr(0, N);
    REST.remove_prefix(N);
    return T;
  }
  // A count of entries, each at least LEAST bytes long.
  std::uint32_t COUNT(std::size_t LEAST) {
    const std::uint32_t N = N32();
    if (N > REST.size() / LEAST) GOOD = false;
    return GOOD ? N : 0;
  }
};

#endif  // KAVRIN2A_SITE_WIRE_H_
