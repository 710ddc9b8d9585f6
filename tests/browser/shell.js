// Drives the shell of a generated site of the example project in headless chromium as a reader
// would: the bar stays on screen over the units' frames and the pages opened from the names page
// and from the search, and leads to the API page of the unit shown; a unit's own navigation
// works inside the shell; Back returns; the search finds by prefix, by substring and by a
// member's own name, ranks them, works by keyboard alone, has the roles and states of a
// combobox, says how many it found and closes its list whenever the reader turns elsewhere; no
// request leaves the site's folder; and every text and link of the bar and of the project pages
// stands out at 4.5:1 or more against its background, and the chosen result at 3:1 against the
// others, for each site given.
//
// usage: node shell.js EXAMPLE PLAIN BIG RANKING [--screenshot FILE]
//   EXAMPLE and PLAIN are sites of the example project, with its settings and with none; BIG a
//   site of a generated project with more than 50 names that contain "value", a unit that ended
//   on a fatal diagnostic and settings whose colours read nowhere as they stand; RANKING the
//   site of tests/browser/ranking, names of every kind that hold "kas".
//   Exit status 0 when every check holds, 1 when one does not (each on a line of its own), 2 for
//   a wrong command line, 77 when there is no chromium (CHROMIUM, default /usr/bin/chromium) or
//   no playwright-core to drive it.
'use strict';

const fs = require('fs');
const path = require('path');
const { fileURLToPath, pathToFileURL } = require('url');
const { check, folderArguments, launch, openPage, run } = require('./harness.js');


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

// The results listed for the text in the box: each option's name, kind and unit, the option
// marked selected, the line after them, and whether the list is on screen.
async function results(PAGE) {
  return PAGE.evaluate(() => {
    const LIST = document.getElementById('kavrin-results');
    const OPTIONS = Array.from(LIST.querySelectorAll('[role="option"]'));
    const MORE = LIST.querySelector('.kavrin-more');
    const SHOWN = (E) => E !== null && E.getClientRects().length > 0;
    return {
      NAMES: OPTIONS.map((O) => O.querySelector('.kavrin-name').textContent),
      ROWS: OPTIONS.map((O) => Array.from(O.children)
          .map((S) => S.textContent).join(' ')),
      CHOSEN: OPTIONS.findIndex((O) => O.getAttribute('aria-selected') === 'true'),
      MORE: SHOWN(MORE) ? MORE.textContent : '',
      LINKS: OPTIONS.length,
      SHOWN: SHOWN(LIST),
    };
  });
}

// The roles and states of the search box and its list, and the text of its live region.
async function combobox(PAGE) {
  return PAGE.evaluate(() => {
    const BOX = document.getElementById('kavrin-search');
    const LISTBOX = document.getElementById(BOX.getAttribute('aria-controls') || '-');
    const OPTIONS = LISTBOX ? Array.from(LISTBOX.children) : [];
    const LIVE = document.querySelectorAll('[role="status"],[aria-live="polite"]');
    return {
      ROLE: BOX.getAttribute('role'),
      AUTOCOMPLETE: BOX.getAttribute('aria-autocomplete'),
      EXPANDED: BOX.getAttribute('aria-expanded'),
      LISTBOX: LISTBOX ? LISTBOX.getAttribute('role') : null,
      // each option names its page, and holds no control of its own
      OPTIONS: OPTIONS.every((O) => O.getAttribute('role') === 'option' && O.id !== '' &&
          (O.getAttribute('data-href') || '') !== '' &&
          O.querySelectorAll('a,button,input,[tabindex]').length === 0),
      SELECTED: OPTIONS.filter((O) => O.getAttribute('aria-selected') === 'true')
          .map((O) => O.id),
      CHOSEN: OPTIONS.filter((O) => O.classList.contains('kavrin-chosen')).map((O) => O.id),
      ACTIVE: BOX.getAttribute('aria-activedescendant'),
      LIVE: LIVE.length === 1 ? LIVE[0].textContent : `${LIVE.length} live regions`,
      // a live region inside the list would go silent whenever the list is put away
      LIVEOUTSIDE: LIVE.length === 1 && !document.getElementById('kavrin-results')
          .contains(LIVE[0]),
    };
  });
}

// Whether the view shows at its top, where the heading stands, and no list covers it.
async function headingClear(PAGE) {
  return PAGE.evaluate(() => {
    const VIEW = document.querySelector('iframe[name="kavrin-view"]');
    const R = VIEW.getBoundingClientRect();
    return document.elementFromPoint(R.left + 30, R.top + 15) === VIEW;
  });
}

// The browser's Back and Forward.
async function back(PAGE) {
  await PAGE.goBack({ waitUntil: 'commit', timeout: 1000 }).catch(() => null);
}
async function forward(PAGE) {
  await PAGE.goForward({ waitUntil: 'commit', timeout: 1000 }).catch(() => null);
}

// Waits until every part of the search's data is in: the listbox is busy until then.
async function partsIn(PAGE) {
  await PAGE.waitForSelector('#kavrin-options:not([aria-busy])', { state: 'attached' });
}

async function search(PAGE, TEXT) {
  await partsIn(PAGE);
  await PAGE.fill('#kavrin-search', TEXT);
  return results(PAGE);
}

// Puts the colour arithmetic of WCAG 2 into a frame's window as KAVRINCOLOURS: PARSE reads a
// computed colour, RATIO is the contrast of two, BACK the background an element stands on.
function colourTools(FRAME) {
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
    window.KAVRINCOLOURS = { PARSE, RATIO, BACK };
  });
}

// The contrast faults of a frame's document: every rendered element with text of its own, and
// every rule for visited links, against the background it stands on. A page opened from a file
// may not read the rules of a style sheet it links; they are read from the sheet's file here.
async function contrastFaults(FRAME) {
  await colourTools(FRAME);
  const LINKED = await FRAME.evaluate(() => Array.from(document.styleSheets)
      .map((S) => S.href).filter((H) => H && H.startsWith('file:')));
  const TEXTS = {};
  for (const HREF of LINKED) TEXTS[HREF] = fs.readFileSync(fileURLToPath(HREF), 'utf8');
  return FRAME.evaluate((TEXTS) => {
    const { PARSE, RATIO, BACK } = window.KAVRINCOLOURS;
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
    const RULESOFSHEET = (SHEET) => {
      if (!(SHEET.href in TEXTS)) return SHEET.cssRules;
      const COPY = new CSSStyleSheet();
      COPY.replaceSync(TEXTS[SHEET.href]);
      return COPY.cssRules;
    };
    const VISITED = [];
    for (const SHEET of document.styleSheets) {
      for (const RULE of RULESOF(RULESOFSHEET(SHEET))) {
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
  }, TEXTS);
}

const PROJECTPAGES = ['units.htm', 'names.htm', 'hierarchy.htm', 'coverage.htm'];

// The checks of the contrast on every project page, alone (in ALONE, where scripts are off, for a
// page of the site's own opened alone with scripts takes the reader to the shell) and in the
// shell, and of the bar with the search's results shown.
async function checkContrast(DIR, PAGE, ALONE, LABEL) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  for (const P of PROJECTPAGES) {
    await ALONE.goto(pathToFileURL(path.join(DIR, P)).href);
    const BARE = await contrastFaults(ALONE.mainFrame());
    check(`${LABEL}: contrast of ${P} alone`, BARE.length === 0, BARE.join('; '));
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
  // The chosen result against the others, and its texts on it, as the browser shows them.
  await colourTools(PAGE.mainFrame());
  const CHOSEN = await PAGE.evaluate(() => {
    const { PARSE, RATIO, BACK } = window.KAVRINCOLOURS;
    const OPTIONS = Array.from(document.querySelectorAll('#kavrin-results [role="option"]'));
    const AT = OPTIONS.findIndex((O) => O.getAttribute('aria-selected') === 'true');
    if (AT < 0 || OPTIONS.length < 3) return null;
    const OPTION = OPTIONS[AT], BEHIND = BACK(OPTION);
    const TEXTS = [OPTION].concat(Array.from(OPTION.querySelectorAll('span')))
        .map((E) => RATIO(PARSE(getComputedStyle(E).color), BEHIND));
    return { AT, MARK: Math.min(RATIO(BEHIND, BACK(OPTIONS[AT - 1])),
      RATIO(BEHIND, BACK(OPTIONS[AT + 1]))), TEXT: Math.min(...TEXTS) };
  });
  check(`${LABEL}: the chosen result stands out at 3:1 from the others`,
      CHOSEN !== null && CHOSEN.AT === 1 && CHOSEN.MARK >= 3, JSON.stringify(CHOSEN));
  check(`${LABEL}: the chosen result's text reads at 4.5:1 on it`,
      CHOSEN !== null && CHOSEN.TEXT >= 4.5, JSON.stringify(CHOSEN));
}

// The names of the names pages that contain TEXT, case-blind, in their order: the index leads to
// each page. PAGE has scripts off, so that no page takes the reader to the shell.
async function namesContaining(DIR, PAGE, TEXT) {
  await PAGE.goto(pathToFileURL(path.join(DIR, 'names.htm')).href);
  const PAGES = await PAGE.$$eval('table tr td:first-child a', (AS) => AS.map((A) => A.href));
  const NAMES = [];
  for (const HREF of PAGES) {
    await PAGE.goto(HREF);
    NAMES.push(...await PAGE.$$eval('table tr td:first-child',
        (TDS) => TDS.map((T) => T.textContent)));
  }
  return NAMES.filter((N) => N.toLowerCase().includes(TEXT));
}

// The search's data as the shell reads it: its first script, then each part, run as the shell
// runs them.
function readParts(DIR) {
  const vm = require('vm');
  const CONTEXT = { window: {}, PARTS: [] };
  CONTEXT.KAVRIN2APART = (K, P) => { CONTEXT.PARTS[K] = P; };
  vm.runInNewContext(fs.readFileSync(path.join(DIR, 'kavrin2a-data.js'), 'utf8') +
      '\nwindow.KAVRIN2ADATA = KAVRIN2ADATA;', CONTEXT);
  const D = CONTEXT.window.KAVRIN2ADATA;
  for (const P of D.parts) vm.runInNewContext(fs.readFileSync(path.join(DIR, P.script), 'utf8'),
    CONTEXT);
  return { D, PARTS: CONTEXT.PARTS };
}

// Whether the search's parts hold every declaration of index.json, each once, with its kind,
// owner and whether it is documented; those with a page lead to it inside its unit's frames,
// the others to their API entry.
async function checkData(DIR) {
  let INDEX = null;
  try {
    INDEX = JSON.parse(fs.readFileSync(path.join(DIR, 'index.json'), 'utf8'));
  } catch (E) {
    check('index.json is JSON', false, E.message);
    return;
  }
  const { D, PARTS } = readParts(DIR);
  const ROW = (U, KIND, NAME, OWNER, DOCUMENTED, TO) =>
    JSON.stringify([U, KIND, NAME, OWNER, DOCUMENTED, TO]);
  const WANT = [], GOT = [];
  // Every declaration of each unit's own index file, which lists what its API page lists.
  INDEX.units.forEach((U, I) => {
    if (!U.json) return;
    const OWN = JSON.parse(fs.readFileSync(path.join(DIR, U.json), 'utf8'));
    for (const X of OWN.declarations) {
      const FRAMED = U.status === 'documented' && X.page !== null;
      WANT.push(ROW(I, X.kind, X.name, X.owner, X.documented,
          FRAMED ? `kavrin2a-frames/${X.page}` : X.api));
    }
  });
  check('index.json is of version 2', INDEX.version === 2, String(INDEX.version));
  PARTS.forEach((P) => {
    P.names.forEach((NAME, J) => {
      const U = P.units[J], OWNER = P.owners[J] === 0 ? null : P.ownernames[P.owners[J] - 1];
      const Q = OWNER === null ? NAME : `${OWNER}.${NAME}`;
      const AT = P.anchors.indexOf(J);
      const ANCHOR = AT >= 0 && AT % 2 === 0 ? P.anchors[AT + 1] : Q;
      GOT.push(ROW(U, D.kinds[P.kinds.charCodeAt(J) - 48], NAME, OWNER, P.documented[J] === '1',
          P.pages[J] > 0 ? decodeURIComponent(P.framesets[P.pages[J] - 1]) :
            `${decodeURIComponent(D.units[U].api)}#${ANCHOR}`));
    });
  });
  WANT.sort();
  GOT.sort();
  check('the search data holds what index.json holds',
      JSON.stringify(WANT) === JSON.stringify(GOT) && D.count === GOT.length,
      `${JSON.stringify(WANT).slice(0, 300)} / ${JSON.stringify(GOT).slice(0, 300)}`);
}

// The names of a larger project: at most 50 results, then a line of how many more.
async function checkMore(DIR, PAGE, ALONE) {
  const ALL = await namesContaining(DIR, ALONE, 'value');
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  const R = await search(PAGE, 'Value');
  check('at most 50 results, then how many more',
      ALL.length > 50 && R.LINKS === 50 && R.MORE === `and ${ALL.length - 50} more` &&
      R.NAMES.join() === ALL.slice(0, 50).join(),
      `${ALL.length} names, ${R.LINKS} links, "${R.MORE}"`);
  const C = await combobox(PAGE);
  check('the live region says how many were found and listed',
      C.LIVE === `${ALL.length} results, 50 listed`, C.LIVE);
  // The object type before its members, which "kas" starts as well.
  const KAS = await search(PAGE, 'kas');
  check('"kas" finds the object type first', KAS.NAMES[0] === 'TKasenxe0' &&
      KAS.NAMES.slice(1).every((N) => N.startsWith('TKasenxe0.')), KAS.NAMES.join());
  // A text typed as the shell opens is looked for in the parts as they come.
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href, { waitUntil: 'commit' });
  await PAGE.type('#kavrin-search', 'tkept');
  await PAGE.waitForSelector('#kavrin-options [role="option"]');
  await partsIn(PAGE);
  const EARLY = await results(PAGE);
  check('a text typed at once finds its names', EARLY.NAMES.join() === 'TKept',
      JSON.stringify(EARLY));
  // The names of the unit that ended on a fatal diagnostic lead to its API page only (written
  // from the folder of the API pages, the names page's base).
  await ALONE.goto(pathToFileURL(path.join(DIR, 'names.htm')).href);
  await ALONE.click('a[href^="kavrin2a-names/t"]');
  const FATAL = await ALONE.$$eval('a', (AS) => AS
      .filter((A) => /^TKept|^TLost/.test(A.textContent))
      .map((A) => `${A.textContent} ${A.getAttribute('href')}`).join());
  check('the names of a fatal unit lead to its API entries',
      FATAL === 'TKept broken.htm#TKept,TLost broken.htm#TLost',
      FATAL);
}

// The search box as a combobox: its roles and states, the active option following the arrow
// keys, and the live region's count.
async function checkCombobox(DIR, PAGE) {
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  await viewShows(DIR, PAGE, 'units.htm');
  let C = await combobox(PAGE);
  check('the box is a combobox of a listbox, collapsed', C.ROLE === 'combobox' &&
      C.AUTOCOMPLETE === 'list' && C.LISTBOX === 'listbox' && C.EXPANDED === 'false' &&
      C.ACTIVE === null && C.LIVEOUTSIDE, JSON.stringify(C));
  await search(PAGE, 'init');
  C = await combobox(PAGE);
  check('typing expands the list of options, each a link, the first active',
      C.EXPANDED === 'true' && C.OPTIONS && C.SELECTED.length === 1 &&
      C.ACTIVE === C.SELECTED[0] && C.CHOSEN.join() === C.SELECTED.join(), JSON.stringify(C));
  check('the live region says how many were found', C.LIVE === '5 results', C.LIVE);
  // Down, Down, Up: the second; Up, Up: round to the last.
  const MOVES = [[['ArrowDown', 'ArrowDown', 'ArrowUp'], 1], [['ArrowUp', 'ArrowUp'], 4]];
  for (const [KEYS, AT] of MOVES) {
    for (const KEY of KEYS) await PAGE.keyboard.press(KEY);
    C = await combobox(PAGE);
    const R = await results(PAGE);
    check(`aria-activedescendant follows ${KEYS.join(', ')}`, R.CHOSEN === AT &&
        C.SELECTED.length === 1 && C.ACTIVE === C.SELECTED[0] &&
        C.CHOSEN.join() === C.SELECTED.join(), `${R.CHOSEN} ${JSON.stringify(C)}`);
  }
  for (const [TEXT, LIVE, EXPANDED] of [['radius', '1 result', 'true'],
    ['zzz', 'nothing found', 'false']]) {
    await search(PAGE, TEXT);
    C = await combobox(PAGE);
    check(`the live region for "${TEXT}"`, C.LIVE === LIVE && C.EXPANDED === EXPANDED &&
        (EXPANDED === 'true') === (C.ACTIVE !== null), JSON.stringify(C));
  }
}

// The list closes whenever the reader turns from it, and leaves the heading of the view clear.
async function checkClosing(DIR, PAGE) {
  const SHELL = pathToFileURL(path.join(DIR, 'index.htm')).href;
  const TONAMES = async () => {
    await PAGE.click('#kavrin-bar a[href="names.htm"]');
    await viewShows(DIR, PAGE, 'names.htm');
  };
  const CASES = [
    { WHAT: 'Escape', TEXT: 'zzz', DO: () => PAGE.keyboard.press('Escape') },
    { WHAT: 'a click on the bar', TEXT: 'zzz', DO: async () => {
      const B = await (await PAGE.$('#kavrin-bar')).boundingBox();
      await PAGE.mouse.click(B.x + B.width - 5, B.y + 5);
    } },
    { WHAT: 'a click into the page', TEXT: 'zzz', DO: () => PAGE.mouse.click(450, 450) },
    { WHAT: 'the focus moving into the page', TEXT: 'area', DO: () => PAGE.keyboard.press('Tab') },
    { WHAT: 'a link of the bar followed', TEXT: 'area', DO: TONAMES },
    { WHAT: 'a result clicked', TEXT: 'tcircle', DO: async () => {
      await PAGE.click('#kavrin-results [role="option"]');
      await viewShows(DIR, PAGE, 'kavrin2a-frames/shapes/TCircle.htm');
    } },
    { WHAT: 'Back', TEXT: 'zzz', BEFORE: TONAMES, DO: async () => {
      await back(PAGE);
      await viewShows(DIR, PAGE, 'units.htm');
    } },
  ];
  for (const E of CASES) {
    await PAGE.goto(SHELL);
    await viewShows(DIR, PAGE, 'units.htm');
    if (E.BEFORE) await E.BEFORE();
    let R = await search(PAGE, E.TEXT);
    if (!R.SHOWN || (await headingClear(PAGE))) {
      check(`the list is shown before ${E.WHAT}`, false, JSON.stringify(R));
      continue;
    }
    await E.DO();
    await PAGE.waitForTimeout(100);
    R = await results(PAGE);
    const C = await combobox(PAGE);
    check(`the list closes on ${E.WHAT}`, !R.SHOWN && C.EXPANDED === 'false' &&
        C.ACTIVE === null, `${JSON.stringify(R)} ${JSON.stringify(C)}`);
    check(`after ${E.WHAT} the heading is clear`, await headingClear(PAGE), 'it is covered');
  }
}

// The ranking of the fixture: equal names, then those that start with the text (a T, P, E or I
// before an upper-case letter left out), then those that contain it; in each group types and
// object types, then constants and variables, then members, the documented ones first.
async function checkRanking(DIR, PAGE) {
  await PAGE.goto(pathToFileURL(path.join(DIR, 'index.htm')).href);
  const CASES = [
    // Kasa, undocumented, after the documented constants and variables that start with the text
    ['kas', 'Kas,ABox.Kas,PKasen,TKasenxe0,KasLimit,KasMax,Kasa,ABox.KasenpoValue5,' +
      'TKasenxe0.Init,Tkassel,TXkas,MaxKas,ABox.HasKasten', '13 results'],
    ['kasen', 'PKasen,TKasenxe0,ABox.KasenpoValue5,TKasenxe0.Init', '4 results'],
    ['tkas', 'TKasenxe0,Tkassel,TKasenxe0.Init', '3 results'],
    ['kasenxe0.i', 'TKasenxe0.Init', '1 result'],
    // across the "." between an owner and a member only
    ['.kas', 'ABox.Kas,ABox.KasenpoValue5', '2 results'],
  ];
  for (const [TEXT, NAMES, LIVE] of CASES) {
    const R = await search(PAGE, TEXT);
    const C = await combobox(PAGE);
    check(`the ranking of "${TEXT}"`, R.NAMES.join() === NAMES, R.NAMES.join());
    check(`the live region for "${TEXT}"`, C.LIVE === LIVE, C.LIVE);
    // Typed letter by letter, each text is looked for among the names of the one before.
    await PAGE.fill('#kavrin-search', '');
    await PAGE.type('#kavrin-search', TEXT);
    const TYPED = await results(PAGE);
    const SAID = (await combobox(PAGE)).LIVE;
    check(`"${TEXT}" typed letter by letter`, TYPED.NAMES.join() === NAMES && SAID === LIVE,
        `${TYPED.NAMES.join()} (${SAID})`);
  }
  // An undocumented name leads to its API entry, and its result shows its kind and unit.
  await search(PAGE, 'kasa');
  const FIRST = await PAGE.$eval('#kavrin-options [role="option"]', (O) => ({
    HREF: O.getAttribute('data-href'),
    TEXT: Array.from(O.children).map((S) => S.textContent).join('|') }));
  check('an undocumented result leads to its API entry',
      FIRST.HREF === 'kavrin2a-api/ranking.htm#Kasa' && FIRST.TEXT === 'Kasa|constant|Ranking',
      JSON.stringify(FIRST));
}

// The bar's link to a unit's API page as "TEXT HREF", with " marked" while it is the page shown,
// or "" when the bar shows none; once it is EXPECTED or a while has passed.
async function unitLink(PAGE, EXPECTED) {
  let NOW = '';
  for (let I = 0; I < 60; ++I) {
    NOW = await PAGE.evaluate(() => {
      const LINKS = Array.from(document.querySelectorAll('#kavrin-bar a:not([data-page])'))
        .filter((A) => A.getClientRects().length > 0);
      return LINKS.map((A) => `${A.textContent} ${A.getAttribute('href')}` +
        (A.className === 'kavrin-this' && A.getAttribute('aria-current') === 'page' ?
          ' marked' : '')).join(', ');
    });
    if (NOW === EXPECTED) break;
    await PAGE.waitForTimeout(50);
  }
  return NOW;
}

// The bar leads to the API page of the unit whose pages the view shows, whichever of them it
// is, and to none over a project page; the link opens the API page in the view and stands
// marked over it. EXAMPLE is the example's site, RANKING the fixture's, which reads an include.
async function checkBar(EXAMPLE, RANKING, PAGE) {
  const SHAPES = 'Shapes (API) kavrin2a-api/shapes.htm';
  const CASES = [
    [EXAMPLE, 'units.htm', ''],
    [EXAMPLE, 'shapes/index.htm', SHAPES],
    [EXAMPLE, 'kavrin2a-frames/shapes/TShape.htm', SHAPES],
    [EXAMPLE, 'kavrin2a-source/shapes.pas.htm#L40', SHAPES],
    [EXAMPLE, 'kavrin2a-api/shapes.htm#TShape.Area', `${SHAPES} marked`],
    // a unit in a folder below the site's, by its unit's name
    [EXAMPLE, 'kavrin2a-frames/text/labels/TLabel.htm',
      'Labels (API) kavrin2a-api/text/labels.htm'],
    [EXAMPLE, 'names.htm', ''],
    [EXAMPLE, 'kavrin2a-coverage/shapes.htm', ''],
    // an include file's source page: the unit that reads it
    [RANKING, 'kavrin2a-source/shelf.inc.htm', 'Ranking (API) kavrin2a-api/ranking.htm'],
    [RANKING, 'kavrin2a-source/ranking.pas.htm', 'Ranking (API) kavrin2a-api/ranking.htm'],
  ];
  for (const [DIR, ADDRESS, LINK] of CASES) {
    await PAGE.goto('about:blank');
    await PAGE.goto(`${pathToFileURL(path.join(DIR, 'index.htm')).href}#${ADDRESS}`);
    await viewShows(DIR, PAGE, ADDRESS.split('#')[0]);
    const NOW = await unitLink(PAGE, LINK);
    check(`the bar over ${ADDRESS}`, NOW === LINK, NOW || 'no link to an API page');
  }
  // From a unit's frames the bar's link opens its API page, and the bar keeps its entries.
  await PAGE.goto(`${pathToFileURL(path.join(EXAMPLE, 'index.htm')).href}#shapes/index.htm`);
  await viewShows(EXAMPLE, PAGE, 'shapes/index.htm');
  await unitLink(PAGE, SHAPES);
  await PAGE.click('#kavrin-bar a[href="kavrin2a-api/shapes.htm"]');
  check('the bar\'s link opens the unit\'s API page',
      await viewShows(EXAMPLE, PAGE, 'kavrin2a-api/shapes.htm') === 'kavrin2a-api/shapes.htm',
      shown(EXAMPLE, viewOf(PAGE)));
  const NOW = await unitLink(PAGE, `${SHAPES} marked`);
  check('the bar marks its link over the API page', NOW === `${SHAPES} marked`, NOW);
  const ENTRIES = await PAGE.$$eval('#kavrin-bar a[data-page]', (L) => L.length);
  check('the bar keeps its four entries', ENTRIES === 4, `${ENTRIES} entries`);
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
  // The index leads to the page of the name's initial, which the bar marks too.
  const INITIAL = `kavrin2a-names/${NAME[0].toLowerCase()}.htm`;
  await viewOf(PAGE).click(`a[href="${INITIAL}"]`);
  await viewShows(DIR, PAGE, INITIAL);
  const STILL = await marked(PAGE, 'Names');
  check('the bar marks the names on a names page', STILL === 'Names', STILL);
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
  check('a result shows name, kind, unit and the first line of its comment',
      R.ROWS[3] === 'TShape.Area method Shapes the area that the shape covers', R.ROWS[3]);
  R = await search(PAGE, 'tpo');
  check('names are found by prefix', R.NAMES.join() ===
      'TPoint,TPolygon,TPolygon.Area,TPolygon.Corners,TPolygon.GetBounds,TPolygon.Init,' +
      'TPolygon.Perimeter,TPoint.X,TPoint.Y', R.NAMES.join());
  R = await search(PAGE, 'bounds');
  // the record's fields start with it by their owner, so they stand with it before the names that
  // contain it
  check('names are found by substring', R.NAMES.join() ===
      'TBounds,TBounds.BottomRight,TBounds.TopLeft,TPolygon.GetBounds,TShape.GetBounds',
      R.NAMES.join());
  // "shape" starts PShape and TShape after their first letter, and their members by their owner;
  // in each group types come first, then constants and variables, then members.
  R = await search(PAGE, 'shape');
  check('prefixes come before substrings, types before members', R.NAMES.join() ===
      'PShape,TShape,ShapeCount,ShapePi,TShape.Area,TShape.Color,TShape.Done,TShape.GetBounds,' +
      'TShape.Init,TShape.MoveBy,TShape.Origin,MaxShapes', R.NAMES.join());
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
  await partsIn(PAGE);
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
  R = await results(PAGE);
  check('the list closes when a result is opened', !R.SHOWN, JSON.stringify(R));
  // The text stays in the box: an arrow key opens its list again, the first Escape closes it
  // and keeps the text, the second clears the box.
  await PAGE.focus('#kavrin-search');
  await PAGE.keyboard.press('ArrowDown');
  R = await results(PAGE);
  check('an arrow key opens the list again', R.SHOWN && R.NAMES[0] === 'TCircle.Init',
      JSON.stringify(R));
  await PAGE.keyboard.type('x');
  await PAGE.keyboard.press('Escape');
  R = await results(PAGE);
  let VALUE = await PAGE.$eval('#kavrin-search', (B) => B.value);
  check('Escape closes the list and keeps the text', !R.SHOWN && VALUE === 'initx',
      `${VALUE} ${JSON.stringify(R)}`);
  await PAGE.keyboard.press('Escape');
  R = await results(PAGE);
  VALUE = await PAGE.$eval('#kavrin-search', (B) => B.value);
  check('a second Escape clears the box', !R.SHOWN && R.LINKS === 0 && VALUE === '',
      `${VALUE} ${JSON.stringify(R)}`);

  if (SCREENSHOT) {
    await PAGE.goto(SHELL);
    await openFromNames(DIR, PAGE, 'TShape');
    await viewShows(DIR, PAGE, 'kavrin2a-frames/shapes/TShape.htm');
    await search(PAGE, 'area');
    await PAGE.screenshot({ path: SCREENSHOT });
  }
}

async function main() {
  const AT = process.argv.indexOf('--screenshot', 2);
  const SCREENSHOT = AT >= 0 ? process.argv.splice(AT, 2)[1] || '' : '';
  const SITES = folderArguments(4, 'node shell.js EXAMPLE PLAIN BIG RANKING [--screenshot FILE]');
  const { BROWSER } = await launch(false);
  try {
    const CONTEXT = await BROWSER.newContext({ viewport: { width: 900, height: 520 } });
    const OUTSIDE = [];
    CONTEXT.on('request', (R) => {
      if (!R.url().startsWith('file:')) OUTSIDE.push(R.url());
    });
    const PAGE = await CONTEXT.newPage();
    PAGE.setDefaultTimeout(15000);
    const ALONE = await openPage(BROWSER, { viewport: { width: 900, height: 520 },
      javaScriptEnabled: false });
    await checkShell(SITES[0], PAGE, SCREENSHOT);
    await checkCombobox(SITES[0], PAGE);
    await checkClosing(SITES[0], PAGE);
    await checkMore(SITES[2], PAGE, ALONE);
    await checkRanking(SITES[3], PAGE);
    await checkBar(SITES[0], SITES[3], PAGE);
    for (const SITE of SITES) await checkData(SITE);
    await checkContrast(SITES[0], PAGE, ALONE, 'with the example settings');
    await checkContrast(SITES[1], PAGE, ALONE, 'with no settings');
    await checkContrast(SITES[2], PAGE, ALONE, 'with dark headings');
    // The summary counts by unit and leads to the unit's own page, which lists what it leaves
    // undocumented.
    await ALONE.goto(pathToFileURL(path.join(SITES[2], 'coverage.htm')).href);
    const SUMMARY = await ALONE.$$eval('td', (TDS) => TDS.map((T) => T.textContent).join(' '));
    check('the coverage summary counts by unit and folder', SUMMARY ===
        'Broken 0 / 2 0.0% 2 0 API Gen0 122 / 122 100.0% 0 0 API total 122 / 124 98.4% 2   ' +
        '2 122 / 124 98.4%', SUMMARY);
    await ALONE.click('a:text-is("Broken")');
    await ALONE.waitForURL(/kavrin2a-coverage\/broken\.htm$/);
    const LISTED = await ALONE.$$eval('h2 + table td',
        (TDS) => TDS.map((T) => T.textContent).join(' '));
    check('the coverage page of a unit lists what is undocumented',
        LISTED === 'object type TKept 5 object type TLost 11', LISTED);
    check('no request leaves the site', OUTSIDE.length === 0, OUTSIDE.join(', '));
  } finally {
    await BROWSER.close();
  }
}

module.exports = { contrastFaults, viewOf, shown, viewShows, back, forward };

if (require.main === module) run('shell.js', main);
