// Times the search of a site's shell in headless chromium: how soon after navigation start the
// results of a first letter typed at load are shown, and how soon after each further keystroke's
// input event its results are laid out, once every part of the search's data is in. Prints both
// figures, median and worst, and whether each stays within its targets (500 ms; 20 ms median and
// 50 ms worst).
//
// usage: node bench/search.js SITE WORD [LOADS]
//   SITE is a site's folder, WORD the text typed letter by letter (its first letter at load; a
//   word of one letter times only that), LOADS the number of loads of the shell (default 5).
//   NODE_PATH must reach playwright-core;
//   CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const path = require('path');
const fs = require('fs');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

function median(V) {
  const S = [...V].sort((A, B) => A - B);
  return S[Math.floor(S.length / 2)];
}

async function main() {
  const [SITE, WORD, LOADS = '5'] = process.argv.slice(2);
  if (!SITE || !WORD) {
    console.error('usage: node bench/search.js SITE WORD [LOADS]');
    process.exit(2);
  }
  const SHELL = pathToFileURL(path.join(fs.realpathSync(SITE), 'index.htm')).href;
  const ROOT = typeof process.getuid === 'function' && process.getuid() === 0;
  const BROWSER = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: (ROOT ? ['--no-sandbox'] : []).concat(['--disable-gpu', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync']) });
  const FIRST = [], FURTHER = [];
  let NAMES = 0;
  try {
    for (let L = 0; L < Number(LOADS); ++L) {
      const CONTEXT = await BROWSER.newContext();
      const PAGE = await CONTEXT.newPage();
      await PAGE.goto(SHELL, { waitUntil: 'commit' });
      await PAGE.type('#kavrin-search', WORD[0]);
      const SHOWN = await PAGE.waitForFunction(
          () => document.querySelector('#kavrin-results [role="option"]') !== null &&
              performance.now(),
          null, { polling: 'raf', timeout: 30000 });
      FIRST.push(await SHOWN.jsonValue());
      NAMES = await PAGE.evaluate(() => window.KAVRIN2ADATA.count);
      await PAGE.waitForLoadState('load');
      // The parts come one after another after the load; the listbox is busy until all are in.
      await PAGE.waitForSelector('#kavrin-options:not([aria-busy])',
          { state: 'attached', timeout: 30000 });
      // Each later keystroke: from its input event to the layout of its results, which the
      // observer forces as soon as the list has changed.
      await PAGE.evaluate(() => {
        const LIST = document.getElementById('kavrin-options');
        window.BENCH = { INPUT: [], LAID: [] };
        window.addEventListener('input', (E) => window.BENCH.INPUT.push(E.timeStamp), true);
        new MutationObserver(() => {
          LIST.getBoundingClientRect();
          void LIST.offsetHeight;
          window.BENCH.LAID.push(performance.now());
        }).observe(LIST, { childList: true });
      });
      for (const CH of WORD.slice(1)) {
        await PAGE.keyboard.type(CH);
        await PAGE.waitForTimeout(30);
      }
      const B = await PAGE.evaluate(() => window.BENCH);
      if (B.INPUT.length !== B.LAID.length)
        throw new Error(`${B.INPUT.length} inputs, ${B.LAID.length} layouts`);
      for (let I = 0; I < B.INPUT.length; ++I) FURTHER.push(B.LAID[I] - B.INPUT[I]);
      await CONTEXT.close();
    }
  } finally {
    await BROWSER.close();
  }
  const SAY = (V, MEDIAN, WORST) =>
      `median ${median(V).toFixed(1)} ms, worst ${Math.max(...V).toFixed(1)} ms` +
      ` (targets ${MEDIAN === null ? '' : `median ${MEDIAN} ms, `}worst ${WORST} ms: ` +
      `${(MEDIAN === null || median(V) <= MEDIAN) && Math.max(...V) <= WORST ? 'met' : 'MISSED'})`;
  console.log(`${NAMES} names`);
  console.log('first letter at load, results shown after navigation start: ' +
      `${SAY(FIRST, null, 500)}, ${FIRST.length} loads`);
  if (FURTHER.length > 0) {
    console.log(`further keystrokes, results laid out after the input event: ` +
        `${SAY(FURTHER, 20, 50)}, ${FURTHER.length} keystrokes`);
  }
}

main().catch((E) => {
  console.error(`search.js: ${E.stack || E}`);
  process.exit(1);
});
