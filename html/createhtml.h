// The page writer: every page of a run from the extracted document.
#ifndef KAVRIN2A_HTML_CREATEHTML_H_
#define KAVRIN2A_HTML_CREATEHTML_H_

#include <string>
#include <vector>

#include "model/document.h"
#include "runtime/failure.h"
#include "runtime/replace.h"

// Stages the pages of D for the current directory, in their order: "index.htm", "all.htm",
// "unit.htm", the constants, types and variables pages when their entries are present, then one
// page per object. Every page name is checked first, then each page is staged whole as a new file
// with STAGE, to be put in place by PUTPAGESINPLACE once all are; nothing is written to the
// console. A name that cannot take a page, or a page that cannot be written, is the failed
// operation given back; so is an object whose page name is that of a fixed page ("index.htm",
// "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm"), written by this run or not: it is
// refused as invalid before any page is composed.
FAILURE CREATEHTML(const DOCUMENT& D, STAGER& STAGE);

// The names of the pages CREATEHTML writes for D, one for each page it writes, in that order: a
// name that two pages take (two objects of one name, an object named "unit", which CREATEHTML
// refuses) stands twice.
std::vector<std::string> PAGESOF(const DOCUMENT& D);

#endif  // KAVRIN2A_HTML_CREATEHTML_H_
