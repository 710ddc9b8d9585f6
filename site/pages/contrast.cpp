// Reading colours and measuring their contrast.

#include "site/pages/contrast.h"

#include <algorithm>
#include <cmath>

#include "runtime/ascii.h"

namespace {

// Turns colour texts from the settings into channel values, and picks text and marker colours that
// stay readable on the backgrounds those settings give. READCOLOUR is the way in for such texts,
// and it writes its result only on success, so callers can preset a fallback. CONTRAST rests on
// LUMINANCE and LINEAR, and TEXTON and MARKON use it to keep a wanted colour or replace it.
// PALETTEOF and DARKPALETTE fix the backgrounds first, then derive from them the colours that must
// stand out. Nothing here keeps state between calls, and NAMED must stay in byte order for its
// binary search.
struct NAMEDCOLOUR {
  const char* NAME;
  std::uint32_t RGB;
};

// The colour names of CSS, in byte order.
constexpr NAMEDCOLOUR NAMED[] = {
    {"aliceblue", 0xF0F8FF},      {"antiquewhite", 0xFAEBD7},  {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},     {"azure", 0xF0FFFF},         {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},         {"black", 0x000000},         {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},           {"blueviolet", 0x8A2BE2},    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},      {"cadetblue", 0x5F9EA0},     {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},      {"coral", 0xFF7F50},         {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},       {"crimson", 0xDC143C},       {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},       {"darkcyan", 0x008B8B},      {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},       {"darkgreen", 0x006400},     {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},      {"darkmagenta", 0x8B008B},   {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},     {"darkorchid", 0x9932CC},    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},     {"darkseagreen", 0x8FBC8F},  {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},  {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},     {"deeppink", 0xFF1493},      {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},        {"dimgrey", 0x696969},       {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},      {"floralwhite", 0xFFFAF0},   {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},        {"gainsboro", 0xDCDCDC},     {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},           {"goldenrod", 0xDAA520},     {"gray", 0x808080},
    {"green", 0x008000},          {"greenyellow", 0xADFF2F},   {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},       {"hotpink", 0xFF69B4},       {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},         {"ivory", 0xFFFFF0},         {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},       {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},   {"lightblue", 0xADD8E6},     {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},      {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},      {"lightgreen", 0x90EE90},    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},      {"lightsalmon", 0xFFA07A},   {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},   {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0},   {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},      {"linen", 0xFAF0E6},         {"magenta", 0xFF00FF},
    {"maroon", 0x800000},         {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},   {"mediumpurple", 0x9370DB},  {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},      {"mistyrose", 0xFFE4E1},     {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},    {"navy", 0x000080},          {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},          {"olivedrab", 0x6B8E23},     {"orange", 0xFFA500},
    {"orangered", 0xFF4500},      {"orchid", 0xDA70D6},        {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},      {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},     {"peachpuff", 0xFFDAB9},     {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},           {"plum", 0xDDA0DD},          {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},         {"rebeccapurple", 0x663399}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},      {"royalblue", 0x4169E1},     {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},         {"sandybrown", 0xF4A460},    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},       {"sienna", 0xA0522D},        {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},        {"slateblue", 0x6A5ACD},     {"slategray", 0x708090},
    {"slategrey", 0x708090},      {"snow", 0xFFFAFA},          {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},      {"tan", 0xD2B48C},           {"teal", 0x008080},
    {"thistle", 0xD8BFD8},        {"tomato", 0xFF6347},        {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},         {"wheat", 0xF5DEB3},         {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},     {"yellow", 0xFFFF00},        {"yellowgreen", 0x9ACD32},
};

// Answers -1 for a character that is no hex digit; READCOLOUR tests for a value below 0 to refuse
// the text.
int HEXVALUE(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// A channel's share of the luminance, from its 8-bit value.
double LINEAR(std::uint8_t V) {
  const double S = V / 255.0;
  // Dark channels take the straight part of the curve, the others the power: 10 (0.0392) is the
  // last 8-bit value on the straight part, 11 (0.0431) the first on the curve.
  return S <= 0.03928 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
}

double LUMINANCE(RGB C) {
  // The weights add up to 1, so black gives 0 and white 1; green counts most and blue least.
  return 0.2126 * LINEAR(C.R) + 0.7152 * LINEAR(C.G) + 0.0722 * LINEAR(C.B);
}

constexpr RGB BLACK{0, 0, 0}, WHITE{255, 255, 255};

// A background of the settings, or FALLBACK where none is given.
RGB BACKOF(const std::string& TEXT, RGB FALLBACK) {
  // The answer of READCOLOUR can be ignored because a text it refuses leaves C at FALLBACK.
  RGB C = FALLBACK;
  READCOLOUR(TEXT, C);
  return C;
}

}  // namespace

bool READCOLOUR(std::string_view TEXT, RGB& C) {
  while (!TEXT.empty() && (TEXT.front() == ' ' || TEXT.front() == '\t')) TEXT.remove_prefix(1);
  while (!TEXT.empty() && (TEXT.back() == ' ' || TEXT.back() == '\t')) TEXT.remove_suffix(1);
  if (!TEXT.empty() && TEXT[0] == '#') {
    const std::string_view HEX = TEXT.substr(1);
    // This check also keeps the loop below within the six places of V.
    if (HEX.size() != 3 && HEX.size() != 6) return false;
    int V[6];
    // All digits are checked before C is written, so a bad last digit still leaves the caller's
    // colour whole.
    for (std::size_t I = 0; I < HEX.size(); ++I)
      if ((V[I] = HEXVALUE(HEX[I])) < 0) return false;
    // A single digit stands for itself doubled, which is times 17: "#f80" gives 255, 136 and 0,
    // the same as "#ff8800".
    if (HEX.size() == 3)
      C = RGB{static_cast<std::uint8_t>(V[0] * 17), static_cast<std::uint8_t>(V[1] * 17),
              static_cast<std::uint8_t>(V[2] * 17)};
    else
      C = RGB{static_cast<std::uint8_t>(V[0] * 16 + V[1]),
              static_cast<std::uint8_t>(V[2] * 16 + V[3]),
              static_cast<std::uint8_t>(V[4] * 16 + V[5])};
    return true;
  }
  // The table holds small letters only, so the name is folded before the search.
  const std::string NAME = SMALLLETTERS(TEXT);
  const auto AT = std::lower_bound(std::begin(NAMED), std::end(NAMED), NAME,
                                   [](const NAMEDCOLOUR& N, const std::string& S) {
                                     // The view makes this a comparison of characters; it must
                                     // order names just as the table is sorted.
                                     return std::string_view(N.NAME) < S;
                                   });
  // The search stops at the first name not below the one sought, which need not be equal: "bluish"
  // lands on "brown" and is refused here.
  if (AT == std::end(NAMED) || NAME != AT->NAME) return false;
  // Each cast keeps the low 8 bits of the shifted value: 0xFF7F50 gives 0xFF, 0x7F and 0x50.
  C = RGB{static_cast<std::uint8_t>(AT->RGB >> 16), static_cast<std::uint8_t>(AT->RGB >> 8),
          static_cast<std::uint8_t>(AT->RGB)};
  return true;
}

double CONTRAST(RGB A, RGB B) {
  const double LA = LUMINANCE(A), LB = LUMINANCE(B);
  // The lighter colour goes on top, so the order of A and B does not matter. Equal colours give 1,
  // black and white 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above 0 for black.
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

std::string HEXOF(RGB C) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string S = "#";
  for (const std::uint8_t V : {C.R, C.G, C.B}) {
    // The high half of the channel comes first: 26 is written "1A".
    S += HEX[V >> 4];
    S += HEX[V & 15];
  }
  return S;
}

RGB TEXTON(std::string_view TEXT, RGB BACK) {
  RGB C{};
  if (READCOLOUR(TEXT, C) && CONTRAST(C, BACK) >= 4.5) return C;
  // The contrasts of BACK with black and with white multiply to 21, so the greater is at least
  // about 4.58 and the 4.5 asked for above is met on any background. A tie goes to black.
  return CONTRAST(BLACK, BACK) >= CONTRAST(WHITE, BACK) ? BLACK : WHITE;
}

RGB MARKON(RGB WANTED, RGB AROUND) {
  if (CONTRAST(WANTED, AROUND) >= 3) return WANTED;
  constexpr RGB DARKBLUE{0x1A, 0x4F, 0x9C}, LIGHTBLUE{0x9C, 0xC3, 0xF5};
  const RGB BLUE = CONTRAST(DARKBLUE, AROUND) >= CONTRAST(LIGHTBLUE, AROUND) ? DARKBLUE : LIGHTBLUE;
  // Both blues can fall short on a middle tone: around 0x808080 they reach only about 2.0 and 2.2,
  // so black, at about 5.3, is taken.
  if (CONTRAST(BLUE, AROUND) >= 3) return BLUE;
  return CONTRAST(BLACK, AROUND) >= CONTRAST(WHITE, AROUND) ? BLACK : WHITE;
}

PAGEPALETTE PALETTEOF(const PAGECOLOURS& C) {
  PAGEPALETTE P{};
  P.PAGE = WHITE;
  P.BAR = BACKOF(C.BARBACK, RGB{0xE4, 0xE4, 0xE4});
  P.SELECT = BACKOF(C.BARSELECT, WHITE);
  P.HEADING = BACKOF(C.MAINBACK, RGB{0xF0, 0xF0, 0xF0});
  // The same wanted text colour is tested against each background on its own, so it may be kept on
  // one and replaced by black or white on another.
  P.PAGETEXT = TEXTON(C.DESCFORE, P.PAGE);
  P.BARTEXT = TEXTON(C.DESCFORE, P.BAR);
  P.SELECTTEXT = TEXTON(C.DESCFORE, P.SELECT);
  P.HEADINGTEXT = TEXTON(C.DESCFORE, P.HEADING);
  // With the white fallback for SELECT the contrast with the page is 1, so MARKON gives its dark
  // blue. CHOSEN has to be set before CHOSENTEXT, which is measured against it.
  P.CHOSEN = MARKON(P.SELECT, P.PAGE);
  P.CHOSENTEXT = TEXTON(C.DESCFORE, P.CHOSEN);
  return P;
}

bool ANYCOLOURGIVEN(const PAGECOLOURS& C) {
  // Only takes what READCOLOUR writes; its value is not used.
  RGB ANY{};
  for (const std::string* S : {&C.MAINBACK, &C.BARBACK, &C.BARSELECT, &C.DESCFORE})
    if (READCOLOUR(*S, ANY)) return true;
  return false;
}

PAGEPALETTE DARKPALETTE() {
  constexpr RGB PAGE{0x18, 0x18, 0x18}, TEXT{0xE8, 0xE8, 0xE8};
  // The values go by position, so they must follow the order of the fields in PAGEPALETTE. SELECT
  // equals PAGE here, which makes MARKON below turn to its light blue.
  PAGEPALETTE P{PAGE, TEXT, RGB{0x33, 0x33, 0x33}, TEXT, PAGE, TEXT, RGB{0x26, 0x26, 0x26}, TEXT,
                RGB{}, RGB{}};
  // The chosen result stands out from the dark list as it does from the light one.
  P.CHOSEN = MARKON(P.SELECT, P.PAGE);
  P.CHOSENTEXT = TEXTON("", P.CHOSEN);
  return P;
}

std::string DARKSTYLE(const PAGECOLOURS& C, const std::string& RULES) {
  // One readable colour is enough to drop the dark rules altogether, so given colours are not
  // mixed with the dark palette.
  if (ANYCOLOURGIVEN(C)) return "";
  // RULES is put inside the media block as it stands, so its own braces must balance and it should
  // end in a line end to keep the closing brace on its own line.
  return "@media (prefers-color-scheme:dark){\n:root{color-scheme:dark}\n" + RULES + "}\n";
}
