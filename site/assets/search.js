// The search box of the shell: a combobox that lists results as the reader types.
//
// Ranking. A name is found when it equals the text, starts with it or contains it, without
// regard to letter case; a member by its qualified name or by its own part alone (a text without
// "." by its own part or by its owner's name). A name that begins with T, P, E or I and an
// upper-case letter (TShape, PShape, EFault, IStream) starts with the text also when the rest of
// it does, so "shape" finds TShape among the names that start with it. The results stand in three
// groups, those equal to the text, then those that start with it, then those that contain it;
// within each group the types and object types come first, then the constants and variables,
// then the members (fields, constructors, destructors and methods), and within each of these in
// the order of the names page. At most 50 are listed, then a line "and N more", or "nothing
// found" when there is none.
//
// The list is a listbox of options under the box (role combobox, aria-expanded, aria-controls,
// aria-activedescendant naming the chosen option), each option naming the page of its result (it
// holds no link: a listbox's options are its only controls); a polite status tells how many were
// found ("12 results", "1 result", "120 results, 50 listed", "nothing found"). The first result is
// chosen until the arrow keys move the choice, and the chosen one takes its own colours; Enter
// opens it in the view. The list closes on Escape, when a result is opened, on a click or a move of
// the focus outside the box and the list (the bar, the page in the view) and whenever the view
// shows another page; typing, a click in the box or an arrow key opens it again. Escape with the
// list closed clears the box. "/" typed in the shell or on a project page puts the cursor in the
// box.
(function () {
  'use strict';
  var DATA = window.KAVRIN2ADATA;
  var BOX = document.getElementById('kavrin-search');
  var LIST = document.getElementById('kavrin-results');
  var OPTIONS = document.getElementById('kavrin-options');
  var STATUS = document.getElementById('kavrin-status');
  var MORE = LIST ? LIST.querySelector('.kavrin-more') : null;
  var BAR = document.getElementById('kavrin-bar');
  var VIEW = document.querySelector('iframe[name="kavrin-view"]');
  var MOST = 50;
  var KINDNAMES = ['constant', 'type', 'variable', 'object type', 'field', 'constructor',
    'destructor', 'method'];
  // The place of each kind within a group: types and object types 0, constants and variables 1,
  // members 2.
  var PLACEOFKIND = [1, 0, 1, 0, 2, 2, 2, 2];
  if (!DATA || !BOX || !LIST || !OPTIONS || !STATUS || !MORE) return;

  // 1 when the name S begins with T, P, E or I and an upper-case letter, else 0.
  function stemOf(S) {
    var C = S.charCodeAt(0), D = S.charCodeAt(1);
    return (C === 84 || C === 80 || C === 69 || C === 73) && D >= 65 && D <= 90 ? 1 : 0;
  }

  // The names the search lists, in the names page's order: each own name lower-cased once, and
  // its owner's place among the owners' names, lower-cased once too; for each whether its rest
  // after the first letter starts with a text as well, and its kind's place in a group. A
  // member's qualified name is made only to be shown, or for a text that holds a ".".
  var RANK = DATA.rank, N = RANK.length, NAMES = DATA.names, OWNERS = DATA.owners;
  var OWN = new Array(N), OWNER = new Int32Array(N), STEM = new Uint8Array(N);
  var PLACE = new Uint8Array(N);
  var OWNERLOW = DATA.ownernames.map(function (S) { return S.toLowerCase(); });
  var OWNERSTEM = DATA.ownernames.map(stemOf);
  for (var K = 0; K < N; ++K) {
    OWN[K] = NAMES[RANK[K]].toLowerCase();
    OWNER[K] = OWNERS[RANK[K]] - 1;
    STEM[K] = stemOf(NAMES[RANK[K]]);
    PLACE[K] = PLACEOFKIND[DATA.kinds.charCodeAt(RANK[K]) - 48];
  }
  var CHOSEN = 0, LAST = '', MATCHED = null, OPEN = false, LOADED = false;

  function qualified(K) {
    var O = OWNERS[RANK[K]];
    return O === 0 ? NAMES[RANK[K]] : DATA.ownernames[O - 1] + '.' + NAMES[RANK[K]];
  }

  // The name of the unit of the declaration D: the last unit whose declarations start at D or
  // before.
  function unitOf(D) {
    var LOW = 0, HIGH = DATA.units.length - 1;
    while (LOW < HIGH) {
      var MID = (LOW + HIGH + 1) >> 1;
      if (DATA.units[MID].first <= D) LOW = MID; else HIGH = MID - 1;
    }
    var U = DATA.units[LOW];
    return U.name === null ? U.folder : U.name;
  }

  // Whether S starts with TEXT, or, where STEMMED is 1, S after its first letter does.
  function begins(S, STEMMED, TEXT) {
    return S.lastIndexOf(TEXT, 0) === 0 || (STEMMED === 1 && S.lastIndexOf(TEXT, 1) === 1);
  }

  // The group of the name at K for TEXT (lower case): 0 it or its own part equals the text, 1
  // one of them starts with it, 2 the name contains it, 3 none of these.
  function group(K, TEXT, DOT) {
    var O = OWN[K], W = OWNER[K];
    if (W < 0 || DOT) {
      var L = W < 0 ? O : OWNERLOW[W] + '.' + O;
      if (L === TEXT || O === TEXT) return 0;
      if (begins(L, W < 0 ? STEM[K] : OWNERSTEM[W], TEXT) || begins(O, STEM[K], TEXT)) return 1;
      return L.indexOf(TEXT) >= 0 ? 2 : 3;
    }
    // A text without "." stands in a qualified name only inside the owner or the own part.
    if (O === TEXT) return 0;
    if (begins(O, STEM[K], TEXT) || begins(OWNERLOW[W], OWNERSTEM[W], TEXT)) return 1;
    return O.indexOf(TEXT) >= 0 || OWNERLOW[W].indexOf(TEXT) >= 0 ? 2 : 3;
  }

  // The places of the names found for TEXT (lower case), at most MOST, and how many there are:
  // by group, and in each group by the place of the kind. A text that goes on from the one
  // before is looked for among that one's names only.
  function find(TEXT) {
    var PARTS = [[], [], [], [], [], [], [], [], []], ALL = [], DOT = TEXT.indexOf('.') >= 0;
    var FROM = MATCHED !== null && LAST !== '' && TEXT.lastIndexOf(LAST, 0) === 0 ? MATCHED : null;
    var COUNT = FROM === null ? N : FROM.length;
    for (var J = 0; J < COUNT; ++J) {
      var P = FROM === null ? J : FROM[J], G = group(P, TEXT, DOT);
      if (G === 3) continue;
      ALL.push(P);
      var PART = PARTS[G * 3 + PLACE[P]];
      if (PART.length < MOST) PART.push(P);
    }
    MATCHED = ALL;
    var FOUND = [];
    for (var I = 0; I < PARTS.length && FOUND.length < MOST; ++I) FOUND = FOUND.concat(PARTS[I]);
    return { FOUND: FOUND.slice(0, MOST), COUNT: ALL.length };
  }

  function span(CLASS, TEXT) {
    var S = document.createElement('span');
    S.className = CLASS;
    S.textContent = TEXT;
    return S;
  }

  // Shows the list or puts it away; the box tells whether options are shown and which is chosen.
  function setOpen(ON) {
    OPEN = ON;
    LIST.hidden = !ON;
    var SHOWN = ON && OPTIONS.children.length > 0;
    BOX.setAttribute('aria-expanded', SHOWN ? 'true' : 'false');
    if (SHOWN) BOX.setAttribute('aria-activedescendant', OPTIONS.children[CHOSEN].id);
    else BOX.removeAttribute('aria-activedescendant');
  }

  function close() {
    if (OPEN) setOpen(false);
  }

  function choose(J) {
    var ALL = OPTIONS.children;
    if (ALL.length === 0) return;
    if (ALL[CHOSEN]) {
      ALL[CHOSEN].className = '';
      ALL[CHOSEN].removeAttribute('aria-selected');
    }
    CHOSEN = (J + ALL.length) % ALL.length;
    ALL[CHOSEN].className = 'kavrin-chosen';
    ALL[CHOSEN].setAttribute('aria-selected', 'true');
    if (OPEN) BOX.setAttribute('aria-activedescendant', ALL[CHOSEN].id);
    ALL[CHOSEN].scrollIntoView({ block: 'nearest' });
  }

  function clear() {
    OPTIONS.textContent = '';
    MORE.textContent = '';
    STATUS.textContent = '';
    CHOSEN = 0;
    LAST = '';
    MATCHED = null;
    setOpen(false);
  }

  // Lists the results R of find, the first chosen, and says how many there are.
  function list(R) {
    var ALL = document.createDocumentFragment();
    for (var J = 0; J < R.FOUND.length; ++J) {
      var D = RANK[R.FOUND[J]], OPTION = document.createElement('div');
      OPTION.id = 'kavrin-option-' + J;
      OPTION.setAttribute('role', 'option');
      OPTION.setAttribute('data-href', DATA.framesets[DATA.pages[D] - 1]);
      OPTION.appendChild(span('kavrin-name', qualified(R.FOUND[J])));
      OPTION.appendChild(span('kavrin-kind', KINDNAMES[DATA.kinds.charCodeAt(D) - 48]));
      OPTION.appendChild(span('kavrin-unit', unitOf(D)));
      ALL.appendChild(OPTION);
    }
    OPTIONS.textContent = '';
    OPTIONS.appendChild(ALL);
    OPTIONS.hidden = R.FOUND.length === 0;
    var REST = R.COUNT - R.FOUND.length;
    MORE.textContent = R.COUNT === 0 ? 'nothing found' : REST > 0 ? 'and ' + REST + ' more' : '';
    MORE.hidden = MORE.textContent === '';
    STATUS.textContent = R.COUNT === 0 ? 'nothing found' : R.COUNT === 1 ? '1 result' :
      R.COUNT + ' results' + (REST > 0 ? ', ' + R.FOUND.length + ' listed' : '');
    CHOSEN = 0;
    choose(0);
  }

  // Opens the list for the text in the box, finding its results unless they are shown already.
  function show() {
    var TEXT = BOX.value.trim().toLowerCase();
    if (TEXT === '') {
      clear();
      return;
    }
    if (TEXT !== LAST) {
      list(find(TEXT));
      LAST = TEXT;
    }
    setOpen(true);
  }

  // Opens the result OPTION in the view, as a link into the view would, and puts the list away.
  // An option holds no link of its own: a listbox's options are its only controls.
  function openOption(OPTION) {
    window.open(OPTION.getAttribute('data-href'), 'kavrin-view');
    close();
  }

  // Opens the chosen result.
  function open() {
    if (OPEN && OPTIONS.children.length > 0) openOption(OPTIONS.children[CHOSEN]);
  }

  BOX.addEventListener('input', show);
  BOX.addEventListener('click', function () {
    if (!OPEN && BOX.value.trim() !== '') show();
  });
  BOX.addEventListener('keydown', function (E) {
    if (E.key === 'ArrowDown' || E.key === 'ArrowUp') {
      E.preventDefault();
      if (OPEN) choose(CHOSEN + (E.key === 'ArrowDown' ? 1 : -1));
      else show();
    } else if (E.key === 'Enter') {
      E.preventDefault();
      open();
    } else if (E.key === 'Escape') {
      E.preventDefault();
      if (OPEN) {
        close();
      } else {
        BOX.value = '';
        clear();
      }
    }
  });
  // A press on the list keeps the cursor in the box; a result clicked is opened.
  LIST.addEventListener('mousedown', function (E) {
    E.preventDefault();
  });
  LIST.addEventListener('click', function (E) {
    var OPTION = E.target.closest ? E.target.closest('[role="option"]') : null;
    if (OPTION && OPTIONS.contains(OPTION)) openOption(OPTION);
  });
  // Anything outside the box and the list takes the list away: the focus moving to the bar or
  // into the view, a press elsewhere, and the view showing another page (its first page, loaded
  // with the shell, aside).
  BOX.addEventListener('blur', close);
  window.addEventListener('blur', close);
  document.addEventListener('mousedown', function (E) {
    if (!LIST.contains(E.target) && !BOX.parentNode.contains(E.target)) close();
  });
  window.addEventListener('load', function () {
    LOADED = true;
  });
  if (VIEW) {
    VIEW.addEventListener('load', function () {
      if (LOADED) close();
    });
  }

  function toBox() {
    BOX.focus();
    BOX.select();
  }
  document.addEventListener('keydown', function (E) {
    if (E.key === '/' && E.target !== BOX && !E.ctrlKey && !E.altKey && !E.metaKey) {
      E.preventDefault();
      toBox();
    }
  });
  // A project page in the view tells which it is while it is shown and when it is left, and asks
  // for the box when "/" is typed on it.
  var ENTRIES = BAR ? BAR.querySelectorAll('a[data-page]') : [];
  function mark(PAGE) {
    for (var J = 0; J < ENTRIES.length; ++J)
      ENTRIES[J].className = ENTRIES[J].getAttribute('data-page') === PAGE ? 'kavrin-this' : '';
  }
  window.addEventListener('message', function (E) {
    // The message of a page being left may come once its window is gone.
    var FROMVIEW = VIEW && (E.source === VIEW.contentWindow || E.source === null);
    if (!FROMVIEW || typeof E.data !== 'string') return;
    if (E.data === 'kavrin2a-search') toBox();
    else if (E.data.lastIndexOf('kavrin2a-page:', 0) === 0) mark(E.data.slice(14));
  });
  // Text typed before the search was ready is looked for now.
  if (document.activeElement === BOX) show();
})();
