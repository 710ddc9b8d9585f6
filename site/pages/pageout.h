// The bytes of a file of the site on their way out, gathered into pieces of some 64 KiB, so that
// the project's large files are never held whole.
#ifndef KAVRIN2A_SITE_PAGES_PAGEOUT_H_
#define KAVRIN2A_SITE_PAGES_PAGEOUT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// Bytes appended in order, handed on a piece at a time: each piece goes to TAKE once the bytes
// gathered reach PIECESIZE, and the rest at FLUSH or when the PAGEOUT is destroyed.
class PAGEOUT {
 public:
  using TAKER = std::function<void(std::string_view)>;
  static constexpr std::size_t PIECESIZE = std::size_t{1} << 16;

  explicit PAGEOUT(TAKER TAKE) : TAKE(std::move(TAKE)) { BUF.reserve(2 * PIECESIZE); }
  ~PAGEOUT() { FLUSH(); }
  PAGEOUT(const PAGEOUT&) = delete;
  PAGEOUT& operator=(const PAGEOUT&) = delete;

  PAGEOUT& operator+=(std::string_view BYTES) {
    BUF.append(BYTES);
    if (BUF.size() >= PIECESIZE) FLUSH();
    return *this;
  }
  PAGEOUT& operator+=(char C) {
    BUF += C;
    if (BUF.size() >= PIECESIZE) FLUSH();
    return *this;
  }
  // Hands on what is gathered.
  void FLUSH() {
    if (BUF.empty()) return;
    TAKE(BUF);
    BUF.clear();
  }

 private:
  TAKER TAKE;
  std::string BUF;
};

// The bytes that WRITE gives its PAGEOUT, whole.
inline std::string GATHERED(const std::function<void(PAGEOUT&)>& WRITE) {
  std::string WHOLE;
  {
    PAGEOUT OUT([&](std::string_view B) { WHOLE += B; });
    WRITE(OUT);
  }
  return WHOLE;
}

#endif  // KAVRIN2A_SITE_PAGES_PAGEOUT_H_
