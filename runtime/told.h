// The names a stager (runtime/replace.h) tells its platform before it creates them
// (PLATFORM::CREATING): the files, the temporary names it may give them, and the mark. A platform
// that hands out one folder to many runs learns in this way which names a run may take, before
// the run takes any.
#ifndef KAVRIN2A_RUNTIME_TOLD_H_
#define KAVRIN2A_RUNTIME_TOLD_H_

#include <string>
#include <vector>

struct PLATFORM;

// What is told first after a fresh start when the files NAMES are the first that are staged, by
// the stager of the process numbered PROCESS: the files, the temporary names the stager may give
// them, and the mark.
std::vector<std::string> FIRSTTOLD(const std::vector<std::string>& NAMES, unsigned PROCESS);

// What one stager has told its platform; it starts with nothing told. Each name is told once, and
// only to a platform that wants it (PLATFORM::WANTSCREATING); a platform's refusal is answered
// and nothing of that telling is kept as told.
class TOLDNAMES {
 public:
  // Whether NAME is to be told to P before it is created for a file.
  bool WANTSTOLD(PLATFORM& P, const std::string& NAME) const;
  // Tells P of the files NAMES not told yet, once each, with a temporary number for each beyond
  // those up to NEXT - 1 that may have been taken, and the mark with the first of them: 0 or the
  // platform's answer.
  int TELLFILES(PLATFORM& P, const std::vector<std::string>& NAMES, unsigned NEXT);
  // Before the temporary number N is taken: tells P of it, with as many again to spare, when it
  // has not been told yet.
  int TELLNUMBER(PLATFORM& P, unsigned N);
  // Takes what FIRSTTOLD(NAMES) answers as told already, in place of all told so far.
  void TOLDBEFORE(const std::vector<std::string>& NAMES);

 private:
  std::vector<std::string> FILES;  // the files told
  unsigned UPTO = 0;               // the temporary numbers told, both names of each
  bool MARK = false;
};

#endif  // KAVRIN2A_RUNTIME_TOLD_H_
