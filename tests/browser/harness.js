// What the browser tests share: the tally of their checks, the start of headless chromium with
// playwright-core (and axe-core for the tests that want it), and the end of a run, which prints
// every check that failed and how many ran.
//
// A run ends with status 0 when every check held, 1 when one failed or the run broke off, 2 for
// a wrong command line and 77 (a skip) when there is no chromium (CHROMIUM, default
// /usr/bin/chromium) or no playwright-core to drive it.
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const SKIP = 77;
const FAULTS = [];
let CHECKS = 0;

// Counts a check, and keeps WHAT failed and WHY for one that did not hold.
function check(WHAT, OK, WHY) {
  CHECKS += 1;
  if (!OK) FAULTS.push(`${WHAT}: ${WHY}`);
}

// The file: address of REL in the folder DIR.
function urlOf(DIR, REL) {
  return pathToFileURL(path.join(DIR, REL)).href;
}

// The real paths of the command line's COUNT folders, after USAGE and status 2 for another
// number of arguments.
function folderArguments(COUNT, USAGE) {
  const ARGS = process.argv.slice(2);
  if (ARGS.length !== COUNT) {
    console.error(`usage: ${USAGE}`);
    process.exit(2);
  }
  return ARGS.map((D) => fs.realpathSync(path.resolve(D)));
}

// Headless chromium, and axe-core's script when AXE is set: { BROWSER, AXE }. The run is skipped
// without chromium or playwright-core, and fails without axe-core when it is wanted.
async function launch(AXE) {
  const EXECUTABLE = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(EXECUTABLE)) {
    console.log(`skipped: no chromium at ${EXECUTABLE}`);
    process.exit(SKIP);
  }
  let chromium;
  try {
    ({ chromium } = require('playwright-core'));
  } catch (E) {
    console.log('skipped: no playwright-core (npm ci in the build folder\'s browser/)');
    process.exit(SKIP);
  }
  let SCRIPT = null;
  if (AXE) {
    try {
      SCRIPT = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    } catch (E) {
      console.error('no axe-core: npm ci in the build folder\'s browser/ installs it');
      process.exit(1);
    }
  }
  // Chromium refuses to start its sandbox as root.
  const ROOT = typeof process.getuid === 'function' && process.getuid() === 0;
  const BROWSER = await chromium.launch({
    executablePath: EXECUTABLE, headless: true,
    args: (ROOT ? ['--no-sandbox'] : []).concat(['--disable-gpu', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync']) });
  return { BROWSER, AXE: SCRIPT };
}

// A page in a browser context of its own made with OPTIONS, waiting at most 15 s for anything.
async function openPage(BROWSER, OPTIONS) {
  const PAGE = await (await BROWSER.newContext(OPTIONS)).newPage();
  PAGE.setDefaultTimeout(15000);
  return PAGE;
}

// Prints the checks that failed and how many ran, and ends with the status they give.
function finish() {
  for (const LINE of FAULTS) console.log(LINE);
  console.log(`${CHECKS} checks: ` +
      (FAULTS.length === 0 ? 'every one held' : `${FAULTS.length} failed`));
  process.exit(FAULTS.length === 0 ? 0 : 1);
}

// Runs MAIN, then finish; a run that breaks off prints the checks failed so far and why it
// broke off, under the test's NAME.
function run(NAME, MAIN) {
  MAIN().then(finish, (E) => {
    for (const LINE of FAULTS) console.log(LINE);
    console.error(`${NAME}: ${E.stack || E}`);
    process.exit(1);
  });
}

module.exports = { check, urlOf, folderArguments, launch, openPage, run };
