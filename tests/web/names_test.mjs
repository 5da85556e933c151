// The paths inside the zip, without a browser: every name stays inside the
// folder it is unzipped into, is one that Windows can write, shows no other
// name than its own, and is no longer than 255, and no two files end up with
// one path.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { cleanPath, uniquePaths } from '../../web/page/names.js';

// A name for a test's title: invisible format characters as escapes, and long
// runs of one character as a count.
const shown = (name) => JSON.stringify(name)
  .replace(/\p{Cf}/gu, (format) => `\\u${format.codePointAt(0).toString(16).padStart(4, '0')}`)
  .replace(/(.)\1{9,}/gu, (run, one) => `${one}×${[...run].length}`);
const longest = (path) => Math.max(...path.split('/').map((name) => name.length));

describe('a path inside the zip', () => {
  const CASES = [
    ['bloop.wav', 'bloop.wav'],
    ['drums/kick.wav', 'drums/kick.wav'],
    ['..\\..\\x.wav', '.._.._x.wav'],
    ['C:\\temp\\x.wav', 'C__temp_x.wav'],
    ['a:b.wav', 'a_b.wav'],
    ['bell\u0007\t\n.wav', 'bell___.wav'],
    ['del\u007f and c1\u0085\u009f.wav', 'del_ and c1__.wav'],
    ['<>"|?*.wav', '______.wav'],
    ['/abs/x.wav', 'abs/x.wav'],
    ['//twice//x.wav', 'twice/x.wav'],
    ['a/./b/../c.wav', 'a/b/c.wav'],
    ['../../../etc/x.wav', 'etc/x.wav'],
    ['.../x.wav', 'x.wav'],
    ['folder. /dots.../x.wav', 'folder/dots/x.wav'],
    ['CON.wav', '_CON.wav'],
    ['aux/lpt1.wav', '_aux/_lpt1.wav'],
    ['Aux .wav', '_Aux .wav'],
    ['con  .wav', '_con  .wav'],
    ['nul . .wav', '_nul . .wav'],
    ['com\u00b9 .wav', '_com\u00b9 .wav'],
    ['CONIN$.wav', '_CONIN$.wav'],
    ['conout$ .wav', '_conout$ .wav'],
    ['CONOUT$', '_CONOUT$'],
    ['console.wav', 'console.wav'],
    ['con x.wav', 'con x.wav'],
    ['conin.wav', 'conin.wav'],
    ['a\u202egpj.wav', 'agpj.wav'],
    ['\u200e\u200f\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069x.wav', 'x.wav'],
    ['\u202e/x.wav', 'x.wav'],
    ['..\uff0f..\uff0fx.wav', '.._.._x.wav'],
    ['a\u2215b\u2044c\u29f8d.wav', 'a_b_c_d.wav'],
    [`${'x'.repeat(251)}.wav`, `${'x'.repeat(251)}.wav`],
    [`${'x'.repeat(300)}.wav`, `${'x'.repeat(251)}.wav`],
    [`${'d'.repeat(300)}/${'e'.repeat(300)}.wav`, `${'d'.repeat(255)}/${'e'.repeat(251)}.wav`],
    [`${'\u{1f3b5}'.repeat(150)}.wav`, `${'\u{1f3b5}'.repeat(125)}.wav`],
    [`${'a'.repeat(254)} b`, 'a'.repeat(254)],
    [`${'a'.repeat(300)}.wav.`, `${'a'.repeat(251)}.wav`],
    [`x.${'e'.repeat(300)}`, `x.${'e'.repeat(253)}`],
    ['.hidden.wav', '.hidden.wav'],
    ['ünï cödé ♪.wav', 'ünï cödé ♪.wav'],
    ['', '_'],
    ['/./../', '_'],
  ];
  for (const [given, wanted] of CASES) {
    test(`${shown(given)} becomes ${shown(wanted)}`, () => {
      assert.equal(cleanPath(given), wanted);
    });
  }
});

describe('paths that would be the same', () => {
  const CASES = [
    ['a name that comes twice, or differs in case only, is numbered',
      ['x.wav', 'X.wav', 'x.wav'], ['x.wav', 'X (2).wav', 'x (3).wav']],
    ['names that become one once cleaned are numbered',
      ['a:b.wav', 'a?b.wav', 'a_b.wav'].map(cleanPath), ['a_b.wav', 'a_b (2).wav', 'a_b (3).wav']],
    ['a name already ending in a number is not taken twice',
      ['x.wav', 'x.wav', 'x (2).wav'], ['x.wav', 'x (2).wav', 'x (2) (2).wav']],
    ['a file and a folder of one name are kept apart',
      ['kit.wav', 'kit.wav/snare.wav'], ['kit (2).wav', 'kit.wav/snare.wav']],
    ['the number goes before the extension of the file, not of its folder',
      ['v1.2/take', 'v1.2/take'], ['v1.2/take', 'v1.2/take (2)']],
    ['the same name in two folders is no clash',
      ['a/x.wav', 'b/x.wav'], ['a/x.wav', 'b/x.wav']],
    ['long names that are one once cut are numbered, cut further to make room',
      [`${'z'.repeat(300)}.wav`, `${'z'.repeat(299)}.wav`, `k/${'z'.repeat(251)}.wav`, `k/${'Z'.repeat(251)}.wav`]
        .map(cleanPath),
      [`${'z'.repeat(251)}.wav`, `${'z'.repeat(247)} (2).wav`,
        `k/${'z'.repeat(251)}.wav`, `k/${'Z'.repeat(247)} (2).wav`]],
    ['a long name without an extension takes its number at the end',
      ['n'.repeat(255), 'n'.repeat(255)], ['n'.repeat(255), `${'n'.repeat(251)} (2)`]],
  ];
  for (const [what, given, wanted] of CASES) {
    test(what, () => {
      const unique = uniquePaths(given);
      assert.deepEqual(unique, wanted);
      assert.equal(new Set(unique.map((path) => path.toLowerCase())).size, unique.length);
      for (const path of unique) assert.ok(longest(path) <= 255, shown(path));
    });
  }
});
