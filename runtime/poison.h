// Marks on memory that only the address sanitizer sees: room not in use, or in use again.
#ifndef KAVRIN2A_RUNTIME_POISON_H_
#define KAVRIN2A_RUNTIME_POISON_H_

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KAVRIN2A_POISONMEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIN2A_POISONMEMORY 1
#endif
#endif
#if defined(KAVRIN2A_POISONMEMORY)
#include <sanitizer/asan_interface.h>
#endif

// Marks SIZE bytes from AT as room not in use, or in use again: the unused room of the document's
// shared tables, so that a read past what a run has filled is reported where it happens. Only the
// address sanitizer sees the marks.
inline void POISONMEMORY([[maybe_unused]] const void* AT, [[maybe_unused]] std::size_t SIZE) {
#if defined(KAVRIN2A_POISONMEMORY)
  ASAN_POISON_MEMORY_REGION(AT, SIZE);
#endif
}
inline void UNPOISONMEMORY([[maybe_unused]] const void* AT, [[maybe_unused]] std::size_t SIZE) {
#if defined(KAVRIN2A_POISONMEMORY)
  ASAN_UNPOISON_MEMORY_REGION(AT, SIZE);
#endif
}

#endif  // KAVRIN2A_RUNTIME_POISON_H_
