// The whole run in-process: settings, loading, extraction and every page, on a platform that
// keeps the files in memory, so that the figure is the program's own work without the disk.
//
// usage: kavrin2a_bench [benchmark flags] UNIT.pas [kavrin.ini]

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fakeplatform.h"

namespace {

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
  // Files in memory, the console kept in a string, the exit thrown back to the benchmark.
  FAKEPLATFORM P;
  P.ARGS = {"unit.pas"};
  int STATUS = -1;
  std::size_t WRITTEN = 0;  // bytes of the pages
  for (auto _ : STATE) {
    P.FILES.clear();
    P.WRITTEN.clear();
    P.OUT.clear();
    P.FILES["unit.pas"] = SOURCE;
    P.FILES["kavrin.ini"] = SETTINGS;
    STATUS = P.RUN();
  }
  if (STATUS != 0) STATE.SkipWithError("the run did not complete");
  for (const std::string& PAGE : P.WRITTEN) WRITTEN += P.FILES[PAGE].size();
  STATE.SetBytesProcessed(static_cast<std::int64_t>(STATE.iterations() * SOURCE.size()));
  STATE.counters["pages"] = static_cast<double>(P.WRITTEN.size());
  STATE.counters["written"] = static_cast<double>(WRITTEN);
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
