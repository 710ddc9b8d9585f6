// What a run reads before it extracts: the settings of "kavrin.ini" and the unit's source lines.
#ifndef KAVRIN2A_CONFIG_SETTINGS_H_
#define KAVRIN2A_CONFIG_SETTINGS_H_

#include <string>

#include "config/tini.h"
#include "model/document.h"
#include "runtime/failure.h"
#include "runtime/platform.h"

// Reads the switches of section "COMMON" and the colours of section "COLORS" from "kavrin.ini" of
// the files of P into D (created empty when missing; other sections and keys are ignored,
// and the last occurrence of a key wins), then removes the temporary files an interrupted run
// left. A file that cannot be opened, created or read is the failed operation given back.
FAILURE READSETTINGS(FILEPLATFORM& P, DOCUMENT& D);
// Reads the switches and colours of the settings file NAME of P into D, as READSETTINGS does, and
// nothing more: no temporary file is looked for.
FAILURE READSETTINGSFROM(FILEPLATFORM& P, DOCUMENT& D, const std::string& NAME);

// Calls TAKE with TO for each key of the sections "COMMON" and "COLORS" of INI, in file order, as
// the settings are read: COMMON tells the section, KEY is the key's name without blanks and tabs
// in upper case, VALUE the value as it stands. Where a key comes twice, the last call is the one
// that counts.
using SETTINGTAKER = void (*)(bool COMMON, const STRING& KEY, const STRING& VALUE, void* TO);
void FORSETTINGS(INIFILE& INI, SETTINGTAKER TAKE, void* TO);

// Loads FILENAME of the files of P into D.FLINE, each line cut to 255 characters and normalised,
// at most MAXLINES of them (LINESCUT tells that there were more). A file that cannot be opened or
// read is the failed operation given back; a file that was opened is closed before LOADSOURCE
// comes back, and nothing is read from it later.
FAILURE LOADSOURCE(FILEPLATFORM& P, DOCUMENT& D, const std::string& FILENAME);

#endif  // KAVRIN2A_CONFIG_SETTINGS_H_
