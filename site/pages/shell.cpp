// The shell page, the framesets and the list of the site's own files.

#include "site/pages/shell.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "site/pages/codepage.h"
#include "site/pages/indexjson.h"
#include "site/pages/pageaddress.h"
#include "site/pages/projectpages.h"
#include "site/pages/search.h"

namespace {

// The rules that colour the shell for a reader who prefers dark pages, with the palette P: the
// page, the bar, its entries and the list of results.
std::string DARKSHELLRULES(const PAGEPALETTE& P) {
  // Both colours are used twice below. Each selector here repeats one of SHELLSTYLE exactly: these
  // rules stand last in its sheet, so at equal weight they win by order, while a weaker selector
  // would leave the light colour in place. Only colours are set; padding and positions stay as
  // SHELLSTYLE gives them.
  const std::string PT = HEXOF(P.PAGETEXT), BT = HEXOF(P.BARTEXT);
  std::string S = "body{background:" + HEXOF(P.PAGE) + ";color:" + PT + "}\n"
                  "#kavrin-bar{background:" + HEXOF(P.BAR) + ";color:" + BT + "}\n"
                  "#kavrin-bar a,#kavrin-bar a:visited{color:" + BT + "}\n"
                  "#kavrin-bar a.kavrin-this,#kavrin-bar a.kavrin-this:visited{background:" +
                  HEXOF(P.SELECT) + ";color:" + HEXOF(P.SELECTTEXT) + "}\n"
                  "#kavrin-results{background:" + HEXOF(P.PAGE) + ";color:" + PT + "}\n"
                  "#kavrin-results .kavrin-chosen{background:" + HEXOF(P.CHOSEN) + ";color:" +
                  HEXOF(P.CHOSENTEXT) + "}\n";
  return S;
}

// The shell's style sheet in the colours C, a dark palette beside it where C sets none.
std::string SHELLSTYLE(const PAGECOLOURS& C) {
  const PAGEPALETTE P = PALETTEOF(C);
  const std::string PT = HEXOF(P.PAGETEXT), BT = HEXOF(P.BARTEXT), SB = HEXOF(P.SELECT),
                    ST = HEXOF(P.SELECTTEXT);
  // The body is a column as high as the window: the header keeps its own height, and main and the
  // iframe in it take what is left. The results are placed absolutely at the bar's lower edge
  // (top:100% of the bar, which is position:relative), so an open list covers the view instead of
  // pushing it down. No rule may set display on #kavrin-results or .kavrin-more, since that would
  // override the hidden attribute they start with.
  return
      "html,body{height:100%;margin:0}\n"
      "body{display:flex;flex-direction:column;background:" + HEXOF(P.PAGE) + ";color:" + PT +
      "}\n"
      "#kavrin-bar{flex:none;position:relative;background:" + HEXOF(P.BAR) + ";color:" + BT +
      ";padding:4px}\n"
      "#kavrin-bar,#kavrin-results{font-family:sans-serif}\n"
      "#kavrin-bar a,#kavrin-bar a:visited{color:" + BT + ";margin-right:1em}\n"
      "#kavrin-bar a.kavrin-this,#kavrin-bar a.kavrin-this:visited{background:" + SB +
      ";color:" + ST + ";padding:0 4px}\n"
      "#kavrin-results{position:absolute;left:0;right:0;top:100%;z-index:1}\n"
      // the listbox scrolls, not the box around it: the focus stays in the search box
      "#kavrin-options{max-height:70vh;overflow:auto}\n"
      "#kavrin-results{background:" + HEXOF(P.PAGE) + ";color:" + PT + "}\n"
      "#kavrin-results{box-shadow:0 3px 8px rgba(0,0,0,0.4)}\n"
      "#kavrin-options div{margin:0;padding:2px 4px;cursor:pointer}\n"
      "#kavrin-results .kavrin-chosen{background:" + HEXOF(P.CHOSEN) + ";color:" +
      HEXOF(P.CHOSENTEXT) + "}\n"
      "#kavrin-results span{margin-right:1em}\n"
      ".kavrin-name{font-weight:bold}\n"
      ".kavrin-more{padding:2px 4px}\n"
      "iframe{flex:1;width:100%;border:0}\n"
      "header{flex:none}\n"
      "#kavrin-bar nav{display:inline}\n"
      "main{flex:1;display:flex;flex-direction:column;min-height:0}\n"
      "#kavrin-bar input{font:inherit;max-width:100%}\n"
      // the link to the API page of the unit shown, named by the unit, wraps on a narrow bar
      "#kavrin-unit{overflow-wrap:anywhere}\n"
      ".kavrin-hidden{position:absolute;width:1px;height:1px;overflow:hidden;"
      "clip-path:inset(50%);white-space:nowrap}\n" +
      DARKSTYLE(C, DARKSHELLRULES(DARKPALETTE()));
}

}  // namespace

std::string SHELLPAGE(const PAGECOLOURS& C) {
  std::string S =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Project</title>\n<style>\n" +
      SHELLSTYLE(C) +
      "</style>\n</head>\n<body>\n<header>\n<h1 class=\"kavrin-hidden\">Project</h1>\n"
      "<div id=\"kavrin-bar\"><nav aria-label=\"project pages\">";
  // Each row is a page's file name and its label. Both go into the markup unescaped, so they must
  // hold no character that HTML treats specially.
  static constexpr const char* ENTRIES[][2] = {{"units.htm", "Units"},
                                               {"names.htm", "Names"},
                                               {"hierarchy.htm", "Object types"},
                                               {"coverage.htm", "Coverage"}};
  // The target makes a link open in the iframe, which leaves the bar and the search box standing.
  for (const auto& E : ENTRIES)
    S += std::string("<a href=\"") + E[0] + "\" target=\"kavrin-view\" data-page=\"" + E[0] +
         "\">" + E[1] + "</a>";
  S += "</nav>";
  // The results box and the status line stay inside the bar's div, which closes only after them,
  // because the list is positioned against the bar. The scripts come last, when the elements they
  // look up exist, and run in the order written: the data must precede the search code that reads
  // its variables.
  S += "<label>Search <input id=\"kavrin-search\" type=\"search\" role=\"combobox\" "
       "aria-autocomplete=\"list\" aria-expanded=\"false\" aria-controls=\"kavrin-options\" "
       "autocomplete=\"off\" spellcheck=\"false\"></label>\n"
       "<div id=\"kavrin-results\" hidden><div id=\"kavrin-options\" role=\"listbox\" "
       "aria-label=\"Results\"></div><div class=\"kavrin-more\" hidden></div></div>"
       "<div id=\"kavrin-status\" class=\"kavrin-hidden\" role=\"status\"></div></div>\n"
       "</header>\n<main>\n"
       "<iframe name=\"kavrin-view\" title=\"documentation\" src=\"units.htm\"></iframe>\n"
       "</main>\n"
       "<script src=\"kavrin2a-data.js\"></script>\n"
       "<script src=\"kavrin2a-search.js\"></script>\n"
       "<script src=\"kavrin2a-shell.js\"></script>\n"
       "</body>\n</html>\n";
  return S;
}

std::string FRAMESETPAGE(const std::string& REL, const std::string& PAGE,
                         const std::string& UNITNAME) {
  // UP leads from the frameset's folder back to the site's: one step for the framesets' folder,
  // one for each "/" in REL and one for REL's last folder. For REL "a/b" that is "../../../", so
  // the first frame is "../../../a/b/all.htm". Slashes in PAGE are not counted, so PAGE must be a
  // plain file name.
  std::string UP = "../";  // out of the folder of the framesets
  for (const char C : REL)
    if (C == '/') UP += "../";
  UP += "../";  // out of the unit's own folder there
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         PAGETEXT(UNITNAME) + "</title>\n" + PAGESCRIPT(UP) +
         "</head>\n<frameset cols=\"20%,80%\"><frame src=\"" + UP + LINKTARGET(REL + "/all.htm") +
         "\" name=\"main\" title=\"overview\"><frame src=\"" + UP + LINKTARGET(REL + "/" + PAGE) +
         "\" name=\"sub\" title=\"page\"></frameset>\n</html>\n";
}

void WRITEOWNFILE(std::string_view NAME, const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                  const PAGECOLOURS& C, PAGEOUT& OUT) {
  // PARTS matters to the data script alone. A name that matches none of these falls through to
  // WRITEPROJECTPAGE, so a new file of another sort needs its branch before that.
  if (NAME == "index.htm")
    OUT += SHELLPAGE(C);
  else if (NAME == "index.json")
    WRITEINDEXJSON(P.UNITS, P.RESULTS, OUT);
  else if (NAME == "kavrin2a-search.js")
    OUT += SEARCHSCRIPT;
  else if (NAME == PAGESCRIPTNAME)
    OUT += OWNPAGESCRIPT;
  else if (NAME == SHELLSCRIPTNAME)
    OUT += SHELLSCRIPT;
  else if (NAME == CODESTYLENAME)
    OUT += CODESTYLE(C);
  else if (NAME == PROJECTSTYLENAME)
    OUT += PROJECTSTYLE(C);
  else if (NAME == "kavrin2a-data.js")
    WRITEDATASCRIPT(P, PARTS, OUT);
  else
    WRITEPROJECTPAGE(NAME, P, C, OUT);
}

void WRITEOWNFILE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                  const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C, PAGEOUT& OUT) {
  // The project and its parts are made anew on each call, whichever file is asked for. A caller
  // that writes several files does better to make them once and use the other overload, as
  // MAKESITEFILES does.
  const PROJECTDATA P = MAKEPROJECT(UNITS, RESULTS);
  WRITEOWNFILE(NAME, P, SEARCHPARTS(P), C, OUT);
}

std::vector<PROJECTFILE> MOREOWNFILES(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                                      const PAGECOLOURS& C) {
  std::vector<PROJECTFILE> FILES = PROJECTFILES(P, C);
  // K is captured by value, since it changes with each turn and ends with the loop; P and PARTS
  // are captured by reference, so both must outlive the files returned. FILESAGAIN answers by
  // place in this list, so its order must stay in step with this one.
  for (std::size_t K = 0; K < PARTS.size(); ++K)
    FILES.push_back(
        {PARTS[K].SCRIPT, [&P, &PARTS, K](PAGEOUT& OUT) { WRITESEARCHPART(P, PARTS, K, OUT); }});
  return FILES;
}

std::vector<SITEFILE> MAKEFRAMESETS(const std::vector<UNIT>& UNITS,
                                    const std::vector<UNITRESULT>& RESULTS) {
  std::vector<SITEFILE> FILES;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    const UNITRESULT& R = RESULTS[I];
    if (R.AT != OUTCOME::COMPLETED) continue;
    // The set is made anew for each unit, as pages of the same name in two units have framesets at
    // different paths.
    std::set<std::string> DONE;
    // Several declarations can share a page, and the insertion lets just the first through.
    // FRAMEABLE is also the test by which FRAMEDLINK chooses between a frameset and the unit's
    // "index.htm", so a link never names a frameset left out here for its length.
    const auto ADD = [&](const std::string& PAGE) {
      if (!PAGE.empty() && FRAMEABLE(UNITS[I].REL, PAGE) && DONE.insert(PAGE).second)
        FILES.push_back({FRAMEDPAGE(UNITS[I].REL, PAGE),
                         FRAMESETPAGE(UNITS[I].REL, PAGE,
                                      R.UNITNAME.empty() ? UNITS[I].REL : R.UNITNAME)});
    };
    for (const SITEDECLARATION& D : R.DECLARATIONS)
      if (D.DOCUMENTED) ADD(std::string(R.PAGEOF(D)));
    // The hierarchy links every object type's page.
    for (const OBJECTTYPE& O : R.OBJECTTYPES) ADD(O.PAGE);
  }
  return FILES;
}

std::vector<SITEFILE> MAKESITEFILES(const std::vector<UNIT>& UNITS,
                                    const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C) {
  // The writers that MOREOWNFILES returns refer to P and PARTS, which end with this function;
  // GATHERED therefore turns each into bytes before the return.
  const PROJECTDATA P = MAKEPROJECT(UNITS, RESULTS);
  const std::vector<SEARCHPART> PARTS = SEARCHPARTS(P);
  std::vector<SITEFILE> FILES;
  for (const char* NAME : PROJECTPAGENAMES)
    FILES.push_back({NAME, GATHERED([&](PAGEOUT& OUT) { WRITEOWNFILE(NAME, P, PARTS, C, OUT); })});
  std::vector<SITEFILE> FRAMESETS = MAKEFRAMESETS(UNITS, RESULTS);
  std::move(FRAMESETS.begin(), FRAMESETS.end(), std::back_inserter(FILES));
  for (const PROJECTFILE& F : MOREOWNFILES(P, PARTS, C))
    FILES.push_back({F.NAME, GATHERED(F.WRITE)});
  return FILES;
}
