// What stops a step short: a failed file operation (the operation, the file and the error number)
// or a fatal diagnostic of the source, which was shown where it was met. The step that meets one
// gives it back, and each caller passes it up at once; only a program's entry ends the process.
#ifndef KAVRIN2A_RUNTIME_FAILURE_H_
#define KAVRIN2A_RUNTIME_FAILURE_H_

#include <string>
#include <string_view>

struct [[nodiscard]] FAILURE {
  std::string_view OPERATION;  // "open", "create", "read" or "write"; empty for none
  std::string NAME;
  int ERR = 0;
  bool FATAL = false;  // a fatal diagnostic, shown already

  explicit operator bool() const { return FATAL || !OPERATION.empty(); }
};

// The failed OPERATION on the file NAME, with the system's error number ERR.
inline FAILURE FILEFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR) {
  return FAILURE{OPERATION, std::string(NAME), ERR, false};
}

// The fatal diagnostic of the source that stopped the run, shown where it was met.
inline FAILURE FATALFAILURE() { return FAILURE{{}, {}, 0, true}; }

#endif  // KAVRIN2A_RUNTIME_FAILURE_H_
