// The whole run in-process: settings, loading, extraction and every page, on a platform that
// keeps the files in memory, so that the figure is the program's own work without the disk.
//
// usage: kavrin2a_bench [benchmark flags] UNIT.pas [kavrin.ini]

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "kavrin2a.h"
#include "runtime/platform.h"

namespace {

struct HALTED {
  int STATUS;
};

// Files in memory, the console dropped, the exit thrown back to the benchmark.
struct MEMORYPLATFORM final : PLATFORM {
  std::map<std::string, std::string> FILES;
  struct OPENED {
    std::string* TEXT;
    std::size_t AT;
  };
  std::map<int, OPENED> HANDLES;
  int NEXTHANDLE = 3;
  std::size_t WRITTEN = 0;  // bytes of pages and settings written

  void WRITEOUT(std::string_view) override {}
  void WRITEERR(std::string_view) override {}
  bool OUTISTERMINAL() override { return false; }
  bool UTF8CONSOLE() override { return false; }
  int ARGCOUNT() override { return 1; }
  std::string ARG(int) override { return "unit.pas"; }
  int OPENIN(const std::string& NAME, int& H) override {
    const auto IT = FILES.find(NAME);
    if (IT == FILES.end()) return ENOENT;
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{&IT->second, 0};
    return 0;
  }
  int READ(int H, char* BUF, int SIZE, int& GOT) override {
    OPENED& O = HANDLES.at(H);
    const std::size_t N = O.TEXT->copy(BUF, static_cast<std::size_t>(SIZE), O.AT);
    O.AT += N;
    GOT = static_cast<int>(N);
    return 0;
  }
  int CREATE(const std::string& NAME, int& H) override {
    std::string& TEXT = FILES[NAME];
    TEXT.clear();
    H = NEXTHANDLE++;
    HANDLES[H] = OPENED{&TEXT, 0};
    return 0;
  }
  int WRITE(int H, std::string_view B) override {
    HANDLES.at(H).TEXT->append(B);
    WRITTEN += B.size();
    return 0;
  }
  int CLOSE(int H) override {
    HANDLES.erase(H);
    return 0;
  }
  std::string ERRORTEXT(int E) override { return "error " + std::to_string(E); }
  [[noreturn]] void EXIT(int S) override { throw HALTED{S}; }
};

std::string SOURCE;
std::string SETTINGS = "[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\nVARINFO=YES\r\n";

std::string SLURP(const char* NAME) {
  std::ifstream IN(NAME, std::ios::binary);
  if (!IN) {
    std::fprintf(stderr, "kavrin2a_bench: cannot read %s\n", NAME);
    std::exit(2);
  }
  return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
}

// Arg 1: the document comes fresh from the system in every run, as in a process of its own, so
// that the figure holds the first touch of every page it uses. Arg 0: it comes from memory that
// the allocator kept from the run before, so that the figure is the program's own work.
void WHOLERUN(benchmark::State& STATE) {
  const bool FRESH = STATE.range(0) != 0;
  mallopt(M_MMAP_THRESHOLD, FRESH ? 1024 * 1024 : 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, FRESH ? 128 * 1024 : 64 * 1024 * 1024);
  MEMORYPLATFORM P;
  INSTALLPLATFORM(P);
  int STATUS = -1;
  for (auto _ : STATE) {
    P.FILES.clear();
    P.FILES["unit.pas"] = SOURCE;
    P.FILES["kavrin.ini"] = SETTINGS;
    P.WRITTEN = 0;
    try {
      KAVRIN2A();
    } catch (const HALTED& H) {
      STATUS = H.STATUS;
    }
  }
  if (STATUS != 0) STATE.SkipWithError("the run did not complete");
  STATE.SetBytesProcessed(static_cast<std::int64_t>(STATE.iterations() * SOURCE.size()));
  STATE.counters["pages"] = static_cast<double>(P.FILES.size() - 2);
  STATE.counters["written"] = static_cast<double>(P.WRITTEN);
}
BENCHMARK(WHOLERUN)->ArgName("fresh")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kavrin2a_bench [benchmark flags] UNIT.pas [kavrin.ini]\n");
    return 2;
  }
  SOURCE = SLURP(argv[1]);
  if (argc == 3) SETTINGS = SLURP(argv[2]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
