// The search code and its data.

#include "site/search.h"

#include <map>

#include "site/indexjson.h"
#include "site/projectpages.h"

// Lets the shell search the project's names from data that a script puts in a global variable.
// WRITEDATASCRIPT walks the declarations several times in one order, so that a declaration has the
// same place in each parallel array, and ends with rank, the places the search may list.
// SEARCHSCRIPT needs that variable set before it runs; it lower-cases the ranked names once, sorts
// matches into equal, starting and containing groups, and goes through pages and framesets to a
// link. While the reader types on, it narrows the previous matches. Key names, kind digits and
// places from 1 must change on both sides together.
const std::string_view SEARCHSCRIPT =
    R"JS(// The search box of the shell: results as the reader types.
(function () {
  'use strict';
  var DATA = window.KAVRIN2ADATA;
  var BOX = document.getElementById('kavrin-search');
  var LIST = document.getElementById('kavrin-results');
  var BAR = document.getElementById('kavrin-bar');
  var VIEW = document.querySelector('iframe[name="kavrin-view"]');
  var MOST = 50;
  var KINDNAMES = ['constant', 'type', 'variable', 'object type', 'field', 'constructor',
    'destructor', 'method'];
  if (!DATA || !BOX || !LIST) return;
  // The names the search lists, in the names page's order: each own name lower-cased once, and
  // its owner's place among the owners' names, lower-cased once too. A member's qualified name
  // is made only to be shown, or for a text that holds a ".".
  var RANK = DATA.rank, N = RANK.length, NAMES = DATA.names, OWNERS = DATA.owners;
  var OWN = new Array(N), OWNER = new Int32Array(N);
  var OWNERLOW = DATA.ownernames.map(function (S) { return S.toLowerCase(); });
  for (var K = 0; K < N; ++K) {
    OWN[K] = NAMES[RANK[K]].toLowerCase();
    OWNER[K] = OWNERS[RANK[K]] - 1;
  }
  var CHOSEN = 0, LAST = '', MATCHED = null;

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

  // The group of the name at K for TEXT (lower case): 0 it or its own part equals the text, 1
  // one of them starts with it, 2 the name contains it, 3 none of these.
  function group(K, TEXT, DOT) {
    var O = OWN[K], W = OWNER[K];
    if (W < 0 || DOT) {
      var L = W < 0 ? O : OWNERLOW[W] + '.' + O;
      if (L === TEXT || O === TEXT) return 0;
      if (L.lastIndexOf(TEXT, 0) === 0 || O.lastIndexOf(TEXT, 0) === 0) return 1;
      return L.indexOf(TEXT) >= 0 ? 2 : 3;
    }
    // A text without "." stands in a qualified name only inside the owner or the own part.
    if (O === TEXT) return 0;
    if (O.lastIndexOf(TEXT, 0) === 0 || OWNERLOW[W].lastIndexOf(TEXT, 0) === 0) return 1;
    return O.indexOf(TEXT) >= 0 || OWNERLOW[W].indexOf(TEXT) >= 0 ? 2 : 3;
  }

  // The places of the names found for TEXT (lower case), at most MOST, and how many there are.
  // A text that goes on from the one before is looked for among that one's names only.
  function find(TEXT) {
    var EQUAL = [], START = [], CONTAIN = [], ALL = [], DOT = TEXT.indexOf('.') >= 0;
    var FROM = MATCHED !== null && LAST !== '' && TEXT.lastIndexOf(LAST, 0) === 0 ? MATCHED : null;
    var COUNT = FROM === null ? N : FROM.length;
    for (var J = 0; J < COUNT; ++J) {
      var P = FROM === null ? J : FROM[J], G = group(P, TEXT, DOT);
      if (G === 3) continue;
      ALL.push(P);
      if (G === 0) {
        if (EQUAL.length < MOST) EQUAL.push(P);
      } else if (G === 1) {
        if (START.length < MOST) START.push(P);
      } else if (CONTAIN.length < MOST) {
        CONTAIN.push(P);
      }
    }
    MATCHED = ALL;
    return { FOUND: EQUAL.concat(START, CONTAIN).slice(0, MOST), COUNT: ALL.length };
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
    MATCHED = null;
  }

  function show() {
    var TEXT = BOX.value.trim().toLowerCase();
    if (TEXT === LAST) return;
    if (TEXT === '') {
      clear();
      return;
    }
    var R = find(TEXT), ALL = document.createDocumentFragment();
    LAST = TEXT;
    for (var J = 0; J < R.FOUND.length; ++J) {
      var D = RANK[R.FOUND[J]], A = document.createElement('a');
      A.href = DATA.framesets[DATA.pages[D] - 1];
      A.target = 'kavrin-view';
      A.appendChild(span('kavrin-name', qualified(R.FOUND[J])));
      A.appendChild(span('kavrin-kind', KINDNAMES[DATA.kinds.charCodeAt(D) - 48]));
      A.appendChild(span('kavrin-unit', unitOf(D)));
      ALL.appendChild(A);
    }
    var MORE = document.createElement('div');
    MORE.className = 'kavrin-more';
    if (R.COUNT === 0) MORE.textContent = 'nothing found';
    else if (R.COUNT > R.FOUND.length)
      MORE.textContent = 'and ' + (R.COUNT - R.FOUND.length) + ' more';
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
  show();
})();
)JS";

namespace {

// The numbers of V joined by commas.
template <typename T>
void NUMBERS(PAGEOUT& S, const std::vector<T>& V) {
  // An empty V writes nothing, which leaves the caller's brackets as a valid empty array.
  for (std::size_t I = 0; I < V.size(); ++I) {
    if (I > 0) S += ',';
    S += std::to_string(V[I]);
  }
}

// The JSON strings of V joined by commas.
void TEXTS(PAGEOUT& S, const std::vector<std::string>& V) {
  for (std::size_t I = 0; I < V.size(); ++I) {
    if (I > 0) S += ',';
    S += JSONTEXT(V[I]);
  }
}

// The place of TEXT in the table of distinct texts, from 1, or 0 for an empty TEXT.
std::uint32_t PLACEIN(std::map<std::string, std::uint32_t>& PLACES,
                      std::vector<std::string>& TABLE, const std::string& TEXT) {
  // Empty texts never enter the table, so 0 stays free to mean none; the script subtracts 1 from
  // other places before it looks them up.
  if (TEXT.empty()) return 0;
  // A known text's entry is left alone and given back: TShape, TPoint, TShape yield 1, 2, 1 and a
  // TABLE of two. The size is read before push_back, so the new place is where the text then
  // lands.
  const auto [AT, NEW] = PLACES.emplace(TEXT, static_cast<std::uint32_t>(TABLE.size() + 1));
  if (NEW) TABLE.push_back(TEXT);
  return AT->second;
}

}  // namespace

// Writes to S at once what a walk can give in passing, and holds back the owner and page tables,
// which are complete only after the last declaration. UNITS and RESULTS must match place by place.
// The top-level var makes the object the window property that the search code reads.
void WRITEDATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                     PAGEOUT& S) {
  // Does DO for every declaration of the project in unit and line order.
  const auto EACH = [&](auto&& DO) {
    // The arrays with an entry per declaration are all filled through this one walk; a pass that
    // skipped or reordered declarations would shift its array against the others.
    for (std::size_t I = 0; I < UNITS.size(); ++I)
      for (const SITEDECLARATION& D : RESULTS[I].DECLARATIONS) DO(I, RESULTS[I], D);
  };
  S += "var KAVRIN2ADATA = {\"version\": 1,\n\"units\": [";
  std::vector<std::size_t> FIRST(UNITS.size());
  std::size_t COUNT = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I) {
    // Units with 3, 0 and 2 declarations get 0, 3 and 3, and COUNT ends at 5. An empty unit shares
    // its start with the next one, which is why the script's unitOf takes the last unit that
    // starts at or before a declaration.
    FIRST[I] = COUNT;
    COUNT += RESULTS[I].DECLARATIONS.size();
    S += I > 0 ? ",\n" : "\n";
    // The closing brace is added here, after the two extra fields, so UNITFIELDSJSON has to leave
    // its object open.
    S += UNITFIELDSJSON(UNITS[I], RESULTS[I]) + ", \"first\": " + std::to_string(FIRST[I]) +
         ", \"count\": " + std::to_string(RESULTS[I].DECLARATIONS.size()) + "}";
  }
  S += "],\n\"kinds\": \"";
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    // One character for each declaration and no commas, so that the script finds the kind of D
    // with charCodeAt(D) - 48. This works only while kinds stay below 10.
    S += static_cast<char>('0' + D.KIND);
  });
  // The names, and the places of the owners and pages in their tables, which follow them.
  S += "\",\n\"names\": [";
  std::vector<std::string> OWNERNAMES, PAGENAMES, FRAMESETS;
  std::vector<std::uint32_t> OWNERS, PAGES;
  OWNERS.reserve(COUNT);
  PAGES.reserve(COUNT);
  std::map<std::string, std::uint32_t> OWNERPLACE, PAGEPLACE;
  EACH([&](std::size_t I, const UNITRESULT& R, const SITEDECLARATION& D) {
    // OWNERS grows once per declaration and so is empty only at the first; the test has to come
    // before the push_back below.
    if (!OWNERS.empty()) S += ',';
    S += JSONTEXT(R.NAMEOF(D));
    OWNERS.push_back(PLACEIN(OWNERPLACE, OWNERNAMES, std::string(R.OWNEROF(D))));
    const std::string& REL = UNITS[I].REL;
    const std::string PAGE(R.PAGEOF(D));
    const std::size_t KNOWN = PAGENAMES.size();
    // The unit's folder is part of the key, because pages of two units may bear the same name.
    PAGES.push_back(PLACEIN(PAGEPLACE, PAGENAMES, PAGE.empty() ? "" : REL + "/" + PAGE));
    // Only a page new to the table adds a target, which keeps FRAMESETS in step with PAGENAMES.
    // Targets may repeat, since FRAMEDLINK can fall back to the unit's own frameset for several
    // pages; removing the repeats would break the shared places.
    if (PAGENAMES.size() > KNOWN) FRAMESETS.push_back(LINKTARGET(FRAMEDLINK(REL, PAGE)));
  });
  S += "],\n\"ownernames\": [";
  TEXTS(S, OWNERNAMES);
  S += "],\n\"owners\": [";
  NUMBERS(S, OWNERS);
  S += "],\n\"lines\": [";
  bool LATER = false;
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    if (LATER) S += ',';
    LATER = true;
    S += std::to_string(D.LINE);
  });
  S += "],\n\"documented\": \"";
  EACH([&](std::size_t, const UNITRESULT&, const SITEDECLARATION& D) {
    // Digits in one string, as for the kinds: the place in the string is the declaration's place.
    S += D.DOCUMENTED ? '1' : '0';
  });
  S += "\",\n\"pagenames\": [";
  TEXTS(S, PAGENAMES);
  S += "],\n\"pages\": [";
  NUMBERS(S, PAGES);
  S += "],\n\"framesets\": [";
  TEXTS(S, FRAMESETS);
  std::vector<std::size_t> RANK;
  for (const DECLREF& E : NAMESORDER(RESULTS)) {
    // NAMESORDER gives a place within a unit, and FIRST turns it into a place in the arrays: where
    // a unit starts at 3, its second declaration, DECL 1, is at 4.
    const std::size_t AT = FIRST[E.UNIT] + E.DECL;
    // The script opens framesets[pages[D] - 1], which for page 0 would be index -1. Such a
    // declaration keeps its place in the arrays but is not listed.
    if (PAGES[AT] != 0) RANK.push_back(AT);
  }
  S += "],\n\"rank\": [";
  // The script does no sorting by name, so the order written here is the order of the results
  // within each group.
  NUMBERS(S, RANK);
  S += "]};\n";
}

std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS) {
  // Runs the same writer as the streamed form, so a change to the format is made in one place.
  return GATHERED([&](PAGEOUT& OUT) { WRITEDATASCRIPT(UNITS, RESULTS, OUT); });
}
