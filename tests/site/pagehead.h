// The head of a project page as the tests expect it, written out by hand: the links to the
// style sheet and the page script of the site's folder, the page's own bar and its heading, and
// its end; and the style sheet with the colours of the page's backgrounds and texts.
#ifndef KAVRIN2A_TESTS_SITE_PAGEHEAD_H_
#define KAVRIN2A_TESTS_SITE_PAGEHEAD_H_

#include <string>

// The colours of a project page: page text, bar, bar text, selected entry, its text, heading
// bars, their text; and whether the settings give no colour, so that the page holds the dark
// colours for a reader who prefers them too.
struct EXPECTEDCOLOURS {
  const char *PT, *BAR, *BT, *SEL, *ST, *HEAD, *HT;
  bool DARK;
};

// With no settings: light grey bars, a white selected entry, black text everywhere; for a reader
// who prefers dark pages, a page of #181818, bars of #333333 and #262626, and light grey text.
inline constexpr EXPECTEDCOLOURS NOCOLOURS{"#000000", "#E4E4E4", "#000000", "#FFFFFF",
                                           "#000000", "#F0F0F0", "#000000", true};

// The rules that give a project page the colours C on a page of PAGE.
inline std::string COLOURRULESOF(const std::string& PAGE, const EXPECTEDCOLOURS& C) {
  const std::string PT = C.PT, BT = C.BT, HT = C.HT;
  return "body{background:" + PAGE + ";color:" + PT + "}\n" +
         "a,a:visited{color:" + PT + "}\n" +
         ".kavrin-pagebar{background:" + C.BAR + ";color:" + BT + "}\n" +
         ".kavrin-pagebar a,.kavrin-pagebar a:visited{color:" + BT + "}\n" +
         ".kavrin-pagebar b{background:" + C.SEL + ";color:" + C.ST + "}\n" +
         "h1,h2,th{background:" + C.HEAD + ";color:" + HT + "}\n" +
         "h2 a,h2 a:visited{color:" + HT + "}\n";
}

// The style sheet of the project pages, kavrin2a-pages.css, with the colours C: those of the
// page's backgrounds and texts, the layout, and the dark colours where the settings give none.
inline std::string PAGESTYLE(const EXPECTEDCOLOURS& C) {
  static constexpr EXPECTEDCOLOURS DARK{"#E8E8E8", "#333333", "#E8E8E8", "#181818",
                                        "#E8E8E8", "#262626", "#E8E8E8", true};
  std::string S = COLOURRULESOF("#FFFFFF", C) +
                  "body{margin:0;overflow-wrap:anywhere}\n" +
                  ".kavrin-pagebar{padding:4px}\n" +
                  ".kavrin-pagebar a,.kavrin-pagebar b{margin-right:1em}\n" +
                  ".kavrin-pagebar b{padding:0 4px}\n" +
                  "h1,h2,th{padding:2px 4px}\n" +
                  "h1,h2{margin:0 0 8px 0}\n" +
                  ".kavrin-wide{overflow-x:auto}\n" +
                  ".kavrin-wide table{overflow-wrap:normal}\n" +
                  "@media (max-width:600px){td,th{min-width:5.5em}}\n" +
                  "html.kavrin-framed .kavrin-pagebar{display:none}\n"
                  ".kavrin-unit{content-visibility:auto}\n";
  if (C.DARK)
    S += "@media (prefers-color-scheme:dark){\n:root{color-scheme:dark}\n" +
         COLOURRULESOF("#181818", DARK) + "}\n";
  return S;
}

// The colours at the head of the style sheet of code pages, kavrin2a-code.css: page, text,
// heading, heading text, the rules, comments, strings, directives and line numbers.
inline std::string CODECOLOURSOF(const char* PAGE, const char* TEXT, const char* HEADING,
                                 const char* HEADINGTEXT, const char* RULE, const char* COMMENT,
                                 const char* STRING, const char* DIRECTIVE,
                                 const char* LINENUMBER) {
  return std::string(":root{--kavrin-page:") + PAGE + ";--kavrin-text:" + TEXT +
         ";--kavrin-heading:" + HEADING + ";--kavrin-headingtext:" + HEADINGTEXT +
         ";--kavrin-rule:" + RULE + ";--kavrin-comment:" + COMMENT + ";--kavrin-string:" +
         STRING + ";--kavrin-directive:" + DIRECTIVE + "}\n" + "a,a:visited{color:" + TEXT +
         "}\n" + ".kavrin-source a[id],.kavrin-source a[id]:visited{color:" + LINENUMBER + "}\n";
}

// The head of the project page THIS: 0 units, 1 names, 2 object types, 3 coverage; it ends
// inside the page's main part, after its heading. It links the style sheet and the page script
// of the site's folder. A page below them (a names page, a unit's coverage page) stands ROOT
// below the site's folder, with its own TITLE, and its bar links to all four. A names page takes
// the folder of the API pages as its base, its links written from there.
inline std::string PAGEHEAD(int THIS, const std::string& ROOT = "", const std::string& TITLE = "",
                            bool BASED = false) {
  static const char* const TITLES[] = {"Units", "Names", "Object types", "Coverage"};
  static const char* const FILES[] = {"units.htm", "names.htm", "hierarchy.htm", "coverage.htm"};
  const std::string UP = BASED ? "../" : ROOT;
  std::string S = std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n") +
                  "<meta charset=\"utf-8\">\n" +
                  (BASED ? "<base href=\"" + ROOT + "kavrin2a-api/\">\n" : std::string()) +
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
                  "<title>" + (TITLE.empty() ? TITLES[THIS] : TITLE) + "</title>\n" +
                  "<link rel=\"stylesheet\" href=\"" + UP + "kavrin2a-pages.css\">\n" +
                  "<script src=\"" + UP + "kavrin2a-page.js\"></script>\n" +
                  "</head>\n<body>\n<nav class=\"kavrin-pagebar\" aria-label=\"project pages\">";
  for (int I = 0; I < 4; ++I)
    S += I == THIS && ROOT.empty() ? std::string("<b>") + TITLES[I] + "</b>"
                                   : "<a href=\"" + UP + FILES[I] + "\">" + TITLES[I] + "</a>";
  return S + "</nav>\n<main>\n<h1>" + (TITLE.empty() ? TITLES[THIS] : TITLE) + "</h1>\n";
}

// The end of every project page: of its main part, its body and the page.
inline const std::string PAGEFOOT = "</main>\n</body>\n</html>\n";

// The line under the units' table that says what its columns count.
inline const std::string UNITSNOTE =
    "<p>Constants, types, variables and object types count the entries of the unit's own pages, "
    "one for each tag block however many names it declares. Documented / declared counts the "
    "declarations of the unit's interface that a tag can document one by one, the fields, "
    "constructors, destructors and methods of object types included: those that a tag "
    "documents, of all of them.</p>\n";

#endif  // KAVRIN2A_TESTS_SITE_PAGEHEAD_H_
