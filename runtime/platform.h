// What the program asks of the machine, and the process operations built on it. posix.cpp has the
// real platform; tests install a fake that keeps console and files in memory.
#ifndef KAVRIN2A_RUNTIME_PLATFORM_H_
#define KAVRIN2A_RUNTIME_PLATFORM_H_

#include <string>
#include <string_view>

struct PLATFORM {
  virtual ~PLATFORM() = default;
  // Standard output and standard error, bytes as they are.
  virtual void WRITEOUT(std::string_view BYTES) = 0;
  virtual void WRITEERR(std::string_view BYTES) = 0;
  // Whether standard output is a terminal, so that colour and clearing are wanted.
  virtual bool OUTISTERMINAL() = 0;
  // Whether the console's character set, taken from the locale, is UTF-8.
  virtual bool UTF8CONSOLE() = 0;
  // The command-line arguments after the program name.
  virtual int ARGCOUNT() = 0;
  virtual std::string ARG(int I) = 0;  // 1-based
  // File operations answer 0 or the system's error number. A directory is refused by OPENIN.
  virtual int OPENIN(const std::string& NAME, int& HANDLE) = 0;
  virtual int READ(int HANDLE, char* BUF, int SIZE, int& GOT) = 0;  // GOT 0 at the end
  virtual int CREATE(const std::string& NAME, int& HANDLE) = 0;      // creates or replaces
  virtual int WRITE(int HANDLE, std::string_view BYTES) = 0;
  virtual int CLOSE(int HANDLE) = 0;
  // The system's text for an error number.
  virtual std::string ERRORTEXT(int ERR) = 0;
  // Ends the process with STATUS.
  [[noreturn]] virtual void EXIT(int STATUS) = 0;
};

// Makes P the platform of every runtime call, and starts the console afresh (no colour set).
void INSTALLPLATFORM(PLATFORM& P);
// The installed platform.
PLATFORM& THEPLATFORM();

// The number of command-line arguments, and argument I (1-based) whole.
int PARAMCOUNT();
std::string PARAMSTR(int I);

// Every way out of the program: resets the console colour when one was set on a terminal, then
// ends the process with STATUS.
[[noreturn]] void HALT(int STATUS);

// Reports a failed file operation on standard error as
// kavrin2a: cannot OPERATION "NAME": REASON
// and halts with the error number as exit status.
[[noreturn]] void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR);

#endif  // KAVRIN2A_RUNTIME_PLATFORM_H_
