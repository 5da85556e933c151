// "Download all" in Debian's Chromium, each way the page saves the zip: into a
// file chosen with the browser's save picker (stood in for by a writable that
// hands each chunk to the test), as a download answered by the page's service
// worker, and as a Blob where no service worker can be had. Names that could
// climb out of the folder, that Windows refuses or that pose as something else
// go into the zip cleaned, every entry holds the console program's bytes, a
// WAVE file that cannot be read leaves no zip that looks whole, and a zip past
// 4 GiB has its Zip64 records (download_goes_away_test.mjs: a download whose
// service worker or page goes away).
//
//   ORVATEL_SITE=build-web/site ORVATEL_PROGRAM=build/orvatel \
//   ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures node --test tests/web/download_all_test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { once } from 'node:events';
import {
  closeSync, copyFileSync, createReadStream, mkdirSync, mkdtempSync, openSync, readFileSync, readSync, readdirSync,
  rmSync, statSync, truncateSync, utimesSync, writeFileSync, writeSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { unzipSync } from 'fflate';
import { chooseFiles, memoryGrowthDuring, openPage, waitForRows, watchDownloads } from './browser.mjs';

const site = path.resolve(process.env.ORVATEL_SITE ?? 'build-web/site');
const program = path.resolve(process.env.ORVATEL_PROGRAM ?? 'build/orvatel');
const fixtureWriter = path.resolve(process.env.ORVATEL_WEB_FIXTURES ?? 'build/tests/web/orvatel_web_fixtures');
const example = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../examples/chime.iff');

const scratch = mkdtempSync(path.join(tmpdir(), 'orvatel-zip-'));
after(() => rmSync(scratch, { recursive: true, force: true }));
const made = path.join(scratch, 'made');
execFileSync(fixtureWriter, [made]);
copyFileSync(example, path.join(made, 'chime.iff'));

// Names legal on Linux that no unzipper should write as they are, or that
// would pose as a device, another extension or a path: the sample file's name,
// the fixture it is a copy of, and the path the zip must hold. The last two are
// as long as a name here may be, and one the same as the other but for case,
// so its number must fit in 255 characters.
const HOSTILE = [
  ['..\\..\\up.iff', 'format first.iff', '.._.._up.wav'],
  ['a:b.iff', 'data first.iff', 'a_b.wav'],
  ['a?b.iff', 'with a name chunk.iff', 'a_b (2).wav'],
  ['bell\u0007\u001b[31m.iff', 'format first.iff', 'bell__[31m.wav'],
  ['"<pipe|>"*.iff', 'data first.iff', '__pipe____.wav'],
  ['CON.iff', 'chime.iff', '_CON.wav'],
  ['c1 \u0085 dots....iff', 'data first.iff', 'c1 _ dots....wav'],
  ['Aux .iff', 'data first.iff', '_Aux .wav'],
  ['con .iff', 'format first.iff', '_con .wav'],
  ['CONOUT$.iff', 'data first.iff', '_CONOUT$.wav'],
  ['a\u202egpj.iff', 'format first.iff', 'agpj.wav'],
  ['..\uff0f..\uff0fx.iff', 'data first.iff', '.._.._x.wav'],
  [`${'L'.repeat(251)}.iff`, 'format first.iff', `${'L'.repeat(251)}.wav`],
  [`${'l'.repeat(251)}.iff`, 'data first.iff', `${'l'.repeat(247)} (2).wav`],
];
// A folder of the hostile samples; each page gets its own, so that a test may
// change one on disk.
let folders = 0;
function hostileSamples() {
  const folder = path.join(scratch, `samples-${folders += 1}`);
  mkdirSync(folder);
  for (const [name, source] of HOSTILE) copyFileSync(path.join(made, source), path.join(folder, name));
  return folder;
}
const ZIP_PATHS = HOSTILE.map(([, , inZip]) => inZip);
const ALL_SAVED = `${HOSTILE.length} WAVE files`;

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
// The hash of the WAVE file the console program writes for a fixture.
const consoleHashes = new Map();
function consoleHash(source) {
  if (!consoleHashes.has(source)) {
    const output = path.join(scratch, 'console.wav');
    execFileSync(program, [path.join(made, source), output], { stdio: 'ignore' });
    consoleHashes.set(source, sha256(readFileSync(output)));
    rmSync(output);
  }
  return consoleHashes.get(source);
}

// Every entry of the zip is the console program's WAVE file for its sample.
function assertEntries(zip) {
  const entries = unzipSync(new Uint8Array(zip));
  assert.deepEqual(Object.keys(entries), ZIP_PATHS);
  for (const [name, source, inZip] of HOSTILE) assert.equal(sha256(entries[inZip]), consoleHash(source), name);
}

// A fresh page with the given stand-ins in place before its script runs, and
// the hostile samples converted; folder holds them. If that fails, the page is closed before the failure is passed on: a browser
// left open would keep the test file's process running after its tests end.
async function pageWith(standIns) {
  const session = await openPage(site);
  try {
    await session.page.evaluateOnNewDocument(standIns);
    await session.page.reload({ waitUntil: 'load' });
    const folder = hostileSamples();
    await chooseFiles(session.page, HOSTILE.map(([name]) => path.join(folder, name)));
    await waitForRows(session.page, HOSTILE.length);
    return { ...session, folder };
  } catch (error) {
    await session.close();
    throw error;
  }
}

// Gives a converted sample other bytes and a later time, as when it is edited
// after it was chosen: the browser then refuses to read the File it had.
function changeOnDisk(file) {
  const bytes = readFileSync(file);
  bytes.fill(7, 100);
  writeFileSync(file, bytes);
  const later = new Date(Date.now() + 60_000);
  utimesSync(file, later, later);
}

const announced = (page) => page.$eval('#announcer', (e) => e.textContent);
const UNREADABLE = /^The zip file is incomplete: CON\.wav could not be read; .*Choose that sample file again/;

describe('into a file chosen with the save picker', () => {
  // The picker answers with a file whose writable hands every chunk to the test.
  function pickerStandIn() {
    window.showSaveFilePicker = async (options) => {
      window.pickerAsked = options;
      if (window.pickerCancels) throw new DOMException('The user aborted a request.', 'AbortError');
      return {
        name: 'chosen.zip',
        createWritable: async () => new WritableStream({
          async write(chunk) {
            const url = await new Promise((resolve) => {
              const reader = new FileReader();
              reader.onload = () => resolve(reader.result);
              reader.readAsDataURL(new Blob([chunk]));
            });
            await window.zipWritten(url.slice(url.indexOf(',') + 1));
          },
          close: () => window.zipEnded('closed'),
          abort: (reason) => window.zipEnded(`aborted: ${reason?.name}`),
        }),
      };
    };
  }

  async function pickerPage() {
    const session = await pageWith(`(${pickerStandIn})()`);
    const file = { chunks: [], ended: null };
    let ended;
    file.end = new Promise((resolve) => { ended = resolve; });
    await session.page.exposeFunction('zipWritten', (base64) => file.chunks.push(Buffer.from(base64, 'base64')));
    await session.page.exposeFunction('zipEnded', (how) => ended(how));
    return { session, file };
  }

  test('the zip streams into the chosen file, names cleaned, every entry the console\'s', async () => {
    const { session, file } = await pickerPage();
    try {
      await session.page.click('#download-all');
      assert.equal(await file.end, 'closed');
      assertEntries(Buffer.concat(file.chunks));
      assert.equal(await session.page.evaluate(() => window.pickerAsked.suggestedName), 'orvatel-wave-files.zip');
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.equal(await announced(session.page), `Saved the zip file with ${ALL_SAVED} to chosen.zip.`);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });

  test('closing the picker saves nothing and says so calmly', async () => {
    const { session, file } = await pickerPage();
    try {
      await session.page.evaluate(() => { window.pickerCancels = true; });
      await session.page.click('#download-all');
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.equal(await announced(session.page), 'Download all was cancelled; nothing was saved.');
      assert.deepEqual(file.chunks, []);
    } finally {
      await session.close();
    }
  });

  test('a WAVE file that cannot be read aborts the file and names the sample to choose again', async () => {
    const { session, file } = await pickerPage();
    try {
      changeOnDisk(path.join(session.folder, 'CON.iff'));
      await session.page.click('#download-all');
      assert.equal(await file.end, 'aborted: UnreadableEntryError');
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.match(await announced(session.page), UNREADABLE);
    } finally {
      await session.close();
    }
  });
});

describe('as a download, where the browser offers no save picker', () => {
  const noPicker = () => { delete window.showSaveFilePicker; };

  test('the page\'s service worker answers the download with the zip', async () => {
    const session = await pageWith(`(${noPicker})()`);
    try {
      const folder = path.join(scratch, 'served');
      const downloads = await watchDownloads(session.browser, folder);
      await session.page.click('#download-all');
      assert.equal(await downloads.finished('orvatel-wave-files.zip'), 'completed');
      const zip = path.join(folder, 'orvatel-wave-files.zip');
      assertEntries(readFileSync(zip));
      // The names as unzip lists them, none posing as a device or another name.
      const listed = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' });
      assert.deepEqual(listed.split('\n').filter(Boolean), ZIP_PATHS);
      // Answered inside the browser: the server never saw the download's address.
      assert.deepEqual(session.server.requests.filter((url) => url.includes('/download/')), []);
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.equal(await announced(session.page),
        `The zip file with ${ALL_SAVED} went to the browser's downloads as orvatel-wave-files.zip.`);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });

  test('a WAVE file that cannot be read fails the download and names the sample to choose again', async () => {
    const session = await pageWith(`(${noPicker})()`);
    try {
      const folder = path.join(scratch, 'served-failing');
      const downloads = await watchDownloads(session.browser, folder);
      changeOnDisk(path.join(session.folder, 'CON.iff'));
      await session.page.click('#download-all');
      assert.equal(await downloads.finished('orvatel-wave-files.zip'), 'canceled');
      assert.ok(!readdirSync(folder).includes('orvatel-wave-files.zip'), readdirSync(folder).join(', '));
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.match(await announced(session.page), UNREADABLE);
    } finally {
      await session.close();
    }
  });

  test('without a service worker the zip is gathered into a Blob and downloaded', async () => {
    const refuseServiceWorker = () => {
      delete window.showSaveFilePicker;
      ServiceWorkerContainer.prototype.register = () => Promise.reject(new DOMException('refused', 'SecurityError'));
    };
    const session = await pageWith(`(${refuseServiceWorker})()`);
    try {
      const folder = path.join(scratch, 'blob');
      const downloads = await watchDownloads(session.browser, folder);
      await session.page.click('#download-all');
      assert.equal(await downloads.finished('orvatel-wave-files.zip'), 'completed');
      assertEntries(readFileSync(path.join(folder, 'orvatel-wave-files.zip')));
      await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true');
      assert.equal(await announced(session.page),
        `The zip file with ${ALL_SAVED} went to the browser's downloads as orvatel-wave-files.zip.`);
    } finally {
      await session.close();
    }
  });
});

describe('a zip past 4 GiB', () => {
  const GiB = 1024 ** 3;

  // A sparse sample file of size bytes: a small fixture's header and first bytes,
  // zeros that take no disk, and a few marked bytes at `mark` so that no two
  // WAVE files are alike.
  function sparseSample(name, size, mark) {
    const file = path.join(scratch, name);
    copyFileSync(path.join(made, 'format first.iff'), file);
    truncateSync(file, size);
    const handle = openSync(file, 'r+');
    writeSync(handle, Buffer.from(`${name} marked here`), 0, undefined, mark);
    closeSync(handle);
    return file;
  }

  // The SHA-256 of what a stream carries, read as it comes.
  const streamHash = (stream) => new Promise((resolve, reject) => {
    const hash = createHash('sha256');
    stream.on('data', (chunk) => hash.update(chunk)).on('end', () => resolve(hash.digest('hex'))).on('error', reject);
  });

  async function consoleHashOf(sample) {
    const output = path.join(scratch, 'console-large.wav');
    execFileSync(program, [sample, output], { stdio: 'ignore' });
    try {
      return await streamHash(createReadStream(output));
    } finally {
      rmSync(output);
    }
  }

  async function entryHash(zip, name) {
    const unzip = spawn('unzip', ['-p', zip, name], { stdio: ['ignore', 'pipe', 'inherit'] });
    const [hash, status] = await Promise.all([streamHash(unzip.stdout), once(unzip, 'close')]);
    assert.equal(status[0], 0, `unzip -p ${name}`);
    return hash;
  }

  // The zip's last bytes: the end of the central directory, and before it the
  // locator of the Zip64 end record when there is one.
  function zipEnd(zip) {
    const handle = openSync(zip, 'r');
    const tail = Buffer.alloc(42);
    readSync(handle, tail, 0, tail.length, statSync(zip).size - tail.length);
    closeSync(handle);
    return { locator: tail.readUInt32LE(0), end: tail.readUInt32LE(20), directoryAt: tail.readUInt32LE(36) };
  }

  test('two WAVE files of 2.1 GiB and one past 4 GiB stream into one Zip64 file, each the console\'s', async () => {
    const size = Math.floor(2.1 * GiB);
    const third = path.join(scratch, 'third small.iff');
    copyFileSync(example, third);
    const samples = [
      sparseSample('first large.iff', size, size - 1000),
      sparseSample('second large.iff', size, size / 2),
      third,
    ];
    const folder = path.join(scratch, 'past 4 GiB');
    const zip = path.join(folder, 'orvatel-wave-files.zip');
    const session = await openPage(site);
    try {
      const wanted = [];
      for (const sample of samples) wanted.push(await consoleHashOf(sample));
      await session.page.evaluate(() => {
        delete window.showSaveFilePicker;
      });
      await chooseFiles(session.page, samples);
      await waitForRows(session.page, samples.length, 600_000);
      const downloads = await watchDownloads(session.browser, folder);
      const { growth: grown } = await memoryGrowthDuring(session.browser, async () => {
        await session.page.click('#download-all');
        assert.equal(await downloads.finished('orvatel-wave-files.zip'), 'completed');
      });
      // The entries are read into the same few buffers again and again, so the
      // page holds about what the browser itself needs to read a Blob (some
      // 140 MiB here, whoever reads it); fresh chunks for every read left some
      // 430 MiB of garbage, and gathering the zip would hold 4.2 GiB twice over.
      const growth = grown / 2 ** 20;
      console.log(`the page's memory grew by ${growth.toFixed(1)} MiB at most while it wrote the zip`);
      assert.ok(growth < 256, `the page's memory grew by ${growth.toFixed(1)} MiB while it wrote the zip`);
      assert.ok(statSync(zip).size > 4 * GiB);

      execFileSync('unzip', ['-tqq', zip], { stdio: 'inherit' });
      // The third entry lies past 4 GiB: its offset is in a Zip64 field, and so is the directory's.
      assert.match(execFileSync('zipinfo', ['-v', zip], { encoding: 'utf8' }), /ID 0x0001 \(PKWARE 64-bit sizes\)/);
      assert.deepEqual(zipEnd(zip), { locator: 0x07064b50, end: 0x06054b50, directoryAt: 0xffffffff });
      const names = ['first large.wav', 'second large.wav', 'third small.wav'];
      const hashes = [];
      for (const name of names) hashes.push(await entryHash(zip, name));
      assert.deepEqual(hashes, wanted);
      assert.match(await announced(session.page), /^The zip file with 3 WAVE files went to the browser's downloads/);
    } finally {
      await session.close();
      rmSync(folder, { recursive: true, force: true });
      for (const sample of samples) rmSync(sample);
    }
  });
});
