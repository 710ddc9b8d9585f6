// Colours of the settings as the project pages and the shell show them, and the contrast between
// two colours as the relative luminance of WCAG 2 measures it.
#ifndef KAVRIN2A_SITE_PAGES_CONTRAST_H_
#define KAVRIN2A_SITE_PAGES_CONTRAST_H_

#include <cstdint>
#include <string>
#include <string_view>

// A colour of 8 bits a channel.
struct RGB {
  std::uint8_t R, G, B;
};

// Reads a colour of the settings: "#rgb", "#rrggbb" (hex digits of either case) or a CSS colour
// name (of any case). Blanks around it are left out. Answers false, leaving C alone, for
// anything else, which counts as no colour given.
bool READCOLOUR(std::string_view TEXT, RGB& C);

// The contrast ratio of two colours, from 1 to 21.
double CONTRAST(RGB A, RGB B);

// "#RRGGBB" for C.
std::string HEXOF(RGB C);

// The colour for text on BACK: TEXT when it is a colour whose contrast with BACK is at least
// 4.5:1, else black or white, whichever stands out more against BACK.
RGB TEXTON(std::string_view TEXT, RGB BACK);

// A background that marks one entry among others on AROUND: WANTED when its contrast with AROUND
// is at least 3:1, else a dark blue or a light blue, whichever stands out more against AROUND,
// or black or white where neither reaches 3:1 (one of them always does).
RGB MARKON(RGB WANTED, RGB AROUND);

// The colours of the settings that the project pages and the shell take, as written there.
struct PAGECOLOURS {
  std::string MAINBACK;   // the heading bars
  std::string BARBACK;    // the navigation bar
  std::string BARSELECT;  // the bar's entry of the page shown
  std::string DESCFORE;   // text
};

// The colours the project pages and the shell are shown in: the page white, each background as
// the settings give it (a light grey where they give none), and on each its text colour. CHOSEN
// is the background of the chosen result of the search, MARKON(SELECT, PAGE), with CHOSENTEXT.
struct PAGEPALETTE {
  RGB PAGE, PAGETEXT, BAR, BARTEXT, SELECT, SELECTTEXT, HEADING, HEADINGTEXT;
  RGB CHOSEN, CHOSENTEXT;
};
PAGEPALETTE PALETTEOF(const PAGECOLOURS& C);

// Whether any of the colours C reads as a colour (READCOLOUR); where none does, the pages follow
// a reader's preference for dark pages.
bool ANYCOLOURGIVEN(const PAGECOLOURS& C);

// The colours of the project pages and the shell for a reader who prefers dark pages: a dark
// page, lighter bars, the selected entry in the page's colour and light text on each.
PAGEPALETTE DARKPALETTE();

// RULES of a style sheet, written for DARKPALETTE, as they hold for a reader who prefers dark
// pages (with the browser's own controls dark too); nothing where ANYCOLOURGIVEN(C).
std::string DARKSTYLE(const PAGECOLOURS& C, const std::string& RULES);

#endif  // KAVRIN2A_SITE_PAGES_CONTRAST_H_
