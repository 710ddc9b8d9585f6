// Making folders below an open folder.

#include "runtime/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int MAKEFOLDERS(int AT, const std::string& PATH) {
  int HERE = AT;
  int ERR = 0;
  for (std::size_t FROM = 0; FROM <= PATH.size() && ERR == 0;) {
    std::size_t TO = PATH.find('/', FROM);
    if (TO == std::string::npos) TO = PATH.size();
    const std::string NAME = PATH.substr(FROM, TO - FROM);
    FROM = TO + 1;
    if (NAME.empty()) continue;
    if (::mkdirat(HERE, NAME.c_str(), 0777) != 0 && errno != EEXIST) {
      ERR = errno;
      break;
    }
    const int NEXT = ::openat(HERE, NAME.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (NEXT < 0) ERR = errno;
    if (HERE != AT) ::close(HERE);
    HERE = NEXT < 0 ? AT : NEXT;
  }
  if (HERE != AT) ::close(HERE);
  return ERR;
}
