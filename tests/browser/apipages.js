// Checks a sample API page and source page (written by kavrin2a_pagesample) in headless
// chromium as access.js checks the project pages: axe-core finds no violation of any impact; on
// a phone 390 px wide the page takes its width, scrolls sideways nowhere but inside its code
// boxes (the source page's long lines do) and shows no text under 14 px; a reader who prefers
// dark pages gets dark ones with every text at 4.5:1 or more; with colour settings every text is
// at 4.5:1 and a preference for dark pages changes no colour. The pages' links to pages beside
// them (the page script, other units) lead nowhere in the sample; only these rules are checked.
//
// usage: node apipages.js DIR
//   DIR holds plain/ (no colour settings) and coloured/ (colour settings), each with
//   kavrin2a-api/shapes.htm and kavrin2a-source/shapes.pas.htm. Exit status 0 when every check
//   holds, 1 when one does not (each on a line of its own) or axe-core is missing, 2 for a wrong
//   command line, 77 when there is no chromium (CHROMIUM, default /usr/bin/chromium) or no
//   playwright-core to drive it.
'use strict';

const path = require('path');
const { check, urlOf, folderArguments, launch, openPage, run } = require('./harness.js');
const { contrastFaults } = require('./shell.js');


const PAGES = ['kavrin2a-api/shapes.htm', 'kavrin2a-source/shapes.pas.htm'];

async function violations(AXE, PAGE) {
  await PAGE.addScriptTag({ content: AXE });
  return PAGE.evaluate(async () => {
    const R = await window.axe.run(document, { resultTypes: ['violations'] });
    return R.violations.map((V) => `${V.id} (${V.impact}) at ` +
        V.nodes.map((N) => N.target.join(' ')).join(', '));
  });
}

// How the page fits a phone: its width as laid out, the width of its content, every text under
// 14 px, and whether the source's box scrolls inside itself.
function fit(PAGE) {
  return PAGE.evaluate(() => {
    const ROOT = document.documentElement;
    const SMALL = [];
    for (const E of document.body.querySelectorAll('*')) {
      if (E.getClientRects().length === 0) continue;
      const OWN = Array.from(E.childNodes).some((N) => N.nodeType === 3 &&
          N.textContent.trim() !== '');
      const SIZE = parseFloat(getComputedStyle(E).fontSize);
      if (OWN && SIZE < 14) SMALL.push(`${E.tagName.toLowerCase()} ${SIZE}px`);
    }
    const BOX = document.querySelector('.kavrin-source');
    return { WIDTH: window.innerWidth, SCROLL: ROOT.scrollWidth, CLIENT: ROOT.clientWidth,
      SMALL, BOXSCROLLS: BOX !== null && BOX.scrollWidth > BOX.clientWidth };
  });
}

function luminance(PAGE) {
  return PAGE.evaluate(() => {
    const P = /rgba?\(([^)]*)\)/.exec(getComputedStyle(document.body).backgroundColor)[1]
        .split(',').map((X) => parseFloat(X) / 255);
    const C = P.map((S) => (S <= 0.03928 ? S / 12.92 : Math.pow((S + 0.055) / 1.055, 2.4)));
    return 0.2126 * C[0] + 0.7152 * C[1] + 0.0722 * C[2];
  });
}

// The colour and background of every element that shows text, in document order.
function colours(PAGE) {
  return PAGE.evaluate(() => Array.from(document.body.querySelectorAll('*'))
      .map((E) => `${getComputedStyle(E).color} ${getComputedStyle(E).backgroundColor}`)
      .join('\n'));
}

async function main() {
  const [DIR] = folderArguments(1, 'node apipages.js DIR');
  const PLAIN = path.join(DIR, 'plain'), COLOURED = path.join(DIR, 'coloured');
  const { BROWSER, AXE } = await launch(true);
  try {
    const OPEN = (OPTIONS) => openPage(BROWSER, OPTIONS);
    const DESK = await OPEN({ viewport: { width: 1000, height: 700 }, colorScheme: 'light' });
    const DARK = await OPEN({ viewport: { width: 1000, height: 700 }, colorScheme: 'dark' });
    const PHONE = await OPEN({ viewport: { width: 390, height: 844 }, isMobile: true,
      hasTouch: true, deviceScaleFactor: 2 });
    for (const P of PAGES) {
      for (const [LABEL, AT] of [['with no settings', PLAIN], ['with colour settings', COLOURED]]) {
        for (const [HOW, PAGE] of [['light', DESK], ['dark', DARK], ['on a phone', PHONE]]) {
          await PAGE.goto(urlOf(AT, P));
          const FOUND = await violations(AXE, PAGE);
          check(`${P} ${LABEL}, ${HOW}: axe-core`, FOUND.length === 0, FOUND.join('; '));
        }
        await PHONE.goto(urlOf(AT, P));
        const F = await fit(PHONE);
        const WHAT = `${P} ${LABEL} on a phone`;
        check(`${WHAT} takes its width`, F.WIDTH === 390, `laid out ${F.WIDTH} px wide`);
        check(`${WHAT} does not scroll sideways`, F.SCROLL <= F.CLIENT,
            `${F.SCROLL} px of content in ${F.CLIENT} px`);
        check(`${WHAT} has no text under 14 px`, F.SMALL.length === 0, F.SMALL.join(', '));
        if (P.startsWith('kavrin2a-source/'))
          check(`${WHAT}: the long lines scroll inside the code box`, F.BOXSCROLLS, 'they fit');
        await DESK.goto(urlOf(AT, P));
        const LIGHT = await contrastFaults(DESK.mainFrame());
        check(`${P} ${LABEL}: contrast`, LIGHT.length === 0, LIGHT.join('; '));
      }
      await DARK.goto(urlOf(PLAIN, P));
      const L = await luminance(DARK);
      check(`${P} is dark for a reader who prefers it`, L < 0.05, `luminance ${L.toFixed(3)}`);
      const BAD = await contrastFaults(DARK.mainFrame());
      check(`${P}: contrast when dark`, BAD.length === 0, BAD.join('; '));
      await DESK.goto(urlOf(COLOURED, P));
      await DARK.goto(urlOf(COLOURED, P));
      check(`${P}: the settings' colours hold for a reader who prefers dark pages`,
          (await colours(DESK)) === (await colours(DARK)), 'they change');
    }
    // A line's address shows that line.
    await DESK.goto(`${urlOf(PLAIN, PAGES[1])}#L30`);
    const SHOWN = await DESK.evaluate(() => {
      const R = document.getElementById('L30').getBoundingClientRect();
      return R.top >= 0 && R.bottom <= window.innerHeight;
    });
    check('the address #L30 shows line 30', SHOWN, 'it is out of sight');
  } finally {
    await BROWSER.close();
  }
}

run('apipages.js', main);
