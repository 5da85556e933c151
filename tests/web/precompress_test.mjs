// The compressed copies the page's build writes next to its text files
// (web/precompress.mjs): over a scratch folder of each kind of file, and, where
// ORVATEL_SITE names the built site, over the site itself with its SHA256SUMS.
//   ORVATEL_SITE=build-web/site node --test tests/web/precompress_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { writeCompressedCopies } from '../../web/precompress.mjs';

const DECODE = { '.br': brotliDecompressSync, '.gz': gunzipSync };

// Every file below folder, as paths relative to it with forward slashes.
async function filesBelow(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((entry) => entry.isFile())
    .map((entry) => path.relative(folder, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'))
    .sort();
}

describe('compressed copies of a folder', () => {
  let folder;
  const text = (what) => Array.from({ length: 100 }, (_, i) => `${what} line ${i}\n`).join('');
  const files = {
    'index.html': `<!doctype html>\n${text('<p>html')}`,
    'app.js': text('// js'),
    'sub/style.css': text('/* css */'),
    'icon.svg': `<svg xmlns="http://www.w3.org/2000/svg">${text('<g/>')}</svg>`,
    'notes.txt': text('text'),
    'data.json': JSON.stringify(Array.from({ length: 100 }, (_, i) => ({ line: i }))),
    'core.wasm': Buffer.concat([Buffer.from('\0asm\x01\0\0\0', 'latin1'), Buffer.alloc(4096, 7)]),
    // Bytes that do not shrink, and kinds of file that are not compressed.
    'noise.js': randomBytes(2048),
    'picture.png': Buffer.alloc(4096),
    '_headers': text('header'),
    '.htaccess': text('hidden'),
    '.hidden/app.js': text('// hidden'),
  };
  const COPIED = ['app.js', 'core.wasm', 'data.json', 'icon.svg', 'index.html', 'notes.txt', 'sub/style.css'];
  let written;

  before(async () => {
    folder = await mkdtemp(path.join(os.tmpdir(), 'orvatel-precompress-'));
    for (const [name, content] of Object.entries(files)) {
      await mkdir(path.dirname(path.join(folder, name)), { recursive: true });
      await writeFile(path.join(folder, name), content);
    }
    // Left by an earlier run, from when noise.js was another text.
    await writeFile(path.join(folder, 'noise.js.gz'), 'an old copy');
    written = await writeCompressedCopies(folder);
  });
  after(async () => {
    await rm(folder, { recursive: true, force: true });
  });

  test('each text file, and the WebAssembly, gets a .br and a .gz that hold it; nothing else gets one', async () => {
    const copies = COPIED.flatMap((name) => [`${name}.br`, `${name}.gz`]).sort();
    assert.deepEqual([...written].sort(), copies);
    assert.deepEqual(await filesBelow(folder), [...Object.keys(files), ...copies].sort());
    for (const copy of copies) {
      const original = await readFile(path.join(folder, copy.slice(0, -3)));
      const bytes = await readFile(path.join(folder, copy));
      assert.ok(bytes.length < original.length, copy);
      assert.deepEqual(DECODE[path.extname(copy)](bytes), original, copy);
      // Written after its file, so that a server takes it as fresh.
      assert.ok((await stat(path.join(folder, copy))).mtimeMs >= (await stat(path.join(folder, copy.slice(0, -3)))).mtimeMs);
    }
  });

  test('gzip copies carry no time and no name, so a second build gives the same bytes', async () => {
    const gzip = await readFile(path.join(folder, 'app.js.gz'));
    assert.equal(gzip.readUInt32LE(4), 0, 'the time in the header');
    assert.equal(gzip[3] & 0x08, 0, 'the flag of a name in the header');
    assert.equal(gzip[8], 2, 'the flag of the best compression');
    const first = await Promise.all(written.map((copy) => readFile(path.join(folder, copy))));
    await writeCompressedCopies(folder);
    const second = await Promise.all(written.map((copy) => readFile(path.join(folder, copy))));
    assert.deepEqual(second, first);
  });
});

describe('the built site\'s copies', () => {
  const site = process.env.ORVATEL_SITE;
  const skip = site === undefined && 'ORVATEL_SITE is not set: build the page (web/build) and set it to build-web/site';

  test('every file the page loads has both copies, and SHA256SUMS lists every file, the copies too', { skip }, async () => {
    const files = await filesBelow(site);
    for (const name of files.filter((file) => /\.(html|js|css|svg|webmanifest|wasm)$/.test(file))) {
      const original = await readFile(path.join(site, name));
      for (const suffix of ['.br', '.gz']) {
        assert.ok(files.includes(name + suffix), `${name + suffix} is missing`);
        assert.deepEqual(DECODE[suffix](await readFile(path.join(site, name + suffix))), original, name + suffix);
      }
    }
    const listed = (await readFile(path.join(site, 'SHA256SUMS'), 'utf8')).trimEnd().split('\n')
      .map((line) => line.slice(66));
    assert.deepEqual(listed, files.filter((file) => file !== 'SHA256SUMS'));
    execFileSync('sha256sum', ['--quiet', '-c', 'SHA256SUMS'], { cwd: site });
  });
});
