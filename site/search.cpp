// The search code and its data.

#include "site/search.h"

#include <map>

#include "site/indexjson.h"
#include "site/projectpages.h"

const std::string_view SEARCHSCRIPT = R"JS(// The search box of the shell: results as the reader types.
(function () {
  'use strict';
  var DATA = window.KAVRIN2ADATA, PAGES = window.KAVRIN2APAGES, RANK = window.KAVRIN2ARANK;
  var BOX = document.getElementById('kavrin-search');
  var LIST = document.getElementById('kavrin-results');
  var BAR = document.getElementById('kavrin-bar');
  var VIEW = document.querySelector('iframe[name="kavrin-view"]');
  var MOST = 50;
  if (!DATA || !BOX || !LIST) return;
  // The names in the names page's order as parallel arrays, their lower-cased forms made once.
  var N = RANK.length / 3;
  var SHOWN = new Array(N), LOWER = new Array(N), OWN = new Array(N);
  var KIND = new Array(N), UNIT = new Array(N), LINK = new Array(N);
  for (var I = 0, K = 0; K < N; I += 3, ++K) {
    var U = DATA.units[RANK[I]], D = U.declarations[RANK[I + 1]];
    SHOWN[K] = D.owner === null ? D.name : D.owner + '.' + D.name;
    LOWER[K] = SHOWN[K].toLowerCase();
    OWN[K] = D.name.toLowerCase();
    KIND[K] = D.kind;
    UNIT[K] = U.name === null ? U.folder : U.name;
    LINK[K] = PAGES[RANK[I + 2]];
  }
  var CHOSEN = 0, LAST = '';

  // The places of the names found for TEXT (lower case), at most MOST, and how many there are.
  function find(TEXT) {
    var EQUAL = [], START = [], CONTAIN = [], COUNT = 0;
    for (var J = 0; J < N; ++J) {
      var L = LOWER[J], O = OWN[J];
      if (L === TEXT || O === TEXT) {
        if (EQUAL.length < MOST) EQUAL.push(J);
      } else if (L.lastIndexOf(TEXT, 0) === 0 || O.lastIndexOf(TEXT, 0) === 0) {
        if (START.length < MOST) START.push(J);
      } else if (L.indexOf(TEXT) >= 0) {
        if (CONTAIN.length < MOST) CONTAIN.push(J);
      } else {
        continue;
      }
      ++COUNT;
    }
    return { FOUND: EQUAL.concat(START, CONTAIN).slice(0, MOST), COUNT: COUNT };
  }

  function span(CLASS, TEXT) {
    var S = document.createElement('span');
    S.className = CLASS;
    S.textContent = TEXT;
    return S;
  }

  function choose(J) {
    var LINKS = LIST.getElementsByTagName('a');
    if (LINKS.length === 0) return;
    if (LINKS[CHOSEN]) LINKS[CHOSEN].className = '';
    CHOSEN = (J + LINKS.length) % LINKS.length;
    LINKS[CHOSEN].className = 'kavrin-chosen';
    LINKS[CHOSEN].scrollIntoView({ block: 'nearest' });
  }

  function clear() {
    LIST.textContent = '';
    CHOSEN = 0;
    LAST = '';
  }

  function show() {
    var TEXT = BOX.value.trim().toLowerCase();
    if (TEXT === LAST) return;
    if (TEXT === '') {
      clear();
      return;
    }
    LAST = TEXT;
    var R = find(TEXT), ALL = document.createDocumentFragment();
    for (var J = 0; J < R.FOUND.length; ++J) {
      var P = R.FOUND[J], A = document.createElement('a');
      A.href = LINK[P];
      A.target = 'kavrin-view';
      A.appendChild(span('kavrin-name', SHOWN[P]));
      A.appendChild(span('kavrin-kind', KIND[P]));
      A.appendChild(span('kavrin-unit', UNIT[P]));
      ALL.appendChild(A);
    }
    var MORE = document.createElement('div');
    MORE.className = 'kavrin-more';
    if (R.COUNT === 0) MORE.textContent = 'nothing found';
    else if (R.COUNT > R.FOUND.length) MORE.textContent = 'and ' + (R.COUNT - R.FOUND.length) + ' more';
    if (MORE.textContent !== '') ALL.appendChild(MORE);
    LIST.textContent = '';
    LIST.appendChild(ALL);
    CHOSEN = 0;
    choose(0);
  }

  // Opens the chosen result in the view and puts the list away.
  function open() {
    var LINKS = LIST.getElementsByTagName('a');
    if (LINKS.length === 0) return;
    LINKS[CHOSEN].click();
    clear();
  }

  BOX.addEventListener('input', show);
  BOX.addEventListener('keydown', function (E) {
    if (E.key === 'ArrowDown' || E.key === 'ArrowUp') {
      E.preventDefault();
      choose(CHOSEN + (E.key === 'ArrowDown' ? 1 : -1));
    } else if (E.key === 'Enter') {
      E.preventDefault();
      open();
    } else if (E.key === 'Escape') {
      E.preventDefault();
      BOX.value = '';
      clear();
    }
  });
  LIST.addEventListener('click', function (E) {
    if (E.target.closest && E.target.closest('a')) setTimeout(clear, 0);
  });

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
  // A project page in the view tells which it is, and asks for the box when "/" is typed on it.
  var ENTRIES = BAR ? BAR.querySelectorAll('a[data-page]') : [];
  function mark(PAGE) {
    for (var J = 0; J < ENTRIES.length; ++J)
      ENTRIES[J].className = ENTRIES[J].getAttribute('data-page') === PAGE ? 'kavrin-this' : '';
  }
  window.addEventListener('message', function (E) {
    if (!VIEW || E.source !== VIEW.contentWindow || typeof E.data !== 'string') return;
    if (E.data === 'kavrin2a-search') toBox();
    else if (E.data.lastIndexOf('kavrin2a-page:', 0) === 0) mark(E.data.slice(14));
  });
  if (VIEW) VIEW.addEventListener('load', function () { mark(''); });
  show();
})();
)JS";

std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  std::string INDEX = INDEXJSON(UNITS, RESULTS);
  INDEX.pop_back();  // its line end
  std::map<std::string, std::size_t> PLACE;
  std::string PAGES, RANK;
  for (const DECLREF& E : NAMESORDER(RESULTS)) {
    const SITEDECLARATION& D = RESULTS[E.UNIT].DECLARATIONS[E.DECL];
    if (D.PAGE.empty()) continue;
    const auto [AT, NEW] = PLACE.emplace(FRAMEDPAGE(UNITS[E.UNIT].REL, D.PAGE), PLACE.size());
    if (NEW) PAGES += (PLACE.size() == 1 ? "" : ",\n") + JSONTEXT(LINKTARGET(AT->first));
    if (!RANK.empty()) RANK += ',';
    RANK += std::to_string(E.UNIT) + ',' + std::to_string(E.DECL) + ',' +
            std::to_string(AT->second);
  }
  return "var KAVRIN2ADATA = " + INDEX + ";\nvar KAVRIN2APAGES = [" + PAGES +
         "];\nvar KAVRIN2ARANK = [" + RANK + "];\n";
}
