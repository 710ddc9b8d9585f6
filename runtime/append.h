// A file of an open folder written at its end: a record that grows while a run goes on.
#ifndef KAVRIN2A_RUNTIME_APPEND_H_
#define KAVRIN2A_RUNTIME_APPEND_H_

#include <string>
#include <string_view>

// Opens the regular file NAME of the open folder FOLDER for writing at its end, without following
// a link and without waiting should it be something else: 0 with its descriptor in FD, or the
// error number (EINVAL for a name that is no regular file).
int OPENAPPEND(int FOLDER, const std::string& NAME, int& FD);

// Writes all of BYTES at the end of the file FD, in one write wherever the system takes it in
// one, so that a process killed meanwhile leaves a beginning of them at most: 0 or the error
// number.
int APPEND(int FD, std::string_view BYTES);

// Closes FD; a failure is of no account, as every byte has been written.
void CLOSEAPPEND(int FD);

#endif  // KAVRIN2A_RUNTIME_APPEND_H_
