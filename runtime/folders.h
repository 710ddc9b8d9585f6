// Folders made below an open folder, one name at a time.
#ifndef KAVRIN2A_RUNTIME_FOLDERS_H_
#define KAVRIN2A_RUNTIME_FOLDERS_H_

#include <string>

// Makes each folder of PATH ("/"-separated, relative) below the open folder AT that is not there
// yet, never through a link; empty names are passed over. Answers 0 or the error number.
int MAKEFOLDERS(int AT, const std::string& PATH);

#endif  // KAVRIN2A_RUNTIME_FOLDERS_H_
