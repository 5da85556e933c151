// The paths inside the zip, without a browser: every name stays inside the
// folder it is unzipped into and is one that Windows can write, and no two
// files end up with one path.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { cleanPath, uniquePaths } from '../../web/page/names.js';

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
    ['console.wav', 'console.wav'],
    ['.hidden.wav', '.hidden.wav'],
    ['ünï cödé ♪.wav', 'ünï cödé ♪.wav'],
    ['', '_'],
    ['/./../', '_'],
  ];
  for (const [given, wanted] of CASES) {
    test(`${JSON.stringify(given)} becomes ${JSON.stringify(wanted)}`, () => {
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
  ];
  for (const [what, given, wanted] of CASES) {
    test(what, () => {
      const unique = uniquePaths(given);
      assert.deepEqual(unique, wanted);
      assert.equal(new Set(unique.map((path) => path.toLowerCase())).size, unique.length);
    });
  }
});
