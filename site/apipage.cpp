// The API and source pages, at their plainest: a heading and the texts.

#include "site/apipage.h"

#include "html/escape.h"

// Turns a page record filled in beforehand into one complete HTML document, appended to OUT in
// page order from the doctype to the closing tag. Nothing is kept between calls, and each string
// taken from a record passes through ESCAPED before it joins the markup.
void WRITEAPIPAGE(const APIUNITPAGE& U, const PAGECOLOURS&, PAGEOUT& OUT) {
  OUT += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  OUT += ESCAPED(U.UNITNAME, ESCAPING::TEXT);
  OUT += "</title></head><body><main><h1>";
  OUT += ESCAPED(U.UNITNAME, ESCAPING::TEXT);
  OUT += "</h1>\n";
  for (const std::string& N : U.NOTES) OUT += "<p>" + ESCAPED(N, ESCAPING::TEXT) + "</p>\n";
  for (const APIENTRY& E : U.ENTRIES) {
    // The anchor stands inside a quoted attribute, so it takes ATTRIBUTE escaping, not TEXT.
    OUT += "<pre id=\"" + ESCAPED(E.ANCHOR, ESCAPING::ATTRIBUTE) + "\">";
    OUT += ESCAPED(E.TEXT, ESCAPING::TEXT);
    OUT += "</pre>\n";
  }
  OUT += "</main></body></html>\n";
}

void WRITESOURCEPAGE(const SOURCEPAGE& S, const PAGECOLOURS&, PAGEOUT& OUT) {
  OUT += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
  OUT += ESCAPED(S.PATH, ESCAPING::TEXT);
  OUT += "</title></head><body><main><h1>";
  OUT += ESCAPED(S.PATH, ESCAPING::TEXT);
  OUT += "</h1><pre>";
  OUT += ESCAPED(S.TEXT, ESCAPING::TEXT);
  OUT += "</pre></main></body></html>\n";
}
