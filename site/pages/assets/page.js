// The script that every page of the site's own loads in its head (the shell aside), from the
// site's folder as "kavrin2a-page.js".
//
// Opened alone, the page makes way for the shell, which shows it in its view at the same place:
// the shell's address is "index.htm#" followed by the page's path below the site's folder and
// the page's own "#" part, if any.
//
// Shown in the shell's view, the page marks itself as framed (class "kavrin-framed" on its root,
// which leaves out its own bar), and tells the shell by messages, since under file: the shell
// cannot read the address of the page it holds: which page it is while it is shown and that it
// is gone when it is left ("kavrin2a-page:PATH", "kavrin2a-page:"); where it is and what it is
// called, as soon as it starts ({kavrin2a: "arrived", address, title}), when it is shown and
// whenever its own "#" part changes ({kavrin2a: "shown", address, title}); and, when one of its
// links is followed in its place to a page below the site's folder, where it leads and what it
// says ({kavrin2a: "leaving", address, title}), for pages that tell nothing of their own. "/"
// typed on it asks the shell for the search box ("kavrin2a-search").
(function () {
  'use strict';
  var NAME = 'kavrin2a-page.js';
  var SCRIPT = document.currentScript;
  if (!SCRIPT || !SCRIPT.src) return;
  var SRC = SCRIPT.src.split('#')[0].split('?')[0];
  if (SRC.slice(-NAME.length) !== NAME) return;
  // The site's folder and the page's path below it, both as the browser writes them in URLs.
  var DIR = SRC.slice(0, SRC.length - NAME.length);
  var HERE = location.href.split('#')[0].split('?')[0];
  if (HERE.lastIndexOf(DIR, 0) !== 0 || HERE.length === DIR.length) return;
  var PATH = HERE.slice(DIR.length);

  if (window.top === window.self) {
    location.replace(DIR + 'index.htm#' + PATH + location.hash);
    return;
  }

  document.documentElement.className = 'kavrin-framed';
  function tell(MESSAGE) {
    parent.postMessage(MESSAGE, '*');
  }
  function report() {
    tell({ kavrin2a: 'shown', address: PATH + location.hash, title: document.title });
  }
  // The shell hears of the page's arrival before the view's load: a load it hears of nothing
  // before is of a page that tells nothing.
  tell({ kavrin2a: 'arrived', address: PATH + location.hash, title: document.title });
  window.addEventListener('pageshow', function () {
    tell('kavrin2a-page:' + PATH);
    report();
  });
  window.addEventListener('hashchange', report);
  // A shell that came to listen only after this page had told it asks again.
  window.addEventListener('message', function (E) {
    if (E.source === parent && E.data === 'kavrin2a-tell') report();
  });
  window.addEventListener('pagehide', function () {
    tell('kavrin2a-page:');
  });
  document.addEventListener('keydown', function (E) {
    if (E.key === '/' && !E.ctrlKey && !E.altKey && !E.metaKey) {
      E.preventDefault();
      tell('kavrin2a-search');
    }
  });
  // A plain click on a link that opens in this page's place, to another page of the site.
  document.addEventListener('click', function (E) {
    if (E.defaultPrevented || E.button !== 0 || E.ctrlKey || E.metaKey || E.shiftKey || E.altKey)
      return;
    var LINK = E.target && E.target.closest ? E.target.closest('a[href]') : null;
    if (!LINK || (LINK.target !== '' && LINK.target !== '_self')) return;
    var TO = LINK.href;
    if (TO.lastIndexOf(DIR, 0) !== 0 || TO.split('#')[0] === HERE) return;
    tell({ kavrin2a: 'leaving', address: TO.slice(DIR.length), title: LINK.textContent.trim() });
  });
})();
