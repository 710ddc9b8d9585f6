// Drives the shell of a generated site of the example project in headless chromium as a reader
// would: the bar stays on screen over the units' frames and the pages opened from the names page
// and from the search; a unit's own navigation works inside the shell; Back returns; the search
// finds by prefix, by substring and by a member's own name, ranks them, and works by keyboard
// alone; no request leaves the site's folder; and every text and link of the bar and of the
// project pages stands out at 4.5:1 or more against its background, for each site given.
//
// usage: node shell.js EXAMPLE PLAIN BIG [--screenshot FILE]
//   EXAMPLE and PLAIN are sites of the example project, with its settings and with none; BIG a
//   site of a generated project with more than 50 names that contain "value", a unit that ended
//   on a fatal diagnostic and settings whose colours read nowhere as they stand.
//   Exit status 0 when every check holds, 1 when one does not (each on a line of its own), 2 for
//   a wrong command line, 77 when there is no chromium (CHROMIUM, default /usr/bin/chromium) or
//   no playwright-core to drive it.
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const SKIP = 77;
const FAULTS = [];
let CHECKS = 0;

function check(WHAT, OK, WHY) {
  CHECKS += 1;
  if (!OK) FAULTS.push(`${WHAT}: ${WHY}`);
}

// The frame of the shell's view.
function viewOf(PAGE) {
  return PAGE.frame({ name: 'kavrin-view' });
}

// The path of a frame's document below the site's folder DIR, or its whole URL.
function shown(DIR, FRAME) {
  const URLTEXT = decodeURIComponent(FRAME.url());
  const BASE = decodeURIComponent(pathToFileURL(DIR).href) + '/';
  return URLTEXT.startsWith(BASE) ? URLTEXT.slice(BASE.length) : URLTEXT;
}

// Waits until FRAME shows the site's file REL, or a while has passed.
async function frameShows(DIR, PAGE, FRAME, REL) {
  for (let I = 0; I < 100 && shown(DIR, FRAME) !== REL; ++I) await PAGE.waitForTimeout(50);
}

// Waits until the view shows the site's file REL (and its frames have loaded).
async function viewShows(DIR, PAGE, REL) {
  const VIEW = viewOf(PAGE);
  for (let I = 0; I < 100 && shown(DIR, VIEW) !== REL; ++I) await PAGE.waitForTimeout(50);
  await VIEW.waitForLoadState('load');
  for (const CHILD of VIEW.childFrames()) await CHILD.waitForLoadState('load');
  return shown(DIR, VIEW);
}

// Whether the bar is on screen and not covered at its middle.
async function barVisible(PAGE) {
  return PAGE.evaluate(() => {
    const BAR = document.getElementById('kavrin-bar');
    if (!BAR) return false;
    const R = BAR.getBoundingClientRect();
    if (R.height <= 0 || R.top < 0 || R.bottom > window.innerHeight) return false;
    const AT = document.elementFromPoint(R.left + 2, R.top + R.height / 2);
    return AT !== null && BAR.contains(AT);
  });
}

// The frames of a unit's frameset: the paths shown in "main" and "sub".
function unitFrames(DIR, FRAME) {
  const OUT = {};
  for (const CHILD of FRAME.childFrames()) OUT[CHILD.name()] = shown(DIR, CHILD);
  return OUT;
}

// The results listed for the text in the box: each link's name, kind and unit, and the line
// after them.
async function results(PAGE) {
  return PAGE.evaluate(() => {
    const LIST = document.getElementById('kavrin-results');
    const LINKS = Array.from(LIST.querySelectorAll('a'));
    const MORE = LIST.querySelector('.kavrin-more');
    return {
      NAMES: LINKS.map((A) => A.querySelector('.kavrin-name').textContent),
      ROWS: LINKS.map((A) => Array.from(A.children).map((S) => S.textContent).join(' ')),
      CHOSEN: LINKS.findIndex((A) => A.classList.contains('kavrin-chosen')),
      MORE: MORE ? MORE.textContent : '',
      LINKS: LIST.children.length - (MORE ? 1 : 0),
    };
  });
}

// The browser's Back and Forward.
async function back(PAGE) {
  await PAGE.goBack({ waitUntil: 'commit', timeout: 1000 }).catch(() => null);
}
async function forward(PAGE) {
  await PAGE.goForward({ waitUntil: 'commit', timeout: 1000 }).catch(() => null);
}

async function search(PAGE, TEXT) {
  await PAGE.fill('#kavrin-search', TEXT);
  return results(PAGE);
}

// The contrast faults of a frame's document: every rendered element with text of its own, and
// every rule for visited links, against the background it stands on.
function contrastFaults(FRAME) {
  return FRAME.evaluate(() => {
    const PARSE = (C) => {
      const M = /rgba?\(([^)]*)\)/.exec(C || '');
      if (!M) return null;
      const P = M[1].split(',').map((X) => parseFloat(X));
      return { R: P[0], G: P[1], B: P[2], A: P.length > 3 ? P[3] : 1 };
    };
    const CHANNEL = (V) => {
      const S = V / 255;
      return S <= 0.03928 ? S / 12.92 : Math.pow((S + 0.055) / 1.055, 2.4);
    };
    const LUM = (C) => 0.2126 * CHANNEL(C.R) + 0.7152 * CHANNEL(C.G) + 0.0722 * CHANNEL(C.B);
    const RATIO = (A, B) => {
      const X = LUM(A), Y = LUM(B);
      return (Math.max(X, Y) + 0.05) / (Math.min(X, Y) + 0.05);
    };
    const BACK = (E) => {
      for (let AT = E; AT; AT = AT.parentElement) {
        const C = PARSE(getComputedStyle(AT).backgroundColor);
        if (C && C.A > 0) return C;
      }
      return { R: 255, G: 255, B: 255, A: 1 };
    };
    const RENDERED = (E) => E.getClientRects().length > 0 &&
        getComputedStyle(E).visibility !== 'hidden';
    const SHOW = (C) => `rgb(${C.R}, ${C.G}, ${C.B})`;
    const OUT = [];
    for (const E of document.body.querySelectorAll('*')) {
      const TEXT = Array.from(E.childNodes)
          .filter((N) => N.nodeType === 3).map((N) => N.textContent).join('').trim();
      if (TEXT === '' || !RENDERED(E)) continue;
      const FORE = PARSE(getComputedStyle(E).color), BEHIND = BACK(E);
      const R = RATIO(FORE, BEHIND);
      if (R < 4.5)
        OUT.push(`"${TEXT.slice(0, 30)}" ${SHOW(FORE)} on ${SHOW(BEHIND)}: ${R.toFixed(2)}`);
    }
    // A visited link's colour cannot be read from the page; the rules that give it can. Of
    // the rules for visited links that match a link, the last of the highest specificity wins
    // (the style sheets hold no selector that the count below takes wrongly); the rules of a
    // media query count where it holds.
    const SPECIFICITY = (S) => (S.match(/#/g) || []).length * 10000 +
        (S.match(/[.:]/g) || []).length * 100 + (S.match(/(^|[\s>+~])[a-z]/gi) || []).length;
    const RULESOF = (LIST) => Array.from(LIST).flatMap((R) => (R.media ?
      (window.matchMedia(R.media.mediaText).matches ? RULESOF(R.cssRules) : []) : [R]));
    const VISITED = [];
    for (const SHEET of document.styleSheets) {
      for (const RULE of RULESOF(SHEET.cssRules)) {
        if (!RULE.selectorText || !RULE.style.color) continue;
        for (const SELECTOR of RULE.selectorText.split(',')) {
          if (!SELECTOR.includes(':visited')) continue;
          VISITED.push({ PLAIN: SELECTOR.replace(/:visited/g, ''), COLOR: RULE.style.color,
            RANK: SPECIFICITY(SELECTOR.trim()), ORDER: VISITED.length });
        }
      }
    }
    for (const A of document.querySelectorAll('a[href]')) {
      if (!RENDERED(A)) continue;
      const TEXT = A.textContent.trim().slice(0, 30);
      const RULES = VISITED.filter((V) => A.matches(V.PLAIN));
      if (RULES.length === 0) {
        OUT.push(`link "${TEXT}" has no colour of its own once visited`);
        continue;
      }
      RULES.sort((X, Y) => (X.RANK - Y.RANK) || (X.ORDER - Y.ORDER));
      const WINS = RULES[RULES.length - 1];
      const R = RATIO(PARSE(WINS.COLOR), BACK(A));
      if (R < 4.5) OUT.push(`visited "${TEXT}" ${WINS.COLOR}: ${R.toFixed(2)}`);
    }
    return OUT;
  });
}

const PROJECTPAGES = ['units.htm', 'names.htm', 'hierarchy.htm', 'coverage.htm'];

// The checks of the contrast on every project page, alone and in the shell, and of the bar with
// the search's results shown.
async function checkContrast(DIR, PAGE, LABEL) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  for (const P of PROJECTPAGES) {
    await PAGE.goto(pathToFileURL(path.join(DIR, P)).href);
    const ALONE = await contrastFaults(PAGE.mainFrame());
    check(`${LABEL}: contrast of ${P} alone`, ALONE.length === 0, ALONE.join('; '));
    await PAGE.goto(SHELL);
    await viewShows(DIR, PAGE, 'units.htm');
    if (P !== 'units.htm') {
      await PAGE.click(`#kavrin-bar a[href="${P}"]`);
      await viewShows(DIR, PAGE, P);
    }
    const INSHELL = await contrastFaults(viewOf(PAGE));
    check(`${LABEL}: contrast of ${P} in the shell`, INSHELL.length === 0, INSHELL.join('; '));
  }
  await PAGE.goto(SHELL);
  await search(PAGE, 'e');
  await PAGE.keyboard.press('ArrowDown');
  const BAR = await contrastFaults(PAGE.mainFrame());
  check(`${LABEL}: contrast of the bar and the results`, BAR.length === 0, BAR.join('; '));
}

// The names of the names page that contain TEXT, case-blind, in its order.
async function namesContaining(DIR, PAGE, TEXT) {
  await PAGE.goto(pathToFileURL(path.join(DIR, 'names.htm')).href);
  const NAMES =
      await PAGE.$$eval('table tr td:first-child', (TDS) => TDS.map((T) => T.textContent));
  return NAMES.filter((N) => N.toLowerCase().includes(TEXT));
}

// Whether the data script holds what index.json holds, read back by the layout it is written in.
async function checkData(DIR, PAGE) {
  let INDEX = null;
  try {
    INDEX = JSON.parse(fs.readFileSync(path.join(DIR, 'index.json'), 'utf8'));
  } catch (E) {
    check('index.json is JSON', false, E.message);
    return;
  }
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  const DATA = await PAGE.evaluate(() => {
    const D = window.KAVRIN2ADATA;
    const KINDS = ['constant', 'type', 'variable', 'object type', 'field', 'constructor',
      'destructor', 'method'];
    const UNITS = D.units.map((U) => {
      const DECLARATIONS = [];
      for (let J = U.first; J < U.first + U.count; ++J) {
        DECLARATIONS.push({ kind: KINDS[D.kinds.charCodeAt(J) - 48], name: D.names[J],
          owner: D.owners[J] === 0 ? null : D.ownernames[D.owners[J] - 1], line: D.lines[J],
          documented: D.documented[J] === '1',
          page: D.pages[J] === 0 ? null : D.pagenames[D.pages[J] - 1] });
      }
      return { path: U.path, folder: U.folder, name: U.name, status: U.status, fatal: U.fatal,
        declarations: DECLARATIONS };
    });
    return { version: D.version, units: UNITS };
  });
  check('the search data holds what index.json holds',
      JSON.stringify(DATA) === JSON.stringify(INDEX), 'they differ');
}

// The names of a larger project: at most 50 results, then a line of how many more.
async function checkMore(DIR, PAGE) {
  const ALL = await namesContaining(DIR, PAGE, 'value');
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  const R = await search(PAGE, 'Value');
  check('at most 50 results, then how many more',
      ALL.length > 50 && R.LINKS === 50 && R.MORE === `and ${ALL.length - 50} more` &&
      R.NAMES.join() === ALL.slice(0, 50).join(),
      `${ALL.length} names, ${R.LINKS} links, "${R.MORE}"`);
}

// The entries of the bar marked as the page shown, once they are EXPECTED or a while has passed:
// the page in the view tells the shell when it is shown and when it is left.
async function marked(PAGE, EXPECTED) {
  let NOW = '';
  for (let I = 0; I < 40; ++I) {
    NOW = (await PAGE.$$eval('#kavrin-bar a.kavrin-this', (AS) => AS.map((A) => A.textContent)))
        .join();
    if (NOW === EXPECTED) break;
    await PAGE.waitForTimeout(50);
  }
  return NOW;
}

// Opens the names page from the bar and follows the link of NAME on it.
async function openFromNames(DIR, PAGE, NAME) {
  await PAGE.click('#kavrin-bar a[href="names.htm"]');
  await viewShows(DIR, PAGE, 'names.htm');
  const MARKED = await marked(PAGE, 'Names');
  check('the bar marks the project page shown', MARKED === 'Names', MARKED);
  await viewOf(PAGE).click(`a:text-is("${NAME}")`);
}

// Checks that WHAT opened the page FILE of the unit folder REL inside the unit's frames, under
// the bar.
async function checkFramed(WHAT, DIR, PAGE, REL, FILE) {
  await viewShows(DIR, PAGE, `kavrin2a-frames/${REL}/${FILE}`);
  const F = unitFrames(DIR, viewOf(PAGE));
  check(`${WHAT} opens its page inside its unit's frames`,
      F.main === `${REL}/all.htm` && F.sub === `${REL}/${FILE}`, JSON.stringify(F));
  check(`the bar stays over the page that ${WHAT} opened`, await barVisible(PAGE), 'it is gone');
}

async function checkShell(DIR, PAGE, SCREENSHOT) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  await PAGE.goto(SHELL);
  check('the shell opens on the units', await viewShows(DIR, PAGE, 'units.htm') === 'units.htm',
      shown(DIR, viewOf(PAGE)));
  check('the bar is on screen', await barVisible(PAGE), 'it is not');

  // A unit from the overview: its own frameset, its navigation working inside the shell.
  await viewOf(PAGE).click('a[href="shapes/index.htm"]');
  await viewShows(DIR, PAGE, 'shapes/index.htm');
  let F = unitFrames(DIR, viewOf(PAGE));
  check('a unit opens in its frames', F.main === 'shapes/all.htm' && F.sub === 'shapes/unit.htm',
      JSON.stringify(F));
  check('the bar stays over a unit', await barVisible(PAGE), 'it is gone');
  const MAIN = viewOf(PAGE).childFrames().find((C) => C.name() === 'main');
  await MAIN.click('a[href="TCircle.htm"]');
  const SUB = viewOf(PAGE).childFrames().find((C) => C.name() === 'sub');
  await frameShows(DIR, PAGE, SUB, 'shapes/TCircle.htm');
  check('the unit\'s navigation works in the shell', shown(DIR, SUB) === 'shapes/TCircle.htm',
      shown(DIR, SUB));
  check('the bar stays over the unit\'s pages', await barVisible(PAGE), 'it is gone');
  await SUB.waitForLoadState('load');
  await SUB.click('a[href="types.htm"]');
  await frameShows(DIR, PAGE, SUB, 'shapes/types.htm');
  check('the unit\'s own bar works in the shell', shown(DIR, SUB) === 'shapes/types.htm',
      shown(DIR, SUB));

  // Back moves through what was shown, and Forward again. The moves are the view's, not the
  // top page's, so Playwright's wait for a load of the top page runs out: it is cut short, and
  // what the view then shows is looked at.
  await back(PAGE);
  await frameShows(DIR, PAGE, SUB, 'shapes/TCircle.htm');
  check('Back returns to the page before', shown(DIR, SUB) === 'shapes/TCircle.htm',
      shown(DIR, SUB));
  await back(PAGE);
  await back(PAGE);
  check('Back returns to the overview', await viewShows(DIR, PAGE, 'units.htm') === 'units.htm',
      shown(DIR, viewOf(PAGE)));
  await forward(PAGE);
  check('Forward shows the unit again',
      await viewShows(DIR, PAGE, 'shapes/index.htm') === 'shapes/index.htm',
      shown(DIR, viewOf(PAGE)));

  // An object type from the names page opens inside its unit's frames; one click on the bar
  // leads back to the overview.
  await openFromNames(DIR, PAGE, 'TShape');
  await checkFramed('a name', DIR, PAGE, 'shapes', 'TShape.htm');
  const UNMARKED = await marked(PAGE, '');
  check('the bar marks no entry over a unit\'s page', UNMARKED === '', UNMARKED);
  await PAGE.click('#kavrin-bar a[href="units.htm"]');
  check('one click on the bar leads back to the overview',
      await viewShows(DIR, PAGE, 'units.htm') === 'units.htm', shown(DIR, viewOf(PAGE)));

  // The search: equal own names first, then prefixes, then substrings, each in the names
  // page's order.
  let R = await search(PAGE, 'AREA');
  check('a member\'s own name is found', R.NAMES.join() ===
      'TCircle.Area,TGroup.Area,TPolygon.Area,TShape.Area', R.NAMES.join());
  check('a result shows name, kind and unit', R.ROWS[3] === 'TShape.Area method Shapes', R.ROWS[3]);
  R = await search(PAGE, 'tpo');
  check('names are found by prefix', R.NAMES.join() ===
      'TPoint,TPolygon,TPolygon.Area,TPolygon.Corners,TPolygon.GetBounds,TPolygon.Init,' +
      'TPolygon.Perimeter', R.NAMES.join());
  R = await search(PAGE, 'bounds');
  check('names are found by substring', R.NAMES.join() ===
      'TBounds,TPolygon.GetBounds,TShape.GetBounds', R.NAMES.join());
  R = await search(PAGE, 'shape');
  check('prefixes come before substrings', R.NAMES.slice(0, 5).join() ===
      'ShapeCount,ShapePi,MaxShapes,PShape,TShape', R.NAMES.join());
  R = await search(PAGE, 'zzz');
  check('nothing found says so', R.LINKS === 0 && R.MORE === 'nothing found', JSON.stringify(R));

  // By keyboard alone: "/" on the bar and on a project page, typing, arrows, Enter, Escape.
  await PAGE.goto(SHELL);
  await viewShows(DIR, PAGE, 'units.htm');
  await PAGE.focus('#kavrin-bar a[href="names.htm"]');
  await PAGE.keyboard.press('/');
  let FOCUSED = await PAGE.evaluate(() => document.activeElement.id);
  check('"/" on the bar puts the cursor in the box', FOCUSED === 'kavrin-search', FOCUSED);
  await viewOf(PAGE).click('h1');
  await PAGE.keyboard.press('/');
  await PAGE.waitForTimeout(200);
  FOCUSED = await PAGE.evaluate(() => document.activeElement.id);
  check('"/" on a project page puts the cursor in the box', FOCUSED === 'kavrin-search', FOCUSED);
  await PAGE.keyboard.type('init');
  R = await results(PAGE);
  check('the first result is chosen', R.CHOSEN === 0 && R.NAMES[0] === 'TCircle.Init',
      JSON.stringify(R));
  await PAGE.keyboard.press('ArrowDown');
  await PAGE.keyboard.press('ArrowDown');
  await PAGE.keyboard.press('ArrowUp');
  R = await results(PAGE);
  check('the arrows move the choice', R.CHOSEN === 1 && R.NAMES[1] === 'TDrawing.Init',
      JSON.stringify(R));
  await PAGE.keyboard.press('Enter');
  await checkFramed('Enter on the chosen result', DIR, PAGE, 'drawing', 'TDrawing.htm');
  await PAGE.focus('#kavrin-search');
  await PAGE.keyboard.type('x');
  await PAGE.keyboard.press('Escape');
  const AFTER = await PAGE.evaluate(() => [document.getElementById('kavrin-search').value,
    document.getElementById('kavrin-results').children.length]);
  check('Escape clears the box', AFTER[0] === '' && AFTER[1] === 0, JSON.stringify(AFTER));

  if (SCREENSHOT) {
    await PAGE.goto(SHELL);
    await openFromNames(DIR, PAGE, 'TShape');
    await viewShows(DIR, PAGE, 'kavrin2a-frames/shapes/TShape.htm');
    await search(PAGE, 'area');
    await PAGE.screenshot({ path: SCREENSHOT });
  }
}

async function main() {
  const ARGS = process.argv.slice(2);
  let SCREENSHOT = '';
  const AT = ARGS.indexOf('--screenshot');
  if (AT >= 0) SCREENSHOT = ARGS.splice(AT, 2)[1];
  if (ARGS.length !== 3) {
    console.error('usage: node shell.js EXAMPLE PLAIN BIG [--screenshot FILE]');
    process.exit(2);
  }
  const SITES = ARGS.map((D) => fs.realpathSync(path.resolve(D)));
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
  // Chromium refuses to start its sandbox as root.
  const ROOT = typeof process.getuid === 'function' && process.getuid() === 0;
  const BROWSER = await chromium.launch({
    executablePath: EXECUTABLE, headless: true,
    args: (ROOT ? ['--no-sandbox'] : []).concat(['--disable-gpu', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync']) });
  try {
    const CONTEXT = await BROWSER.newContext({ viewport: { width: 900, height: 520 } });
    const OUTSIDE = [];
    CONTEXT.on('request', (R) => {
      if (!R.url().startsWith('file:')) OUTSIDE.push(R.url());
    });
    const PAGE = await CONTEXT.newPage();
    PAGE.setDefaultTimeout(15000);
    await checkShell(SITES[0], PAGE, SCREENSHOT);
    await checkMore(SITES[2], PAGE);
    for (const SITE of SITES) await checkData(SITE, PAGE);
    await checkContrast(SITES[0], PAGE, 'with the example settings');
    await checkContrast(SITES[1], PAGE, 'with no settings');
    await checkContrast(SITES[2], PAGE, 'with dark headings');
    await PAGE.goto(pathToFileURL(path.join(SITES[2], 'coverage.htm')).href);
    const LISTED = await PAGE.$$eval('td', (TDS) => TDS.map((T) => T.textContent).join(' '));
    check('the coverage page lists what is undocumented', LISTED === 'object type TKept 5 object type TLost 11', LISTED);
    check('no request leaves the site', OUTSIDE.length === 0, OUTSIDE.join(', '));
  } finally {
    await BROWSER.close();
  }
  for (const LINE of FAULTS) console.log(LINE);
  console.log(`${CHECKS} checks: ` +
      (FAULTS.length === 0 ? 'every one held' : `${FAULTS.length} failed`));
  process.exit(FAULTS.length === 0 ? 0 : 1);
}

module.exports = { contrastFaults };

if (require.main === module) {
  main().catch((E) => {
    for (const LINE of FAULTS) console.log(LINE);
    console.error(`shell.js: ${E.stack || E}`);
    process.exit(1);
  });
}
