// Drives the shell's address in headless chromium: the shell's "#" part names the page its view
// shows and the place on it, and the tab's title names the page; a reload, Back and Forward, and
// the address pasted into a new tab (a bookmark) show the same page at the same place; a page of
// the site's own opened alone takes the reader to the shell at the same place; and an address
// that names anything but a page below the site's folder opens the units' page and nothing else.
//
// usage: node address.js SITE
//   SITE is a site of the example project. Where it holds no API page or source page of the unit
//   Shapes, the test writes a stand-in of each into it (kavrin2a-api/shapes.htm with the entries
//   "TShape" and "TShape.Area", kavrin2a-source/shapes.pas.htm with a line "L40"), each loading
//   the page script as every page of the site's own does; and a page of a path that addresses
//   write escaped (ODDPAGE). Exit status 0 when every check holds, 1 when one does not (each on
//   a line of its own), 2 for a wrong command line, 77 when there is no chromium (CHROMIUM,
//   default /usr/bin/chromium) or no playwright-core to drive it.
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { check, folderArguments, launch, run } = require('./harness.js');
const { viewOf, shown, back, forward } = require('./shell.js');


// A page standing in for one of the site's own: a title, the page script from ROOT and, between
// tall blocks, an element for each of IDS.
function standIn(TITLE, ROOT, IDS) {
  const BLOCK = '<div style="height:1500px"></div>\n';
  return '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n' +
      `<title>${TITLE}</title>\n<script src="${ROOT}kavrin2a-page.js"></script>\n</head>\n` +
      `<body>\n<main>\n<h1>${TITLE}</h1>\n` +
      IDS.map((ID) => `${BLOCK}<p id="${ID}">${ID}</p>\n`).join('') + BLOCK +
      '</main>\n</body>\n</html>\n';
}

const ODDPAGE = 'kavrin2a-api/a b/[\u00FC]|^;,+$.htm';

function writeStandIns(DIR) {
  const PAGES = [
    ['kavrin2a-api/shapes.htm', standIn('Shapes', '../', ['TShape', 'TShape.Area'])],
    ['kavrin2a-source/shapes.pas.htm', standIn('shapes.pas', '../',
      Array.from({ length: 60 }, (_, I) => `L${I + 1}`))],
    // a path that an address writes escaped, and some bytes it leaves as they are
    [ODDPAGE, standIn('Odd', '../../', ['Odd'])],
  ];
  for (const [REL, BYTES] of PAGES) {
    const FILE = path.join(DIR, REL);
    if (fs.existsSync(FILE)) continue;
    fs.mkdirSync(path.dirname(FILE), { recursive: true });
    fs.writeFileSync(FILE, BYTES);
  }
}

// Waits until TEST() holds or a while has passed; whether it holds.
async function until(PAGE, TEST) {
  for (let I = 0; I < 100; ++I) {
    if (await TEST()) return true;
    await PAGE.waitForTimeout(50);
  }
  return TEST();
}

// The shell's "#" part, its title, what its view shows (its path below DIR with its "#" part)
// and, for a "#" part of the view, whether the element it names stands at the top of the view
// (or the view is scrolled as far as it goes).
async function state(DIR, PAGE) {
  const VIEW = viewOf(PAGE);
  const SHOWN = VIEW ? shown(DIR, VIEW) : '';
  let PLACED = true;
  if (VIEW && SHOWN.includes('#')) {
    PLACED = await VIEW.evaluate(() => {
      const E = document.getElementById(decodeURIComponent(location.hash.slice(1)));
      if (!E) return false;
      const TOP = E.getBoundingClientRect().top;
      const END = document.documentElement.scrollHeight - window.innerHeight;
      return Math.abs(TOP) < 2 || (window.scrollY >= END - 1 && TOP >= 0 &&
          TOP < window.innerHeight);
    }).catch(() => false);
  }
  const VIEWTITLE = VIEW ? await VIEW.evaluate(() => document.title).catch(() => '') : '';
  let HASH = new URL(PAGE.url()).hash;
  try {
    HASH = decodeURIComponent(HASH);
  } catch (E) {
    // left as it is
  }
  return { HASH, TITLE: await PAGE.title(),
    SHOWN, PLACED, VIEWTITLE };
}

// Whether the shell of PAGE names ADDRESS and shows it, at its place, under a title that names
// it (TITLE, or the view's own title, then " - Project"; for TITLE "", the shell's alone); the
// state as the last seen.
async function shows(DIR, PAGE, ADDRESS, TITLE) {
  let S = null;
  const OK = await until(PAGE, async () => {
    S = await state(DIR, PAGE);
    const NAME = TITLE !== undefined ? TITLE : S.VIEWTITLE;
    return S.HASH === `#${ADDRESS}` && S.SHOWN === ADDRESS && S.PLACED &&
        S.TITLE === (NAME === '' ? 'Project' : `${NAME} - Project`);
  });
  return { OK, S };
}

// Each address opened in a new tab, reloaded there, and each page opened alone.
async function checkPasted(DIR, BROWSER, ADDRESSES) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  for (const [ADDRESS, TITLE, ALONE] of ADDRESSES) {
    const CONTEXT = await BROWSER.newContext({ viewport: { width: 900, height: 520 } });
    const PAGE = await CONTEXT.newPage();
    await PAGE.goto(`${SHELL}#${ADDRESS}`);
    let R = await shows(DIR, PAGE, ADDRESS, TITLE);
    check(`${ADDRESS} pasted into a new tab shows it`, R.OK, JSON.stringify(R.S));
    await PAGE.reload();
    R = await shows(DIR, PAGE, ADDRESS, TITLE);
    check(`${ADDRESS} reloaded shows it`, R.OK, JSON.stringify(R.S));
    if (ALONE) {
      const OWN = await CONTEXT.newPage();
      await OWN.goto(pathToFileURL(path.join(DIR, ADDRESS.split('#')[0])).href +
          (ADDRESS.includes('#') ? `#${ADDRESS.split('#')[1]}` : ''));
      R = await shows(DIR, OWN, ADDRESS, TITLE);
      check(`${ADDRESS} opened alone lands in the shell at its place`, R.OK &&
          OWN.url().startsWith(`${SHELL}#`), `${OWN.url()} ${JSON.stringify(R.S)}`);
    }
    await CONTEXT.close();
  }
}

// A reader's way through the site, then back to its start and forward again to its end: the
// address and the title follow every page.
async function checkHistory(DIR, BROWSER) {
  const CONTEXT = await BROWSER.newContext({ viewport: { width: 900, height: 520 } });
  const PAGE = await CONTEXT.newPage();
  PAGE.setDefaultTimeout(15000);
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  const STEPS = [
    ['the shell opened', null, 'units.htm', 'Units'],
    ['a link of the bar', () => PAGE.click('#kavrin-bar a[href="names.htm"]'), 'names.htm',
      'Names'],
    ['a names page', () => viewOf(PAGE).click('a[href="kavrin2a-names/t.htm"]'),
      'kavrin2a-names/t.htm', 'Names: t'],
    // a unit's own frameset tells nothing: it is named by the link that led to it
    ['a link to a unit', () => viewOf(PAGE).click('a[href="../shapes/index.htm"] >> nth=0'),
      'shapes/index.htm', 'Shapes'],
    ['a result of the search', async () => {
      await PAGE.fill('#kavrin-search', 'tcircle');
      await PAGE.keyboard.press('Enter');
    }, 'kavrin2a-frames/shapes/TCircle.htm', 'Shapes'],
    ['an address edited', () => PAGE.evaluate(() => {
      location.hash = '#kavrin2a-api/shapes.htm#TShape';
    }), 'kavrin2a-api/shapes.htm#TShape', undefined],
    ['a link inside the page', () => viewOf(PAGE).evaluate(() => {
      location.hash = '#TShape.Area';
    }), 'kavrin2a-api/shapes.htm#TShape.Area', undefined],
  ];
  for (const [WHAT, DO, ADDRESS, TITLE] of STEPS) {
    if (DO) await DO();
    const R = await shows(DIR, PAGE, ADDRESS, TITLE);
    check(`${WHAT}: the address and the title follow`, R.OK, JSON.stringify(R.S));
  }
  for (let I = STEPS.length - 2; I >= 0; --I) {
    await back(PAGE);
    const R = await shows(DIR, PAGE, STEPS[I][2], STEPS[I][3]);
    check(`Back to ${STEPS[I][2]}`, R.OK, JSON.stringify(R.S));
  }
  for (let I = 1; I < STEPS.length; ++I) {
    await forward(PAGE);
    const R = await shows(DIR, PAGE, STEPS[I][2], STEPS[I][3]);
    check(`Forward to ${STEPS[I][2]}`, R.OK, JSON.stringify(R.S));
  }
  // A reload keeps even the page that tells nothing, and its title.
  let R = null;
  const UNIT = STEPS.findIndex((S) => S[2] === 'shapes/index.htm');
  for (let I = STEPS.length - 2; I >= UNIT; --I) {
    await back(PAGE);
    R = await shows(DIR, PAGE, STEPS[I][2], STEPS[I][3]);
  }
  await PAGE.reload();
  R = R.OK ? await shows(DIR, PAGE, 'shapes/index.htm', 'Shapes') : R;
  check('a unit\'s own frameset reloaded', R.OK, JSON.stringify(R.S));
  // and the pages gone through before the reload, Back and Forward to the one that tells nothing
  await back(PAGE);
  R = await shows(DIR, PAGE, STEPS[UNIT - 1][2], STEPS[UNIT - 1][3]);
  check('Back after a reload', R.OK, JSON.stringify(R.S));
  await forward(PAGE);
  R = await shows(DIR, PAGE, 'shapes/index.htm', 'Shapes');
  check('Forward after a reload to a unit\'s own frameset', R.OK, JSON.stringify(R.S));
  await CONTEXT.close();
}

// Addresses that name no page below the site's folder, given in a new tab and edited in one that
// shows a page: the view opens the units' page, and nothing runs, opens or loads beside it.
async function checkHostile(DIR, BROWSER) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  const HOSTILE = ['javascript:alert(1)', 'javascript:alert(1)//x.htm', '//example.com/x',
    '//example.com/x.htm', 'http://example.com/x.htm', '../../etc/passwd',
    '../../../../etc/passwd.htm', '%2e%2e/%2e%2e/etc/passwd.htm', '.%2E/x.htm',
    'kavrin2a-frames/../../../x.htm', 'shapes%2f..%2f..%2fx.htm', 'shapes\\..\\..\\x.htm',
    '/etc/passwd.htm', 'file:///etc/passwd.htm', 'data:text/html,x.htm', 'index.htm',
    'units.htm?x=1', 'shapes//index.htm', 'shapes/%00.htm', '%E0%A4%A.htm'];
  const CONTEXT = await BROWSER.newContext({ viewport: { width: 900, height: 520 } });
  const OUTSIDE = [];
  const BASE = pathToFileURL(DIR).href + '/';
  CONTEXT.on('request', (Q) => {
    if (!Q.url().startsWith(BASE)) OUTSIDE.push(Q.url());
  });
  CONTEXT.on('page', (P) => P.on('dialog', (D) => {
    OUTSIDE.push(`a dialog "${D.message()}"`);
    D.dismiss().catch(() => null);
  }));
  for (const TEXT of HOSTILE) {
    const PAGE = await CONTEXT.newPage();
    await PAGE.goto(`${SHELL}#${TEXT}`);
    let R = await shows(DIR, PAGE, 'units.htm', 'Units');
    check(`the address "${TEXT}" opens the units`, R.OK, JSON.stringify(R.S));
    await PAGE.click('#kavrin-bar a[href="names.htm"]');
    R = await shows(DIR, PAGE, 'names.htm', 'Names');
    await PAGE.evaluate((T) => {
      location.hash = `#${T}`;
    }, TEXT);
    R = R.OK ? await shows(DIR, PAGE, 'units.htm', 'Units') : R;
    check(`the address "${TEXT}" edited opens the units`, R.OK, JSON.stringify(R.S));
    check(`the address "${TEXT}" opens no other page`, CONTEXT.pages().length === 1,
        `${CONTEXT.pages().length} pages`);
    await PAGE.close();
  }
  check('nothing beside the site is asked for', OUTSIDE.length === 0, OUTSIDE.join(', '));
  await CONTEXT.close();
}

async function main() {
  const [DIR] = folderArguments(1, 'node address.js SITE');
  const { BROWSER } = await launch(false);
  writeStandIns(DIR);
  try {
    // Each address, the title it is shown under (undefined: the page's own) and whether it is a
    // page of the site's own, which takes the reader to the shell when opened alone.
    await checkPasted(DIR, BROWSER, [
      ['units.htm', 'Units', true],
      ['coverage.htm', 'Coverage', true],
      ['kavrin2a-frames/shapes/TShape.htm', 'Shapes', true],
      // a unit's own frameset tells nothing, not even its title
      ['shapes/index.htm', '', false],
      ['kavrin2a-api/shapes.htm', undefined, true],
      ['kavrin2a-api/shapes.htm#TShape.Area', undefined, true],
      ['kavrin2a-source/shapes.pas.htm#L40', undefined, true],
      [`${ODDPAGE}#Odd`, 'Odd', true],
    ]);
    await checkHistory(DIR, BROWSER);
    await checkHostile(DIR, BROWSER);
  } finally {
    await BROWSER.close();
  }
}

run('address.js', main);
