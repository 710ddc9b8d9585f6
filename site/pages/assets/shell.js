// The shell's address: its "#" part names the page its view shows, by the page's path below the
// site's folder, and the page's own "#" part after a second "#" ("index.htm#units.htm",
// "index.htm#kavrin2a-api/shapes.htm#TShape.Area"), so that a reload, Back and Forward, a
// bookmark or the address pasted elsewhere show the same page at the same place. The tab's title
// is the shown page's title, then " - " and the shell's own.
//
// The pages of the site's own tell where they are (kavrin2a-page.js), and the shell writes that
// into its address in place (history.replaceState), since the view's own move has already made
// an entry of the history. A unit's own pages tell nothing: the shell names such a page by the
// link that led to it, and keeps a list of the pages the view went through, so that Back and
// Forward to one name it again (a reload keeps that list in the entry's state). An address the
// reader gives (pasted, edited, bookmarked) is opened in the view in place of what it shows.
// Only a relative path to an ".htm" file below the site's folder is opened, never the shell
// itself: no "." or ".." part, no empty part, no "\", no control character, no scheme, no "?";
// its "#" part only of letters, digits, ".", "-", "_" and "%" (any other is left out). Any other
// address opens the units' page.
//
// While the view shows a unit's pages (its frames, the pages of its folder, its API page, the
// source page of its own file or of an include file it is the first in the site's order to read),
// the bar holds a link to the unit's API page after its entries, marked while it is shown.
(function () {
  'use strict';
  var VIEW = document.querySelector('iframe[name="kavrin-view"]');
  if (!VIEW || !window.history || !history.replaceState || typeof URL !== 'function') return;
  var HOME = 'units.htm';
  var DIR = new URL('.', location.href).href;
  var NAME = document.title;
  var SHOWN = null;  // the address shown last
  var MOST = 100;  // the pages gone through that a reload keeps
  // The pages the view went through, each {PAGE, ADDRESS, TITLE, TELLS: whether it tells where
  // it is}, and the place of the one it shows.
  var PAGES = [], AT = -1;
  // What is known of the view's next load: the page that told of its arrival, where a link
  // followed in it leads, a move begun by the reader in the shell (the bar, a result), the
  // address the shell opened in place of the shown one.
  var ARRIVED = null, LEAVING = null, MOVED = 0, OPENING = null;

  // The page and "#" part of ADDRESS (as written in a URL) once checked, as {PAGE, ADDRESS} with
  // each "." written as such, or null for an address that is not opened.
  function parse(ADDRESS) {
    if (typeof ADDRESS !== 'string') return null;
    var CUT = ADDRESS.indexOf('#');
    var PAGE = (CUT < 0 ? ADDRESS : ADDRESS.slice(0, CUT)).replace(/%2e/gi, '.');
    var PART = CUT < 0 ? '' : ADDRESS.slice(CUT + 1);
    if (!/^([A-Za-z0-9._~!$&'()*+,;=:@\/\[\]|^-]|%[0-9A-Fa-f]{2})+$/.test(PAGE)) return null;
    if (/%(2f|5c|[01][0-9a-f]|7f)/i.test(PAGE) || !/\.htm$/i.test(PAGE)) return null;
    var PARTS = PAGE.split('/');
    if (PARTS[0].indexOf(':') >= 0 || PAGE.toLowerCase() === 'index.htm') return null;
    for (var J = 0; J < PARTS.length; ++J)
      if (PARTS[J] === '' || PARTS[J] === '.' || PARTS[J] === '..') return null;
    if (!/^[A-Za-z0-9._%-]*$/.test(PART)) PART = '';
    var URLTEXT = new URL(PAGE, DIR).href;
    if (URLTEXT.lastIndexOf(DIR, 0) !== 0 || URLTEXT.length === DIR.length) return null;
    return { PAGE: PAGE, ADDRESS: PART === '' ? PAGE : PAGE + '#' + PART };
  }

  // The address the shell's own "#" part gives, or null.
  function given() {
    return location.hash.length > 1 ? parse(location.hash.slice(1)) : null;
  }

  // Opens the address A in the view, in place of what it shows; as a page gone on to when ANEW,
  // else in place of the one shown in the list of pages gone through.
  function open(A, ANEW, TITLE) {
    OPENING = { A: A, ANEW: ANEW, TITLE: TITLE || '' };
    VIEW.contentWindow.location.replace(new URL(A.ADDRESS, DIR).href);
  }

  var DATA = window.KAVRIN2ADATA, UNITLINK = null, FOLDERS = null;

  // S with its "%" escapes decoded, or null where they are no UTF-8.
  function decoded(S) {
    try {
      return decodeURIComponent(S);
    } catch (E) {
      return null;
    }
  }

  // The place of the unit of the folder REL, or -1.
  function unitIn(REL) {
    if (FOLDERS === null) {
      FOLDERS = new Map();
      for (var I = 0; I < DATA.units.length; ++I) {
        var API = DATA.units[I].api === null ? null : decoded(DATA.units[I].api);
        var M = API === null ? null : /^kavrin2a-api\/(.+)\.htm$/.exec(API);
        if (M) FOLDERS.set(M[1], I);
      }
    }
    return FOLDERS.has(REL) ? FOLDERS.get(REL) : -1;
  }

  // The place of the unit whose page PAGE is, or -1.
  function unitOf(PAGE) {
    var P = decoded(PAGE), M;
    if (P === null) return -1;
    if ((M = /^kavrin2a-api\/(.+)\.htm$/.exec(P))) return unitIn(M[1]);
    if ((M = /^kavrin2a-source\/(.+)\.htm$/.exec(P))) {
      if (DATA.includes && Object.prototype.hasOwnProperty.call(DATA.includes, M[1]))
        return DATA.includes[M[1]];
      // A unit's own file: its folder and the extension of its source, if any.
      var OWN = /^(.+)\.[^.\/]*$/.exec(M[1]);
      return OWN && unitIn(OWN[1]) >= 0 ? unitIn(OWN[1]) : unitIn(M[1]);
    }
    M = /^(?:kavrin2a-frames\/)?(.+)\/[^\/]+$/.exec(P);
    return M ? unitIn(M[1]) : -1;
  }

  // Shows the bar's link to the API page of the unit of PAGE, or hides it.
  function barFor(PAGE) {
    var NAV = document.querySelector('#kavrin-bar nav');
    if (!DATA || !Array.isArray(DATA.units) || !NAV) return;
    var I = unitOf(PAGE), U = I >= 0 ? DATA.units[I] : null;
    if (!U || typeof U.api !== 'string') {
      if (UNITLINK !== null) UNITLINK.hidden = true;
      return;
    }
    if (UNITLINK === null) {
      UNITLINK = document.createElement('a');
      UNITLINK.id = 'kavrin-unit';
      UNITLINK.target = 'kavrin-view';
      NAV.appendChild(UNITLINK);
    }
    UNITLINK.setAttribute('href', U.api);
    UNITLINK.textContent = U.name + ' (API)';
    var HERE = decoded(PAGE) === decoded(U.api);
    UNITLINK.className = HERE ? 'kavrin-this' : '';
    if (HERE) UNITLINK.setAttribute('aria-current', 'page');
    else UNITLINK.removeAttribute('aria-current');
    UNITLINK.hidden = false;
  }

  // Names the address A in the shell's own and TITLE in the tab's title.
  function show(A, TITLE) {
    SHOWN = A.ADDRESS;
    barFor(A.PAGE);
    var T = typeof TITLE === 'string' ? TITLE.trim() : '';
    document.title = T === '' ? NAME : T + ' - ' + NAME;
    // The entry's state keeps the list of pages gone through for a reload.
    var FROM = Math.max(0, PAGES.length - MOST);
    history.replaceState({ kavrin2a: A.ADDRESS, title: T, pages: PAGES.slice(FROM),
      at: AT - FROM }, '', '#' + A.ADDRESS);
  }

  // The list of pages gone through that the state S kept, when it holds one.
  function keep(S) {
    if (!S || !Array.isArray(S.pages) || typeof S.at !== 'number') return;
    var LIST = [];
    for (var J = 0; J < S.pages.length; ++J) {
      var E = S.pages[J], A = E ? parse(E.ADDRESS) : null;
      if (A === null || typeof E.TITLE !== 'string') return;
      LIST.push({ PAGE: A.PAGE, ADDRESS: A.ADDRESS, TITLE: E.TITLE, TELLS: E.TELLS === true });
    }
    if (S.at < 0 || S.at >= LIST.length) return;
    PAGES = LIST;
    AT = S.at;
  }

  // The place in PAGES of the page the view moved to without the reader's doing so in the shell
  // or in a page: back or forward by one, to the page P when its arrival was told, else to one
  // that tells nothing; back first. -1 when it is none of them.
  function movedTo(P) {
    for (var J = AT - 1; J <= AT + 1; J += 2) {
      var E = PAGES[J];
      if (E && (P !== null ? E.PAGE === P.PAGE : !E.TELLS)) return J;
    }
    return P !== null && PAGES[AT] && PAGES[AT].PAGE === P.PAGE ? AT : -1;
  }

  // The view has loaded a page: where it stands among the pages gone through, and its name.
  function loaded() {
    var TOLD = ARRIVED, P = ARRIVED !== null ? ARRIVED.A : LEAVING !== null ? LEAVING.A : null;
    var TITLE = ARRIVED !== null ? ARRIVED.TITLE : LEAVING !== null ? LEAVING.TITLE : '';
    var NEW = LEAVING !== null || Date.now() - MOVED < 3000;
    var WAS = OPENING;
    ARRIVED = LEAVING = OPENING = null;
    MOVED = 0;
    var J = -1;
    if (WAS !== null) {
      if (P !== null && P.PAGE !== WAS.A.PAGE) {  // a page the shell has replaced since
        OPENING = WAS;
        return;
      }
      J = WAS.ANEW ? -1 : Math.max(AT, 0);
      P = P || WAS.A;
      TITLE = TITLE || WAS.TITLE;
    } else if (!NEW) {
      J = movedTo(P);
      if (J >= 0 && P === null) {
        P = parse(PAGES[J].ADDRESS);
        TITLE = PAGES[J].TITLE;
      }
    }
    if (P === null) return;
    if (J < 0) {
      PAGES.length = AT + 1;
      J = PAGES.length;
    }
    PAGES[J] = { PAGE: P.PAGE, ADDRESS: P.ADDRESS, TITLE: TITLE, TELLS: TOLD !== null };
    AT = J;
    show(P, TITLE);
  }

  // The shell's "#" part changed: back or forward to an entry whose address the shell wrote, the
  // view showing it again by itself; or an address given, opened in the view.
  function follow() {
    var A = given(), S = history.state;
    if (A !== null && S && S.kavrin2a === A.ADDRESS) return;
    if (A !== null && A.ADDRESS === SHOWN) return;
    open(A !== null ? A : parse(HOME), true);
  }

  window.addEventListener('message', function (E) {
    var D = E.data;
    if (!D || typeof D !== 'object') return;
    var A = parse(D.address);
    if (A === null) return;
    var TITLE = typeof D.title === 'string' ? D.title : '';
    if (E.source === VIEW.contentWindow && D.kavrin2a === 'arrived') {
      ARRIVED = { A: A, TITLE: TITLE };
    } else if (E.source === VIEW.contentWindow && D.kavrin2a === 'shown') {
      if (PAGES[AT] && PAGES[AT].PAGE === A.PAGE) {
        PAGES[AT].ADDRESS = A.ADDRESS;
        PAGES[AT].TITLE = TITLE;
      }
      show(A, TITLE);
    } else if (D.kavrin2a === 'leaving' && (E.source === VIEW.contentWindow || E.source === null)) {
      // The message of a page being left may come once its window is gone.
      LEAVING = { A: A, TITLE: TITLE };
    }
  });
  VIEW.addEventListener('load', loaded);
  // The links of the bar and the results of the search open a page in the view.
  var BAR = document.getElementById('kavrin-bar');
  if (BAR) {
    BAR.addEventListener('click', function (E) {
      var HIT = E.target && E.target.closest ? E.target.closest('a[href],[role="option"]') : null;
      if (HIT) MOVED = Date.now();
    }, true);
    BAR.addEventListener('keydown', function (E) {
      if (E.key === 'Enter') MOVED = Date.now();
    }, true);
  }
  window.addEventListener('hashchange', follow);

  // A reload keeps the entry's state, and with it the title of a page that tells nothing.
  var FIRST = given(), KEPT = history.state;
  if (FIRST !== null && KEPT && KEPT.kavrin2a === FIRST.ADDRESS) keep(KEPT);
  if (FIRST !== null && FIRST.ADDRESS !== HOME)
    open(FIRST, false, KEPT && KEPT.kavrin2a === FIRST.ADDRESS ? KEPT.title : '');
  else if (VIEW.contentWindow)
    // The view's first page may have told where it stands before the shell listened.
    VIEW.contentWindow.postMessage('kavrin2a-tell', '*');
})();
