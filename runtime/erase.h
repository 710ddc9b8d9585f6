// Files removed below an open folder by the names of their path, one folder at a time, so that a
// path of any depth takes a bounded number of descriptors and no link is ever followed.
#ifndef KAVRIN2A_RUNTIME_ERASE_H_
#define KAVRIN2A_RUNTIME_ERASE_H_

#include <span>
#include <string>

// Removes the file or link named by PARTS below the open folder FOLDER (PARTS holds the names of
// the folders on the way and then the file's own name, none of them empty, "." or ".."), then
// each folder on the way that the removal left empty, innermost first; FOLDER itself stays. No
// link is followed, on the way down or up, and at most two descriptors besides FOLDER are open
// at any time, however deep the path. A folder on the way is entered by its name in the one above
// it, and left for the one above it only while that is still the folder it was entered from.
// Answers 0 when the file is gone (also when it or a folder on its way did not exist, or a name
// on the way is no folder); EISDIR when the file's name is a folder, which stays; otherwise the
// error of the step that failed, with the file where it was. A folder that still holds anything
// stays, and so do the folders above it.
int ERASEBELOW(int FOLDER, std::span<const std::string> PARTS);

#endif  // KAVRIN2A_RUNTIME_ERASE_H_
