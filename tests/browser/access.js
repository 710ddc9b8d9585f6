// Checks the shell and the project pages of generated sites in headless chromium for readers who
// do not see them as a desktop browser shows them: axe-core finds no violation of any impact on
// the shell and on each project page, alone and inside the shell, and none on a frameset of the
// site's own but the three that a frameset cannot meet; on a phone 390 px wide the pages take its
// width, scroll sideways nowhere but inside their own boxes and show no text under 14 px; and a
// reader who prefers dark pages gets dark ones with every text at 4.5:1 or more, unless the
// settings give colours, which then hold as they do for everyone. A page alone is the page as it
// shows without its script (with it, the page takes the reader to the shell).
//
// usage: node access.js EXAMPLE PLAIN LONG
//   EXAMPLE and PLAIN are sites of the example project with its settings and with none; LONG a
//   site without settings of the example project and a unit of long names in a folder of a long
//   name, beside one that ended on a fatal diagnostic. Exit status 0 when every check holds, 1
//   when one does not (each on a line of its own) or axe-core is missing, 2 for a wrong command
//   line, 77 when there is no chromium (CHROMIUM, default /usr/bin/chromium) or no
//   playwright-core to drive it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { check, urlOf, folderArguments, launch, openPage, run } = require('./harness.js');
const { contrastFaults } = require('./shell.js');


// The project pages: those of the bar, a names page and a unit's coverage page.
const PROJECTPAGES = ['units.htm', 'names.htm', 'hierarchy.htm', 'coverage.htm',
  'kavrin2a-names/t.htm', 'kavrin2a-coverage/shapes.htm'];
const BARPAGES = PROJECTPAGES.slice(0, 4);

// What axe-core may find on a frameset: a frameset has no main landmark, no heading and no
// content outside its frames to put in a landmark.
const FRAMESETRULES = ['landmark-one-main', 'page-has-heading-one', 'region'];

// The site DIR's pages as they show alone. With its script a page of the site's own opened
// alone takes the reader to the shell; axe-core needs scripts, so the pages are read from a copy
// of the site without that script, as a reader who runs no scripts sees them.
const ALONEDIRS = new Map();
function aloneOf(DIR) {
  if (!ALONEDIRS.has(DIR)) {
    const COPY = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin2a-alone-')), 'site');
    fs.cpSync(DIR, COPY, { recursive: true });
    fs.rmSync(path.join(COPY, 'kavrin2a-page.js'));
    ALONEDIRS.set(DIR, COPY);
  }
  return ALONEDIRS.get(DIR);
}
function aloneUrlOf(DIR, REL) {
  return urlOf(aloneOf(DIR), REL);
}

// Opens the shell of the site DIR and waits until its view shows the page REL, opened from the
// bar (the view opens on the units), or, for a page below the bar's, put in the view.
async function openShell(DIR, PAGE, REL) {
  await PAGE.goto(urlOf(DIR, 'index.htm'));
  if (!BARPAGES.includes(REL)) {
    await PAGE.evaluate((SRC) => { document.querySelector('iframe').src = SRC; }, REL);
  } else if (REL !== 'units.htm') {
    await PAGE.click(`#kavrin-bar a[href="${REL}"]`);
  }
  const WANT = urlOf(DIR, REL);
  let VIEW = PAGE.frame({ name: 'kavrin-view' });
  for (let I = 0; I < 100 && VIEW.url() !== WANT; ++I) {
    await PAGE.waitForTimeout(50);
    VIEW = PAGE.frame({ name: 'kavrin-view' });
  }
  await VIEW.waitForLoadState('load');
  return VIEW;
}

// The violations that axe-core finds in the document of FRAME (its own frames left out), each as
// its rule, impact and the elements it found.
async function violations(AXE, FRAME) {
  await FRAME.addScriptTag({ content: AXE });
  const FOUND = await FRAME.evaluate(async () => {
    const R = await window.axe.run(document, { iframes: false, resultTypes: ['violations'] });
    return R.violations.map((V) => ({ ID: V.id, IMPACT: V.impact,
      NODES: V.nodes.map((N) => N.target.join(' ')) }));
  });
  return FOUND;
}

function showViolations(LIST) {
  return LIST.map((V) => `${V.ID} (${V.IMPACT}) at ${V.NODES.join(', ')}`).join('; ');
}

// axe-core over the shell, each project page alone and in the shell, and one frameset.
async function checkAxe(AXE, DIR, PAGE, LABEL) {
  for (const P of PROJECTPAGES) {
    await PAGE.goto(aloneUrlOf(DIR, P));
    const ALONE = await violations(AXE, PAGE.mainFrame());
    check(`${LABEL}: axe-core on ${P}`, ALONE.length === 0, showViolations(ALONE));
    const VIEW = await openShell(DIR, PAGE, P);
    const FRAMED = await violations(AXE, VIEW);
    check(`${LABEL}: axe-core on ${P} in the shell`, FRAMED.length === 0, showViolations(FRAMED));
  }
  await openShell(DIR, PAGE, 'units.htm');
  const SHELL = await violations(AXE, PAGE.mainFrame());
  check(`${LABEL}: axe-core on the shell`, SHELL.length === 0, showViolations(SHELL));
  await PAGE.fill('#kavrin-search', 'e');
  await PAGE.keyboard.press('ArrowDown');
  const SEARCHED = await violations(AXE, PAGE.mainFrame());
  check(`${LABEL}: axe-core on the shell with results`, SEARCHED.length === 0,
      showViolations(SEARCHED));
  await PAGE.goto(aloneUrlOf(DIR, 'kavrin2a-frames/shapes/TShape.htm'));
  const FRAMESET = (await violations(AXE, PAGE.mainFrame()))
      .filter((V) => !FRAMESETRULES.includes(V.ID));
  check(`${LABEL}: axe-core on a frameset`, FRAMESET.length === 0, showViolations(FRAMESET));
}

// How a frame's document fits a phone: its width as laid out and as shown, the width of its
// content, and every text under 14 px (inputs by the size of what is typed in them).
function fit(FRAME) {
  return FRAME.evaluate(() => {
    const ROOT = document.documentElement;
    const SMALL = [];
    for (const E of document.body.querySelectorAll('*')) {
      if (E.getClientRects().length === 0) continue;
      const OWN = E.tagName === 'INPUT' || Array.from(E.childNodes)
          .some((N) => N.nodeType === 3 && N.textContent.trim() !== '');
      const SIZE = parseFloat(getComputedStyle(E).fontSize);
      if (OWN && SIZE < 14) SMALL.push(`${E.tagName.toLowerCase()} ${SIZE}px`);
    }
    const BOX = document.querySelector('.kavrin-wide');
    return { WIDTH: window.innerWidth, SCROLL: ROOT.scrollWidth, CLIENT: ROOT.clientWidth,
      SMALL, BOXSCROLLS: BOX !== null && BOX.scrollWidth > BOX.clientWidth };
  });
}

function checkFit(WHAT, F) {
  check(`${WHAT} takes the phone's width`, F.WIDTH === 390, `laid out ${F.WIDTH} px wide`);
  check(`${WHAT} does not scroll sideways`, F.SCROLL <= F.CLIENT,
      `${F.SCROLL} px of content in ${F.CLIENT} px`);
  check(`${WHAT} has no text under 14 px`, F.SMALL.length === 0, F.SMALL.join(', '));
}

// At 390 px: the shell and each project page alone and in the shell's view. A long unit's row
// scrolls inside the units' table's box.
async function checkPhone(DIR, PAGE, LABEL, LONG) {
  for (const P of PROJECTPAGES) {
    await PAGE.goto(aloneUrlOf(DIR, P));
    const F = await fit(PAGE.mainFrame());
    checkFit(`${LABEL}: ${P} on a phone`, F);
    if (LONG && P === 'units.htm')
      check(`${LABEL}: the units' table scrolls in its own box`, F.BOXSCROLLS, 'it fits');
    const VIEW = await openShell(DIR, PAGE, P);
    const IN = await fit(VIEW);
    check(`${LABEL}: ${P} in the shell on a phone does not scroll sideways`,
        IN.SCROLL <= IN.CLIENT, `${IN.SCROLL} px of content in ${IN.CLIENT} px`);
    checkFit(`${LABEL}: the shell over ${P} on a phone`, await fit(PAGE.mainFrame()));
  }
  await openShell(DIR, PAGE, 'units.htm');
  await PAGE.fill('#kavrin-search', 'e');
  checkFit(`${LABEL}: the shell with results on a phone`, await fit(PAGE.mainFrame()));
  // Over a unit's API page the bar links to it as well, by the unit's name.
  const API = LONG ? `kavrin2a-api/${'Lengthy'.repeat(16)}/long.htm` : 'kavrin2a-api/shapes.htm';
  await openShell(DIR, PAGE, API);
  await PAGE.waitForSelector('#kavrin-unit', { state: 'visible' });
  checkFit(`${LABEL}: the shell over an API page on a phone`, await fit(PAGE.mainFrame()));
}

// The colours of a frame's page, bar, selected entry and heading as the browser shows them.
function colours(FRAME) {
  return FRAME.evaluate(() => {
    const OUT = {};
    for (const S of ['body', '#kavrin-bar', '#kavrin-bar a', '.kavrin-pagebar', '.kavrin-pagebar b',
      '.kavrin-pagebar a', 'h1', 'th', 'td']) {
      const E = document.querySelector(S);
      if (E) OUT[S] = `${getComputedStyle(E).backgroundColor} ${getComputedStyle(E).color}`;
    }
    return OUT;
  });
}

// The relative luminance of a frame's page background.
function pageLuminance(FRAME) {
  return FRAME.evaluate(() => {
    const P = /rgba?\(([^)]*)\)/.exec(getComputedStyle(document.body).backgroundColor)[1]
        .split(',').map((X) => parseFloat(X) / 255);
    const C = P.map((S) => (S <= 0.03928 ? S / 12.92 : Math.pow((S + 0.055) / 1.055, 2.4)));
    return 0.2126 * C[0] + 0.7152 * C[1] + 0.0722 * C[2];
  });
}

// With a preference for dark pages and no colour settings: every page dark, and its texts and
// links at 4.5:1 or more on it.
async function checkDark(DIR, PAGE, LABEL) {
  const DARK = async (WHAT, FRAME) => {
    const L = await pageLuminance(FRAME);
    check(`${LABEL}: ${WHAT} is dark`, L < 0.05, `its background's luminance is ${L.toFixed(3)}`);
    const BAD = await contrastFaults(FRAME);
    check(`${LABEL}: contrast of ${WHAT} when dark`, BAD.length === 0, BAD.join('; '));
  };
  for (const P of PROJECTPAGES) {
    await PAGE.goto(aloneUrlOf(DIR, P));
    await DARK(P, PAGE.mainFrame());
    await DARK(`${P} in the shell`, await openShell(DIR, PAGE, P));
    await DARK(`the shell over ${P}`, PAGE.mainFrame());
  }
  await openShell(DIR, PAGE, 'units.htm');
  await PAGE.fill('#kavrin-search', 'e');
  await PAGE.keyboard.press('ArrowDown');
  await DARK('the shell with results', PAGE.mainFrame());
}

// With colour settings, a preference for dark pages changes no colour.
async function checkSettingsRule(DIR, LIGHT, DARK) {
  for (const P of ['index.htm'].concat(PROJECTPAGES)) {
    await LIGHT.goto(aloneUrlOf(DIR, P));
    await DARK.goto(aloneUrlOf(DIR, P));
    const A = JSON.stringify(await colours(LIGHT.mainFrame()));
    const B = JSON.stringify(await colours(DARK.mainFrame()));
    check(`the settings' colours hold on ${P} for a reader who prefers dark pages`, A === B,
        `${B} where ${A}`);
  }
}

async function main() {
  const [EXAMPLE, PLAIN, LONG] = folderArguments(3, 'node access.js EXAMPLE PLAIN LONG');
  const { BROWSER, AXE } = await launch(true);
  try {
    const OPEN = (OPTIONS) => openPage(BROWSER, OPTIONS);
    const DESK = await OPEN({ viewport: { width: 1000, height: 700 } });
    await checkAxe(AXE, EXAMPLE, DESK, 'with the example settings');
    await checkAxe(AXE, PLAIN, DESK, 'with no settings');
    await checkAxe(AXE, LONG, DESK, 'with long names');
    const PHONE = await OPEN({ viewport: { width: 390, height: 844 }, isMobile: true,
      hasTouch: true, deviceScaleFactor: 2 });
    await checkPhone(EXAMPLE, PHONE, 'with the example settings', false);
    await checkPhone(PLAIN, PHONE, 'with no settings', false);
    await checkPhone(LONG, PHONE, 'with long names', true);
    const DARK = await OPEN({ viewport: { width: 1000, height: 700 }, colorScheme: 'dark' });
    await checkDark(PLAIN, DARK, 'with no settings');
    await checkDark(LONG, DARK, 'with long names');
    await checkAxe(AXE, PLAIN, DARK, 'dark, with no settings');
    const LIGHT = await OPEN({ viewport: { width: 1000, height: 700 }, colorScheme: 'light' });
    await checkSettingsRule(EXAMPLE, LIGHT, DARK);
  } finally {
    await BROWSER.close();
    for (const COPY of ALONEDIRS.values()) fs.rmSync(path.dirname(COPY), { recursive: true });
  }
}

run('access.js', main);
