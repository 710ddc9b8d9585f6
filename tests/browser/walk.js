// Opens pages of a generated site in headless chromium and follows every link of them: of each
// start page, of every frame that it holds, and of the frames' own documents. Each target must be
// a file under the site's folder that exists and that the browser loads and renders (a frameset
// whose frames load in turn, or a page with a body), not an error page, with no request of it
// failing (an image, a style sheet); a link's target frame must be a frame of the page, and a
// "#name" must name an element of the target. The pages are opened with scripts off.
//
// usage: node walk.js DIR PAGE...
//   PAGE is a start page, relative to DIR. Exit status 0 when every link resolves, 1 when one does
//   not (each broken link on a line of its own), 2 for a wrong command line, 77 when there is no
//   chromium (CHROMIUM, default /usr/bin/chromium) or no playwright-core to drive it.
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const SKIP = 77;

function skip(WHY) {
  console.log(`skipped: ${WHY}`);
  process.exit(SKIP);
}

// The start page of each argument, or a usage line and status 2.
function readArguments() {
  const ARGS = process.argv.slice(2);
  if (ARGS.length < 2) {
    console.error('usage: node walk.js DIR PAGE...');
    process.exit(2);
  }
  const DIR = fs.realpathSync(path.resolve(ARGS[0]));
  return {
    DIR: Buffer.from(DIR),
    STARTS: ARGS.slice(1).map((P) => pathToFileURL(path.join(DIR, P)).href),
  };
}

// The file that a file: URL names, as the bytes of its path (a link percent-encodes them, and they
// need not be UTF-8), or null for any other scheme.
function fileOf(HREF) {
  const U = new URL(HREF);
  if (U.protocol !== 'file:') return null;
  const P = U.pathname;
  const BYTES = [];
  for (let I = 0; I < P.length; ++I) {
    if (P[I] === '%' && /^[0-9A-Fa-f]{2}$/.test(P.slice(I + 1, I + 3))) {
      BYTES.push(parseInt(P.slice(I + 1, I + 3), 16));
      I += 2;
    } else {
      BYTES.push(P.charCodeAt(I));  // the URL parser leaves only ASCII unescaped
    }
  }
  return Buffer.from(BYTES);
}

// Whether two URLs name the same file.
function sameFile(A, B) {
  const FA = fileOf(A);
  const FB = fileOf(B);
  return FA !== null && FB !== null && FA.equals(FB);
}

// The path of FILE under the folder DIR (both as bytes), or null when it is not under it. The URL
// parser has already taken out every "." and ".." segment.
function under(DIR, FILE) {
  const PREFIX = Buffer.concat([DIR, Buffer.from('/')]);
  if (FILE.length <= PREFIX.length || !FILE.subarray(0, PREFIX.length).equals(PREFIX)) return null;
  return FILE.subarray(PREFIX.length);
}

// Why the file behind HREF is no page of the site in DIR, or '' when it is one.
function fileFault(DIR, HREF) {
  const FILE = fileOf(HREF);
  if (FILE === null) return 'not a file of the site';
  if (under(DIR, FILE) === null) return 'outside the site';
  let STAT;
  try {
    STAT = fs.lstatSync(FILE);
  } catch (E) {
    return `no such file (${E.code})`;
  }
  if (STAT.isSymbolicLink()) return 'a symbolic link';
  if (!STAT.isFile()) return 'not a regular file';
  return '';
}

// How a frame's document renders: the number of its frames when it is a frameset, else the
// length of its body's text (-1 without a body).
function rendering(FRAME) {
  return FRAME.evaluate(() => {
    if (document.querySelector('frameset')) return { FRAMESET: true, SIZE: window.frames.length };
    return { FRAMESET: false, SIZE: document.body ? document.body.innerText.trim().length : -1 };
  });
}

// Why FRAME, at HREF, did not load and render, or '' when it did.
async function loadFault(DIR, FRAME, HREF) {
  const SHOWN = FRAME.url();
  if (SHOWN.startsWith('chrome-error:')) return 'an error page';
  if (!sameFile(SHOWN, HREF)) return `shows ${SHOWN}`;
  const R = await rendering(FRAME);
  if (R.FRAMESET && R.SIZE === 0) return 'a frameset without frames';
  if (!R.FRAMESET && R.SIZE <= 0) return 'renders nothing';
  const ID = new URL(HREF).hash.slice(1);
  if (ID !== '') {
    const NAME = decodeURIComponent(ID);
    const FOUND = await FRAME.evaluate(
      (N) => document.getElementById(N) !== null || document.getElementsByName(N).length > 0, NAME);
    if (!FOUND) return `no element named "${NAME}"`;
  }
  for (const CHILD of FRAME.childFrames()) {
    const SRC = await (await CHILD.frameElement()).getAttribute('src');
    const AT = CHILD.url();
    let FAULT = '';
    if (AT === 'about:blank') FAULT = 'loads nothing';
    else if (AT.startsWith('chrome-error:')) FAULT = 'an error page';
    else FAULT = fileFault(DIR, AT) || await loadFault(DIR, CHILD, AT);
    if (FAULT !== '') return `its frame "${SRC}": ${FAULT}`;
  }
  return '';
}

// The requests of each page that failed since it was last opened: frames, images, style sheets.
const FAILED = new WeakMap();

function watch(PAGE) {
  FAILED.set(PAGE, []);
  PAGE.on('requestfailed', (R) => {
    FAILED.get(PAGE).push(`${R.url()} (${R.failure() ? R.failure().errorText : 'failed'})`);
  });
  return PAGE;
}

// Opens HREF in PAGE; why it did not load, or '' when it did.
async function openFault(DIR, PAGE, HREF) {
  const FAULT = fileFault(DIR, HREF);
  if (FAULT !== '') return FAULT;
  FAILED.get(PAGE).length = 0;
  try {
    await PAGE.goto(HREF, { waitUntil: 'load', timeout: 15000 });
  } catch (E) {
    return E.message.split('\n')[0];
  }
  const SHOWN = await loadFault(DIR, PAGE.mainFrame(), HREF);
  if (SHOWN !== '') return SHOWN;
  if (FAILED.get(PAGE).length > 0) return `could not load ${FAILED.get(PAGE).join(', ')}`;
  return '';
}

// Every link of a frame and of the frames below it, with the frame that holds it.
async function linksBelow(FRAME) {
  const LINKS = (await FRAME.$$eval('a[href]', (AS) => AS.map((A) => ({
    HREF: A.href,
    RAW: A.getAttribute('href'),
    TARGET: A.getAttribute('target') || '',
  })))).map((L) => ({ ...L, FROM: FRAME.url() }));
  for (const CHILD of FRAME.childFrames()) LINKS.push(...await linksBelow(CHILD));
  return LINKS;
}

async function main() {
  const { DIR, STARTS } = readArguments();
  const EXECUTABLE = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(EXECUTABLE)) skip(`no chromium at ${EXECUTABLE}`);
  let chromium;
  try {
    ({ chromium } = require('playwright-core'));
  } catch (E) {
    skip('no playwright-core (npm ci in the build folder\'s browser/)');
  }
  // Chromium refuses to start its sandbox as root.
  const ROOT = typeof process.getuid === 'function' && process.getuid() === 0;
  const BROWSER = await chromium.launch({
    executablePath: EXECUTABLE, headless: true, args: ROOT ? ['--no-sandbox'] : [] });
  // Without scripts: a page of the site's own opened alone would take the walk to the shell.
  const CONTEXT = await BROWSER.newContext({ javaScriptEnabled: false });
  const SITE = watch(await CONTEXT.newPage());
  const PROBE = watch(await CONTEXT.newPage());
  const SHORT = (HREF) => {
    const FILE = fileOf(HREF);
    const REL = FILE === null ? null : under(DIR, FILE);
    return REL === null ? HREF : REL.toString() + new URL(HREF).hash;
  };
  const BROKEN = [];
  const DONE = new Map();
  const HASAPI = fs.existsSync(Buffer.concat([DIR, Buffer.from('/kavrin2a-api')]));
  let FOLLOWED = 0;
  try {
    for (const START of STARTS) {
      const FAULT = await openFault(DIR, SITE, START);
      if (FAULT !== '') {
        BROKEN.push(`${SHORT(START)}: ${FAULT}`);
        continue;
      }
      const NAMES = new Set(SITE.frames().map((F) => F.name()).filter((N) => N !== ''));
      for (const L of await linksBelow(SITE.mainFrame())) {
        // A site with no API pages written leaves its links to them unfollowed.
        if (!HASAPI && SHORT(L.HREF).startsWith('kavrin2a-api/')) continue;
        FOLLOWED += 1;
        const WHERE = `${SHORT(START)}: ${SHORT(L.FROM)}: "${L.RAW}"`;
        if (L.TARGET !== '' && !L.TARGET.startsWith('_') && !NAMES.has(L.TARGET)) {
          BROKEN.push(`${WHERE}: its target "${L.TARGET}" is no frame of the page`);
          continue;
        }
        if (!DONE.has(L.HREF)) DONE.set(L.HREF, await openFault(DIR, PROBE, L.HREF));
        if (DONE.get(L.HREF) !== '') BROKEN.push(`${WHERE}: ${DONE.get(L.HREF)}`);
      }
    }
  } finally {
    await BROWSER.close();
  }
  for (const LINE of BROKEN) console.log(LINE);
  console.log(`${STARTS.length} start page${STARTS.length === 1 ? '' : 's'}, ` +
      `${FOLLOWED} links to ${DONE.size} targets: ` +
      (BROKEN.length === 0 ? 'every one loaded' : `${BROKEN.length} broken`));
  process.exit(BROKEN.length === 0 ? 0 : 1);
}

main().catch((E) => {
  console.error(`walk.js: ${E.stack || E}`);
  process.exit(1);
});
