// The head of a project page as the tests expect it, written out by hand: the style with the
// colours of the page's backgrounds and texts, the script a page runs in the shell, the page's
// own bar and its heading.
#ifndef KAVRIN2A_TESTS_SITE_PAGEHEAD_H_
#define KAVRIN2A_TESTS_SITE_PAGEHEAD_H_

#include <string>

// The colours of a project page: page text, bar, bar text, selected entry, its text, heading
// bars, their text.
struct EXPECTEDCOLOURS {
  const char *PT, *BAR, *BT, *SEL, *ST, *HEAD, *HT;
};

// With no settings: light grey bars, a white selected entry, black text everywhere.
inline constexpr EXPECTEDCOLOURS NOCOLOURS{"#000000", "#E4E4E4", "#000000", "#FFFFFF",
                                           "#000000", "#F0F0F0", "#000000"};

// The head of the project page THIS: 0 units, 1 names, 2 object types, 3 coverage.
inline std::string PAGEHEAD(int THIS, const EXPECTEDCOLOURS& C) {
  static const char* const TITLES[] = {"Units", "Names", "Object types", "Coverage"};
  static const char* const FILES[] = {"units.htm", "names.htm", "hierarchy.htm", "coverage.htm"};
  const std::string PT = C.PT, BT = C.BT;
  std::string S = std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n") +
                  "<title>" + TITLES[THIS] + "</title>\n<style>\n" +
                  "body{margin:0;background:#FFFFFF;color:" + PT + "}\n" +
                  "a,a:visited{color:" + PT + "}\n" +
                  ".kavrin-pagebar{background:" + C.BAR + ";color:" + BT + ";padding:4px}\n" +
                  ".kavrin-pagebar a,.kavrin-pagebar a:visited{color:" + BT +
                  ";margin-right:1em}\n" +
                  ".kavrin-pagebar b{background:" + C.SEL + ";color:" + C.ST +
                  ";margin-right:1em;padding:0 4px}\n" +
                  "h1,h2,th{background:" + C.HEAD + ";color:" + C.HT + ";padding:2px 4px}\n" +
                  "h2 a,h2 a:visited{color:" + C.HT + "}\n" +
                  "h1,h2{margin:0 0 8px 0}\n" +
                  "html.kavrin-framed .kavrin-pagebar{display:none}\n"
                  ".kavrin-unit{content-visibility:auto}\n" +
                  "</style>\n<script>\n" +
                  "if(window.top!==window.self){document.documentElement.className=" +
                  "\"kavrin-framed\";\nwindow.addEventListener(\"pageshow\",function(){" +
                  "parent.postMessage(\"kavrin2a-page:" + FILES[THIS] + "\",\"*\");});\n" +
                  "window.addEventListener(\"pagehide\",function(){" +
                  "parent.postMessage(\"kavrin2a-page:\",\"*\");});\n" +
                  "document.addEventListener(\"keydown\",function(E){" +
                  "if(E.key===\"/\"&&!E.ctrlKey&&!E.altKey&&!E.metaKey){E.preventDefault();" +
                  "parent.postMessage(\"kavrin2a-search\",\"*\");}});}\n</script>\n" +
                  "</head>\n<body>\n<div class=\"kavrin-pagebar\">";
  for (int I = 0; I < 4; ++I)
    S += I == THIS ? std::string("<b>") + TITLES[I] + "</b>"
                   : std::string("<a href=\"") + FILES[I] + "\">" + TITLES[I] + "</a>";
  return S + "</div>\n<h1>" + TITLES[THIS] + "</h1>\n";
}

#endif  // KAVRIN2A_TESTS_SITE_PAGEHEAD_H_
