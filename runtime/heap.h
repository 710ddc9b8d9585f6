// The one allocator of the document's 256-byte string buffers and its free figure.
#ifndef KAVRIN2A_RUNTIME_HEAP_H_
#define KAVRIN2A_RUNTIME_HEAP_H_

#include <cstdint>

constexpr int STRINGBUFFER = 256;
// The budget from which the free figure counts down: 64 MiB.
constexpr std::int32_t HEAPBUDGET = 64 * 1024 * 1024;

// A string buffer whose text needs SIZE bytes (at most STRINGBUFFER), as a handle that is never 0,
// and its return. The buffer takes SIZE bytes of memory (2 at the least) and one for its tag, but
// it is counted as STRINGBUFFER bytes held, whatever it holds. A run that needs more buffers than
// the machine can give ends with the failure on standard error.
std::uint32_t GETBUFFER(int SIZE);
// Returning a buffer that is not held, one returned already or a handle never given, is the
// caller's mistake: a debug build stops there, a release build passes over it and leaves the
// count as it is.
void FREEBUFFER(std::uint32_t HANDLE);
// The memory of the buffer of HANDLE.
extern char* HEAPARENA;
inline void* BUFFERAT(std::uint32_t HANDLE) { return HEAPARENA + HANDLE; }
// The budget minus the STRINGBUFFER bytes of every buffer that is held; it comes back to the same
// figure once every buffer taken in between has been returned.
std::int32_t MEMAVAIL();

#endif  // KAVRIN2A_RUNTIME_HEAP_H_
