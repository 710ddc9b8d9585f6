// Bytes moved through a descriptor whole, going on after interruptions and short transfers.
#ifndef KAVRIN2A_RUNTIME_TRANSFER_H_
#define KAVRIN2A_RUNTIME_TRANSFER_H_

#include <cstddef>
#include <string>
#include <string_view>

// Writes all of BYTES to FD: 0, or the error number (ENOSPC for a write that takes nothing).
int WRITEALL(int FD, std::string_view BYTES);

// Reads at most SIZE bytes of FD into BUF, GOT of them (0 at the end): 0 or the error number.
int READSOME(int FD, char* BUF, std::size_t SIZE, std::size_t& GOT);

// Reads FD from where it stands to its end into BYTES: 0 or the error number.
int READREST(int FD, std::string& BYTES);

#endif  // KAVRIN2A_RUNTIME_TRANSFER_H_
