// The search box of the shell: a combobox that lists results as the reader types.
//
// Ranking. A name is found when it equals the text, starts with it or contains it, without
// regard to letter case; a member by its qualified name or by its own part alone (a text without
// "." by its own part or by its owner's name). A name that begins with T, P, E or I and an
// upper-case letter (TShape, PShape, EFault, IStream) starts with the text also when the rest of
// it does, so "shape" finds TShape among the names that start with it. The results stand in three
// groups, those equal to the text, then those that start with it, then those that contain it;
// within each group the types and object types come first, then the constants and variables,
// then the members and routines, and within each of these the documented ones first, then in
// the names' order. At most 50 are listed, each with its kind, unit and the first line of its
// comment, then a line "and N more", or "nothing found" when there is none ("searching" while
// parts are still to come, and the listbox aria-busy until all are in).
//
// The names come in parts, scripts of at most 20,000 names of one initial each (KAVRIN2APART,
// site/pages/search.h), asked for one after another once the shell has loaded; the parts of the
// initial of a text typed are asked for at once. The results stand for the parts that are in,
// and are looked for again as each further part comes. A result leads to the tag page that
// documents it, else to its API entry.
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
  if (!DATA || !BOX || !LIST || !OPTIONS || !STATUS || !MORE) return;

  // 1 when the name S begins with T, P, E or I and an upper-case letter, else 0.
  function stemOf(S) {
    var C = S.charCodeAt(0), D = S.charCodeAt(1);
    return (C === 84 || C === 80 || C === 69 || C === 73) && D >= 65 && D <= 90 ? 1 : 0;
  }

  // The parts of the names, each null until its script has come: a part's names in the names'
  // order, each own name lower-cased once, and its owner's place among the part's owners' names,
  // lower-cased once too; for each whether its rest after the first letter starts with a text as
  // well, its kind's place in a group and whether it is documented. A member's qualified name is
  // made only to be shown, or for a text that holds a ".". Once a text is looked for in all of a
  // part, its distinct own names and its owners' names each stand in one text as well (OWNTEXT,
  // OWNERTEXT), which the browser's own code searches, and OWNGROUPS, OWNERGROUPS and GROUPS
  // hold their groups for the text looked for (STARTS and ENDS those of its parts).
  var PARTS = DATA.parts.map(function () { return null; });
  var ASKED = DATA.parts.map(function () { return false; });
  // The listbox is busy until every part is in.
  var MISSING = PARTS.length;
  if (MISSING > 0) OPTIONS.setAttribute('aria-busy', 'true');

  function takePart(K, D) {
    if (PARTS[K] !== null) return;
    var N = D.names.length, P = { N: N, D: D, OWN: new Array(N), OWNER: new Int32Array(N),
      STEM: new Uint8Array(N), PLACE: new Uint8Array(N), DOC: new Uint8Array(N),
      OWNERLOW: D.ownernames.map(function (S) { return S.toLowerCase(); }),
      OWNERSTEM: D.ownernames.map(stemOf), ANCHORS: {}, COMMENTS: {} };
    for (var I = 0; I < N; ++I) {
      P.OWN[I] = D.names[I].toLowerCase();
      P.OWNER[I] = D.owners[I] - 1;
      P.STEM[I] = stemOf(D.names[I]);
      P.PLACE[I] = DATA.places[D.kinds.charCodeAt(I) - 48];
      P.DOC[I] = D.documented.charCodeAt(I) === 49 ? 0 : 1;
    }
    for (var A = 0; A < D.anchors.length; A += 2) P.ANCHORS[D.anchors[A]] = D.anchors[A + 1];
    for (var C = 0; C < D.comments.length; C += 2) P.COMMENTS[D.comments[C]] = D.comments[C + 1];
    PARTS[K] = P;
    arrived();
    // What is listed is looked for again, in every part that is in.
    if (LAST !== '') {
      LAST = '';
      MATCHED = null;
      if (OPEN) show();
    }
  }
  window.KAVRIN2APART = takePart;

  // Counts a part in, or given up for a script that cannot be loaded.
  function arrived() {
    if (--MISSING === 0) OPTIONS.removeAttribute('aria-busy');
  }

  // Asks for the script of part K, once.
  function ask(K) {
    if (ASKED[K]) return;
    ASKED[K] = true;
    var S = document.createElement('script');
    S.src = DATA.parts[K].script;
    S.addEventListener('load', askNext);
    S.addEventListener('error', function () {
      arrived();
      askNext();
    });
    document.head.appendChild(S);
  }
  // The initial of the text typed last: its parts come before the others.
  var WANTED = '';
  function wanted(K) {
    return DATA.parts[K].initial.toLowerCase() === WANTED;
  }
  // The parts come one after another: those of the initial typed last, then the others in their
  // order.
  function askNext() {
    var NEXT = -1;
    for (var K = ASKED.length - 1; K >= 0; --K)
      if (!ASKED[K] && (NEXT < 0 || wanted(K) || !wanted(NEXT))) NEXT = K;
    if (NEXT >= 0) ask(NEXT);
  }
  // Asks for the first part of the names that begin as TEXT (lower case) does, unless one of
  // them is on its way already; the others of its initial follow it.
  function askFor(TEXT) {
    WANTED = String.fromCodePoint(TEXT.codePointAt(0));
    for (var K = 0; K < DATA.parts.length; ++K)
      if (wanted(K) && ASKED[K] && PARTS[K] === null) return;
    for (var J = 0; J < DATA.parts.length; ++J) {
      if (wanted(J) && !ASKED[J]) {
        ask(J);
        return;
      }
    }
  }

  var CHOSEN = 0, LAST = '', MATCHED = null, OPEN = false, LOADED = false;

  function qualified(P, I) {
    var O = P.D.owners[I];
    return O === 0 ? P.D.names[I] : P.D.ownernames[O - 1] + '.' + P.D.names[I];
  }

  // The anchor of the entry that the name I of part P has on its API page.
  function anchorOf(P, I) {
    if (P.ANCHORS[I] !== undefined) return P.ANCHORS[I];
    var B = new TextEncoder().encode(qualified(P, I)), S = '';
    for (var J = 0; J < B.length; ++J) {
      var C = B[J];
      var KEPT = (C >= 48 && C <= 57) || (C >= 65 && C <= 90) || (C >= 97 && C <= 122) ||
        C === 46 || C === 45 || C === 95;
      S += KEPT ? String.fromCharCode(C) : '_' + (C < 16 ? '0' : '') + C.toString(16);
    }
    return S;
  }

  // Where the name I of part P leads: the tag page that documents it, else its API entry.
  function targetOf(P, I) {
    var PAGE = P.D.pages[I];
    if (PAGE > 0) return P.D.framesets[PAGE - 1];
    return DATA.units[P.D.units[I]].api + '#' + anchorOf(P, I);
  }

  function unitOf(P, I) {
    return DATA.units[P.D.units[I]].name;
  }

  // Whether S starts with TEXT, or, where STEMMED is 1, S after its first letter does.
  function begins(S, STEMMED, TEXT) {
    return S.lastIndexOf(TEXT, 0) === 0 || (STEMMED === 1 && S.lastIndexOf(TEXT, 1) === 1);
  }

  // The group of the name I of part P for TEXT (lower case): 0 it or its own part equals the
  // text, 1 one of them starts with it, 2 the name contains it, 3 none of these.
  function group(P, I, TEXT, DOT) {
    var O = P.OWN[I], W = P.OWNER[I];
    if (W < 0 || DOT) {
      var L = W < 0 ? O : P.OWNERLOW[W] + '.' + O;
      if (L === TEXT || O === TEXT) return 0;
      if (begins(L, W < 0 ? P.STEM[I] : P.OWNERSTEM[W], TEXT) || begins(O, P.STEM[I], TEXT))
        return 1;
      return L.indexOf(TEXT) >= 0 ? 2 : 3;
    }
    // A text without "." stands in a qualified name only inside the owner or the own part.
    if (O === TEXT) return 0;
    if (begins(O, P.STEM[I], TEXT) || begins(P.OWNERLOW[W], P.OWNERSTEM[W], TEXT)) return 1;
    return O.indexOf(TEXT) >= 0 || P.OWNERLOW[W].indexOf(TEXT) >= 0 ? 2 : 3;
  }

  // TEXTS in one text, each after a line break, and where each one's line break stands, with
  // one more at the end.
  function joined(TEXTS) {
    var AT = new Int32Array(TEXTS.length + 1);
    for (var I = 0; I < TEXTS.length; ++I) AT[I + 1] = AT[I] + TEXTS[I].length + 1;
    return { LOW: '\n' + TEXTS.join('\n') + '\n', AT: AT };
  }

  // Into G, for each of the texts J (joined, lower case), where TEXT (lower case, without line
  // break) first stands in it: 0 it equals TEXT and EQUAL is 0, else 1 it starts with it, 4 it
  // starts with it after its first letter, 2 it holds it further on, 3 it does not hold it. The
  // browser's own code finds it.
  function groupsIn(J, TEXT, EQUAL, G) {
    var LOW = J.LOW, AT = J.AT, N = AT.length - 1, I = 0;
    G.fill(3);
    for (var F = LOW.indexOf(TEXT, 1); F >= 0; F = LOW.indexOf(TEXT, AT[I] + 1)) {
      // The text the hit is in: mostly the next one, else looked for by halves.
      if (F >= AT[I + 1]) {
        var HI = N;
        ++I;
        while (F >= AT[I + 1] && I + 1 < HI) {
          var MID = (I + HI) >> 1;
          if (AT[MID] <= F) I = MID;
          else HI = MID;
        }
      }
      var R = F - AT[I] - 1;
      G[I] = R === 0 ? (AT[I + 1] - AT[I] - 1 === TEXT.length ? EQUAL : 1) : R === 1 ? 4 : 2;
      if (++I >= N) break;
    }
  }

  // Readies part P to be searched whole: its distinct own names (lower case) in one text, the
  // place of each name's own among them, and its owners' names in one text.
  function wholly(P) {
    var SEEN = new Map(), DISTINCT = [];
    P.IDS = new Int32Array(P.N);
    for (var I = 0; I < P.N; ++I) {
      var ID = SEEN.get(P.OWN[I]);
      if (ID === undefined) {
        ID = DISTINCT.length;
        SEEN.set(P.OWN[I], ID);
        DISTINCT.push(P.OWN[I]);
      }
      P.IDS[I] = ID;
    }
    P.OWNTEXT = joined(DISTINCT);
    P.OWNERTEXT = joined(P.OWNERLOW);
    P.OWNGROUPS = new Uint8Array(DISTINCT.length);
    P.STARTS = new Uint8Array(DISTINCT.length);
    P.OWNERGROUPS = new Uint8Array(P.OWNERLOW.length);
    P.ENDS = new Uint8Array(P.OWNERLOW.length);
    P.GROUPS = new Uint8Array(P.N);
  }

  // Hands TAKE(K, P, I, G) each name I of part P, the part K, that TEXT finds, a text without a
  // line break, in the names' order, with its group G as group gives it: that of its own name,
  // of its owner's where that is lower, and for a text with a "." that of its qualified name.
  function findIn(K, P, TEXT, TAKE) {
    if (P.OWNTEXT === undefined) wholly(P);
    var OWN = P.OWNGROUPS, OG = P.OWNERGROUPS, IDS = P.IDS, OWNER = P.OWNER, G = P.GROUPS;
    var DOT = TEXT.indexOf('.') >= 0;
    groupsIn(P.OWNTEXT, TEXT, 0, OWN);
    groupsIn(P.OWNERTEXT, TEXT, 1, OG);
    for (var W = 0; W < OG.length; ++W) if (OG[W] === 4) OG[W] = P.OWNERSTEM[W] ? 1 : 2;
    for (var I = 0; I < P.N; ++I) {
      var THIS = OWN[IDS[I]], O = OWNER[I];
      if (THIS === 4) THIS = P.STEM[I] ? 1 : 2;
      if (O >= 0 && OG[O] < THIS) THIS = OG[O];
      if (DOT) G[I] = THIS;
      else if (THIS !== 3) TAKE(K, P, I, THIS);
    }
    if (!DOT) return;
    for (var D = TEXT.indexOf('.'); D >= 0; D = TEXT.indexOf('.', D + 1)) across(P, TEXT, D);
    for (I = 0; I < P.N; ++I) if (G[I] !== 3) TAKE(K, P, I, G[I]);
  }

  // Lowers P.GROUPS where TEXT stands across the "." between an owner and its member's own
  // name, its "." at D: where the owner ends as the text does before it (0 it is that, 1 it is
  // that after a leading T, P, E or I, 2 it ends so) and the own name starts with the rest.
  function across(P, TEXT, D) {
    var A = TEXT.slice(0, D), B = TEXT.slice(D + 1), ENDS = P.ENDS, STARTS = P.STARTS;
    for (var W = 0; W < ENDS.length; ++W) {
      var X = P.OWNERLOW[W], END = X.length >= A.length && X.lastIndexOf(A) === X.length - A.length;
      ENDS[W] = !END ? 3 : X.length === A.length ? 0 :
        X.length === A.length + 1 && P.OWNERSTEM[W] ? 1 : 2;
    }
    if (B !== '') groupsIn(P.OWNTEXT, B, 0, STARTS);
    for (var I = 0; I < P.N; ++I) {
      var O = P.OWNER[I];
      if (O < 0 || ENDS[O] === 3) continue;
      var S = B === '' ? 1 : STARTS[P.IDS[I]];
      if (S > 1) continue;  // the own name does not start with the rest
      var THIS = ENDS[O] === 0 && S === 0 && B !== '' ? 0 : ENDS[O] <= 1 ? 1 : 2;
      if (THIS < P.GROUPS[I]) P.GROUPS[I] = THIS;
    }
  }

  // The most names that a text going on from the one before is looked for among one by one;
  // with more, the parts are searched whole.
  var NARROW = 100000;

  // The names found for TEXT (lower case) in the parts that are in, at most MOST, as pairs of a
  // part and a place in it, and how many there are: by group, in each group by the place of the
  // kind, the documented ones first, and then in the names' order. A text that goes on from the
  // one before is looked for among that one's names only, if they are few.
  function find(TEXT) {
    var BUCKETS = [], MP = [], MR = [], DOT = TEXT.indexOf('.') >= 0;
    for (var B = 0; B < 18; ++B) BUCKETS.push([]);
    var FROM = MATCHED !== null && LAST !== '' && TEXT.lastIndexOf(LAST, 0) === 0 ? MATCHED : null;
    var TAKE = function (K, P, I, G) {
      if (G === 3) return;
      MP.push(K);
      MR.push(I);
      var BUCKET = BUCKETS[G * 6 + P.PLACE[I] * 2 + P.DOC[I]];
      if (BUCKET.length < 2 * MOST) BUCKET.push(K, I);
    };
    var K, P, I;
    if (FROM !== null && FROM.P.length <= NARROW) {
      for (var J = 0; J < FROM.P.length; ++J) {
        K = FROM.P[J];
        P = PARTS[K];
        TAKE(K, P, FROM.R[J], group(P, FROM.R[J], TEXT, DOT));
      }
    } else {
      var WHOLE = TEXT.indexOf('\n') < 0;
      for (K = 0; K < PARTS.length; ++K) {
        P = PARTS[K];
        if (P !== null && WHOLE) findIn(K, P, TEXT, TAKE);
        else if (P !== null) for (I = 0; I < P.N; ++I) TAKE(K, P, I, group(P, I, TEXT, DOT));
      }
    }
    MATCHED = { P: MP, R: MR };
    var FOUND = [];
    for (var Q = 0; Q < BUCKETS.length && FOUND.length < 2 * MOST; ++Q)
      FOUND = FOUND.concat(BUCKETS[Q]);
    return { FOUND: FOUND.slice(0, 2 * MOST), COUNT: MP.length };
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

  // Lists the results R of find, the first chosen, and says how many there are; while parts
  // are still to come, nothing found yet is "searching".
  function list(R) {
    var ALL = document.createDocumentFragment();
    for (var J = 0; J < R.FOUND.length; J += 2) {
      var P = PARTS[R.FOUND[J]], I = R.FOUND[J + 1], OPTION = document.createElement('div');
      OPTION.id = 'kavrin-option-' + J / 2;
      OPTION.setAttribute('role', 'option');
      OPTION.setAttribute('data-href', targetOf(P, I));
      OPTION.appendChild(span('kavrin-name', qualified(P, I)));
      OPTION.appendChild(span('kavrin-kind', DATA.kinds[P.D.kinds.charCodeAt(I) - 48]));
      OPTION.appendChild(span('kavrin-unit', unitOf(P, I)));
      if (P.COMMENTS[I] !== undefined) OPTION.appendChild(span('kavrin-comment', P.COMMENTS[I]));
      ALL.appendChild(OPTION);
    }
    OPTIONS.textContent = '';
    OPTIONS.appendChild(ALL);
    var SHOWN = R.FOUND.length / 2;
    OPTIONS.hidden = SHOWN === 0;
    var REST = R.COUNT - SHOWN, NONE = MISSING > 0 ? 'searching' : 'nothing found';
    MORE.textContent = R.COUNT === 0 ? NONE : REST > 0 ? 'and ' + REST + ' more' : '';
    MORE.hidden = MORE.textContent === '';
    STATUS.textContent = R.COUNT === 0 ? NONE : R.COUNT === 1 ? '1 result' :
      R.COUNT + ' results' + (REST > 0 ? ', ' + SHOWN + ' listed' : '');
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
      askFor(TEXT);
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
  // The pages below a project page (the names pages, the units' coverage pages) mark its entry.
  function mark(PAGE) {
    if (PAGE.lastIndexOf('kavrin2a-names/', 0) === 0) PAGE = 'names.htm';
    else if (PAGE.lastIndexOf('kavrin2a-coverage/', 0) === 0) PAGE = 'coverage.htm';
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
  // Text typed before the search was ready is looked for now, in its part first; the other
  // parts follow.
  if (BOX.value.trim() !== '') askFor(BOX.value.trim().toLowerCase());
  if (document.readyState === 'complete') askNext();
  else window.addEventListener('load', askNext);
  if (document.activeElement === BOX) show();
})();
