// The elements that load the page script and link a style sheet.

#include "site/pages/pageaddress.h"

#include "html/escape.h"

std::string PAGESCRIPT(std::string_view ROOT) {
  return "<script src=\"" + ESCAPED(ROOT, ESCAPING::PATH) + std::string(PAGESCRIPTNAME) +
         "\"></script>\n";
}

std::string STYLELINK(std::string_view ROOT, std::string_view NAME) {
  return "<link rel=\"stylesheet\" href=\"" + ESCAPED(ROOT, ESCAPING::PATH) + std::string(NAME) +
         "\">\n";
}
