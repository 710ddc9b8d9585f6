// The main sequence: banner, argument check, one document from start to end.

#include "kavrin2a.h"

#include <memory>
#include <new>
#include <string>

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/lock.h"
#include "runtime/process.h"

namespace {

// The banner in code page 437: a double-line box around a shaded logo and a text column.
constexpr int BANNERTEXT = 36;
constexpr const char* LOGO[5] = {
    "\xB2\xB2  \xB2\xB2 \xB1\xB1\xB1\xB1 ",
    "\xB2\xB2 \xB2\xB2     \xB1\xB1",
    "\xB2\xB2\xB2\xB2   \xB1\xB1\xB1\xB1 ",
    "\xB2\xB2 \xB2\xB2  \xB1\xB1   ",
    "\xB2\xB2  \xB2\xB2\xB0\xB1\xB1\xB1\xB1\xB1",
};
constexpr const char* TEXTLEFT[4] = {
    "RUVELA SOFTWARE's Kavrin2a",
    "Pascal unit documentation generator",
    "date      : 20 April 2001",
    "",
};
constexpr const char* TEXTRIGHT = "HTML pages from tag comments";

std::string BORDER(char LEFT, char RIGHT) { return LEFT + std::string(50, '\xCD') + RIGHT; }

std::string LOGOLINE(int ROW, const std::string& TEXT) {
  return "\xBA " + std::string(LOGO[ROW]) + " " + TEXT + "\xBA";
}

std::string BANNERROW(int ROW) {
  if (ROW == 0) return BORDER('\xC9', '\xBB');
  if (ROW == 6) return BORDER('\xC8', '\xBC');
  if (ROW == 5) {
    const std::string TEXT = TEXTRIGHT;
    return LOGOLINE(4, std::string(BANNERTEXT - TEXT.size(), ' ') + TEXT);
  }
  std::string TEXT = TEXTLEFT[ROW - 1];
  TEXT.resize(BANNERTEXT, ' ');
  return LOGOLINE(ROW - 1, TEXT);
}

// A banner line for the console: as it is, or with the box and shade characters in UTF-8.
std::string BANNERLINE(const std::string& LINE, bool UTF8) {
  std::string S;
  for (const char CH : LINE) {
    const unsigned char C = static_cast<unsigned char>(CH);
    const char* UTF = nullptr;
    switch (C) {
      case 0xC9: UTF = "\u2554"; break;
      case 0xCD: UTF = "\u2550"; break;
      case 0xBB: UTF = "\u2557"; break;
      case 0xBA: UTF = "\u2551"; break;
      case 0xC8: UTF = "\u255A"; break;
      case 0xBC: UTF = "\u255D"; break;
      case 0xB0: UTF = "\u2591"; break;
      case 0xB1: UTF = "\u2592"; break;
      case 0xB2: UTF = "\u2593"; break;
      default: break;
    }
    if (UTF8 && UTF != nullptr)
      S += UTF;
    else
      S += static_cast<char>(C);
  }
  return S;
}

// What "--help" writes.
constexpr std::string_view USAGE =
    "usage: kavrin2a UNIT\n"
    "Documents the Pascal unit in the source file UNIT: reads its interface part and the tag\n"
    "comments of its declarations, and writes cross-linked HTML pages (index.htm, all.htm,\n"
    "unit.htm, consts.htm, types.htm, vars.htm and one page per object type) into the current\n"
    "directory, replacing the pages of an earlier run. Switches and colours are read from\n"
    "kavrin.ini in the current directory, which is created empty when there is none.\n"
    "  kavrin2a --help     shows this text\n"
    "  kavrin2a --version  shows the version\n"
    "The tags and settings are described in the manual: man kavrin2a\n";

void WRITEBANNER(CONSOLEPLATFORM& MACHINE, CONSOLEOUT& CON) {
  const bool UTF8 = MACHINE.UTF8CONSOLE();
  for (int ROW = 0; ROW < 7; ++ROW) CON.WRITELN(BANNERLINE(BANNERROW(ROW), UTF8));
}

// Zeroed storage for the document, aligned to a page, fresh pages untouched until used, and its
// return with every buffer it still holds once the run is over.
struct DOCUMENTFREE {
  void operator()(DOCUMENTATION* D) const {
    {
      const ONHEAP HEAP(&D->STRINGS);
      D->RELEASESTRINGS();
    }
    if (&THECONSOLE() == &D->CON) INSTALLCONSOLE(nullptr);
    D->~DOCUMENTATION();
    FREEZEROED(D, sizeof(DOCUMENTATION));
  }
};

}  // namespace

int KAVRIN2A(PLATFORM& MACHINE) {
  INSTALLPLATFORM(MACHINE);  // the platform that the ways out end the process through
  std::set_new_handler(OUTOFMEMORY);
  // A unit file of either name is documented as "./--help" or "./--version".
  const int ARGS = MACHINE.ARGCOUNT();
  if (ARGS == 1 && MACHINE.ARG(1) == "--help") {
    WRITE(USAGE);
    return LEAVE(0);
  }
  if (ARGS == 1 && MACHINE.ARG(1) == "--version") {
    WRITELN("kavrin2a " KAVRIN2A_VERSION);
    return LEAVE(0);
  }
  // The document is made before its console's first text: the banner is the run's too.
  void* STORE = NEWZEROED(sizeof(DOCUMENTATION));
  if (STORE == nullptr) OUTOFMEMORY();
  // Its members that are not plain data are made in place; the rest keeps the zero state.
  std::unique_ptr<DOCUMENTATION, DOCUMENTFREE> DOCUMENT(new (STORE) DOCUMENTATION);
  DOCUMENTATION& MYDOC = *DOCUMENT;
  MYDOC.USE(MACHINE);
  INSTALLCONSOLE(&MYDOC.CON);  // the console that the ways out flush
  MYDOC.CON.CLRSCR();
  WRITEBANNER(MACHINE, MYDOC.CON);
  if (ARGS != 1) return LEAVE(0);
  // One run at a time writes into the folder: a second one waits here, before it reads the
  // settings or looks for what a killed run left.
  LOCKRUNFOLDER(MACHINE, MYDOC.CON, OWNFOLDER, ".");
  MYDOC.REPORT = CONSOLEREPORT;  // written first: a fresh page that is read first is mapped twice
  RUNOUTCOME OUTCOME = MYDOC.INIT(MACHINE, MACHINE.ARG(1));
  if (!OUTCOME) OUTCOME = MYDOC.RUN();
  // The document is released with its report on the way out of a fatal diagnostic, and kept as
  // it stands after a failed file operation.
  if (OUTCOME.WHY.FATAL) return LEAVE(MYDOC.FATALEND());
  if (OUTCOME) return LEAVE(REPORTFAILURE(MACHINE, MYDOC.CON, OUTCOME.WHY));
  MYDOC.CON.WRITELN(
      VIEW(CSTR(MYDOC.COUNTHINTS) + " hints and " + CSTR(MYDOC.COUNTWARNINGS) + " warnings"));
  MYDOC.DONE();
  return LEAVE(0);
}
