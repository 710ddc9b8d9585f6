// Measures the project pages of a site in headless chromium: for each, its bytes and how long
// after navigation start its load event ends, the best of LOADS loads in a fresh context. The
// pages: the shell, the four of the bar, and the largest file of each folder of names and
// coverage pages. Prints a line a page and whether each stays within 2 MiB and 1 s.
//
// usage: node bench/pages.js SITE [LOADS]
//   NODE_PATH must reach playwright-core; CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

// The largest file below DIR, as a path below SITE, or null.
function largest(SITE, DIR) {
  let BEST = null, SIZE = -1;
  const WALK = (D) => {
    if (!fs.existsSync(D)) return;
    for (const E of fs.readdirSync(D, { withFileTypes: true })) {
      const P = path.join(D, E.name);
      if (E.isDirectory()) WALK(P);
      else if (fs.statSync(P).size > SIZE) {
        SIZE = fs.statSync(P).size;
        BEST = P;
      }
    }
  };
  WALK(path.join(SITE, DIR));
  return BEST === null ? null : path.relative(SITE, BEST);
}

async function main() {
  const [GIVEN, LOADS = '3'] = process.argv.slice(2);
  if (!GIVEN) {
    console.error('usage: node bench/pages.js SITE [LOADS]');
    process.exit(2);
  }
  const SITE = fs.realpathSync(GIVEN);
  const PAGES = ['index.htm', 'units.htm', 'names.htm', 'hierarchy.htm', 'coverage.htm',
    largest(SITE, 'kavrin2a-names'), largest(SITE, 'kavrin2a-coverage')].filter((P) => P !== null);
  const ROOT = typeof process.getuid === 'function' && process.getuid() === 0;
  const BROWSER = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: (ROOT ? ['--no-sandbox'] : []).concat(['--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync']) });
  let MET = true;
  try {
    for (const P of PAGES) {
      let BEST = Infinity;
      for (let L = 0; L < Number(LOADS); ++L) {
        const CONTEXT = await BROWSER.newContext();
        const PAGE = await CONTEXT.newPage();
        await PAGE.goto(pathToFileURL(path.join(SITE, P)).href, { waitUntil: 'load' });
        const MS = await PAGE.evaluate(() => {
          const N = performance.getEntriesByType('navigation')[0];
          return N.loadEventEnd > 0 ? N.loadEventEnd : performance.now();
        });
        BEST = Math.min(BEST, MS);
        await CONTEXT.close();
      }
      const BYTES = fs.statSync(path.join(SITE, P)).size;
      const OK = BYTES <= 2 * 1024 * 1024 && BEST <= 1000;
      MET = MET && OK;
      console.log(`${P}: ${(BYTES / 1024).toFixed(0)} KiB, loaded in ${BEST.toFixed(0)} ms` +
          (OK ? '' : ' (over 2 MiB or 1 s)'));
    }
  } finally {
    await BROWSER.close();
  }
  console.log(MET ? 'every page within 2 MiB and 1 s' : 'a page MISSED 2 MiB or 1 s');
}

main().catch((E) => {
  console.error(`pages.js: ${E.stack || E}`);
  process.exit(1);
});
