// The element that loads the page script.

#include "site/pages/pageaddress.h"

#include "html/escape.h"

std::string PAGESCRIPT(std::string_view ROOT) {
  return "<script src=\"" + ESCAPED(ROOT, ESCAPING::PATH) + std::string(PAGESCRIPTNAME) +
         "\"></script>\n";
}
