// Writes a generated project of Pascal units for the browser test and the search benchmark:
// UNITS units of OBJECTS documented object types each, every type with MEMBERS documented fields
// named "...Value<k>" and MEMBERS documented methods named "...Update<k>", each name built from
// syllables so that names spread over the alphabet. A unit holds 1 + OBJECTS * (1 + 2 * MEMBERS)
// names' worth of lines at two lines a name; a settings file beside the units switches hints off.
//
// usage: node project.js DIR UNITS OBJECTS MEMBERS
'use strict';

const fs = require('fs');
const path = require('path');

const SYLLABLES = ['ka', 'ro', 'mi', 'sen', 'tu', 'vel', 'dra', 'po', 'lin', 'gar', 'xe', 'bo',
  'qui', 'fa', 'hem', 'zor', 'nu', 'wi', 'jas', 'cy'];

// A word of three syllables for the number N.
function word(N) {
  let S = '';
  for (let I = 0; I < 3; ++I) {
    S += SYLLABLES[N % SYLLABLES.length];
    N = Math.floor(N / SYLLABLES.length) + 7 * I + 3;
  }
  return S[0].toUpperCase() + S.slice(1);
}

function main() {
  const [DIR, UNITS, OBJECTS, MEMBERS] = process.argv.slice(2);
  if (!DIR || !(UNITS > 0) || !(OBJECTS > 0) || !(MEMBERS >= 0)) {
    console.error('usage: node project.js DIR UNITS OBJECTS MEMBERS');
    process.exit(2);
  }
  fs.mkdirSync(DIR, { recursive: true });
  fs.writeFileSync(path.join(DIR, 'kavrin.ini'), '[COMMON]\r\nHINTS=NO\r\nWARNINGS=NO\r\n');
  for (let U = 0; U < Number(UNITS); ++U) {
    const L = [`unit Gen${U};`, 'interface', 'type'];
    for (let O = 0; O < Number(OBJECTS); ++O) {
      const W = word(U * 1000 + O);
      L.push(`{O an object type of the generated project }`, `  T${W}${O}=object`);
      for (let K = 0; K < Number(MEMBERS); ++K)
        L.push('{F a field }', `    ${word(U * 7919 + O * 104 + K)}Value${K}: integer;`);
      for (let K = 0; K < Number(MEMBERS); ++K)
        L.push('{M a method }', `    procedure ${word(U * 6007 + O * 97 + K + 50)}Update${K};`);
      L.push('  end;');
    }
    L.push('implementation', 'end.');
    fs.writeFileSync(path.join(DIR, `gen${String(U).padStart(3, '0')}.pas`), L.join('\n') + '\n');
  }
}

main();
