// The page in Debian's Chromium: every row in the console's words, every WAVE
// file equal to the console program's, Download all, progress while the main
// thread stays free, no request elsewhere (from its workers too, also where the
// host sends none of the page's headers), keyboard and screen-reader use.
//
//   ORVATEL_SITE=build-web/site ORVATEL_PROGRAM=build/orvatel \
//   ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures node --test tests/web/
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { once } from 'node:events';
import {
  closeSync, existsSync, mkdtempSync, openSync, readdirSync, readFileSync, readSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { unzipSync } from 'fflate';
import {
  chooseFiles, dropFiles, expectFileChooser, memoryGrowthDuring, openPage, startPlainServer, waitForRows, waitUntil,
  watchDownloads,
} from './browser.mjs';
import { sparseSample, writeFixtures } from './sample_files.mjs';

const site = path.resolve(process.env.ORVATEL_SITE ?? 'build-web/site');
const program = path.resolve(process.env.ORVATEL_PROGRAM ?? 'build/orvatel');
const screenshot = process.env.ORVATEL_WEB_SCREENSHOT;
const phoneScreenshot = process.env.ORVATEL_WEB_PHONE_SCREENSHOT;
const repository = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const example = path.join(repository, 'examples/chime.iff');

const scratch = mkdtempSync(path.join(tmpdir(), 'orvatel-page-'));
const fixtures = path.join(scratch, 'samples');
const expected = path.join(scratch, 'expected');
writeFixtures(fixtures);
execFileSync('cp', [example, fixtures]);

const CASES = ['chime.iff', 'format first.iff', 'data first.iff', 'with a name chunk.iff', 'not a sample.iff',
  'compressed.iff', 'empty.iff', 'ends early.iff'];

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const GiB = 1024 ** 3;

// The SHA-256 of a file read in pieces: files of gigabytes are never held.
function fileHash(file) {
  const hash = createHash('sha256');
  const piece = Buffer.alloc(8 << 20);
  const fd = openSync(file, 'r');
  try {
    for (let got; (got = readSync(fd, piece)) > 0;) hash.update(piece.subarray(0, got));
  } finally {
    closeSync(fd);
  }
  return hash.digest('hex');
}
const waveName = (name) => name.replace(/\.iff$/, '.wav');

// What the console program says and writes for a sample file, run in its folder
// so that an explanation names the file as the page does.
function consoleRun(name) {
  const output = path.join(expected, waveName(name));
  const run = spawnSync(program, [name, output], { cwd: fixtures, encoding: 'utf8' });
  const printed = run.stdout.split('\r\n');
  const outcome = printed.slice(printed.findIndex((line) => line.startsWith('Converting ')) + 1)
    .filter((line) => line !== '' && !line.startsWith('Runtime error'));
  if (run.status === 217) outcome.push(run.stderr.trim().replace(/^orvatel: /, ''));
  const done = outcome.includes('Done !');
  const hash = done ? fileHash(output) : null;
  rmSync(output, { force: true });
  return { outcome, done, hash };
}

// Each row as a person sees it.
function readRows(page) {
  return page.$$eval('#results .result', (rows) => rows.map((row) => ({
    name: row.querySelector('.name').textContent,
    outcome: [...row.querySelectorAll('.outcome .line, p.outcome')].filter((e) => e.children.length === 0)
      .map((e) => e.textContent),
    format: row.querySelector('.format')?.textContent ?? null,
    download: row.querySelector('a.download')?.download ?? null,
  })));
}

// Follows every row's download link as a person would; the hash of what each
// saved, or null for a row without a link.
async function downloadEach(page, folder) {
  await saveDownloadsIn(page, folder);
  const hashes = [];
  for (const row of await page.$$('#results .result')) {
    const link = await row.$('a.download');
    if (!link) {
      hashes.push(null);
      continue;
    }
    const name = await link.evaluate((a) => a.download);
    await link.click();
    hashes.push(fileHash(await downloadedFile(folder, name)));
    rmSync(path.join(folder, name));
  }
  return hashes;
}

// Records every text the status area takes, from now on, in window.statusChanges.
async function watchStatus(page) {
  await page.evaluate(() => {
    window.statusChanges = [];
    new MutationObserver(() => window.statusChanges.push(document.querySelector('#announcer').textContent))
      .observe(document.querySelector('#announcer'), { childList: true, characterData: true, subtree: true });
  });
}

// axe-core's findings of any impact, by the rules of WCAG 2.2 A and AA, its
// best practices and the enhanced (AAA) contrast, in the colour scheme and at
// the width given.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function accessibilityViolations(page, { scheme, width }) {
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  await page.setViewport({ width, height: 1000 });
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const found = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      rules: { 'color-contrast-enhanced': { enabled: true } },
    });
    return found.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
}

// Lets the browser save downloads into folder.
async function saveDownloadsIn(page, folder) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
}

// Headless Chromium closes its save picker at once; without one, "Download all"
// is a download, as in a browser that has none (download_all_test.mjs covers
// the picker).
async function withoutSavePicker(page) {
  await page.evaluate(() => {
    delete window.showSaveFilePicker;
  });
}

// The file's path once the browser has finished saving it (it writes to a
// temporary name first).
async function downloadedFile(folder, name, seconds = 60) {
  const file = path.join(folder, name);
  for (let i = 0; i < seconds * 20 && !existsSync(file); i += 1) await new Promise((resolve) => setTimeout(resolve, 50));
  return file;
}

async function downloaded(folder, name) {
  return readFileSync(await downloadedFile(folder, name));
}

before(() => execFileSync('mkdir', ['-p', expected]));
after(() => rmSync(scratch, { recursive: true, force: true }));

describe('sample files chosen with the picker', () => {
  let session;
  before(async () => {
    session = await openPage(site);
    await watchStatus(session.page);
  });
  after(async () => session.close());

  test('each row says what the console says, and each WAVE file is the console\'s', async () => {
    await chooseFiles(session.page, CASES.map((name) => path.join(fixtures, name)));
    await waitForRows(session.page, CASES.length);
    const rows = await readRows(session.page);
    const hashes = await downloadEach(session.page, path.join(scratch, 'each'));
    assert.deepEqual(rows.map((row) => row.name), CASES);
    for (const [index, name] of CASES.entries()) {
      const want = consoleRun(name);
      const row = rows[index];
      assert.deepEqual(row.outcome, want.outcome, name);
      assert.equal(hashes[index], want.hash, `${name}: the WAVE file`);
      assert.equal(row.download, want.done ? waveName(name) : null, `${name}: the download's name`);
    }
    // The words of the cases, so that a change in the console cannot hide here.
    const byName = Object.fromEntries(rows.map((row) => [row.name, row]));
    assert.deepEqual(byName['empty.iff'].outcome, ['Error: Empty file !', 'Error !  This is not a valid WAVE file']);
    assert.deepEqual(byName['compressed.iff'].outcome, ['Error !  This is not an uncompressed IFF audio file.']);
    assert.match(byName['ends early.iff'].outcome[0], /^cannot read 'ends early\.iff': Read beyond end of file/);
    assert.equal(byName['data first.iff'].format, '1 channel, 8000 Hz, 8 bits per sample, 0.20 s');
    assert.equal(byName['chime.iff'].format, '1 channel, 22050 Hz, 16 bits per sample, 1.50 s');
    assert.deepEqual(session.errors, []);
  });

  test('the status says once what became of the batch, and the page passes an accessibility check', async () => {
    const converted = CASES.filter((name) => consoleRun(name).done).length;
    const summary = `${CASES.length} files: ${converted} converted, ${CASES.length - converted} not converted.`;
    assert.equal(await session.page.$eval('#announcer', (e) => e.textContent), summary);
    // The live region changed once for the whole batch, not once a file.
    assert.deepEqual(await session.page.evaluate(() => window.statusChanges), [summary]);
    assert.equal(await session.page.$eval('#announcer', (e) => e.checkVisibility()), true);
    assert.equal(await session.page.$eval('#empty-state', (e) => e.checkVisibility()), false);
    for (const scheme of ['light', 'dark']) {
      for (const width of [360, 1280]) {
        assert.deepEqual(await accessibilityViolations(session.page, { scheme, width }), [], `${scheme}, ${width} px`);
      }
    }
  });

  test('Download all gives a zip of every WAVE file, byte for byte', async () => {
    const folder = path.join(scratch, 'downloads');
    await saveDownloadsIn(session.page, folder);
    await withoutSavePicker(session.page);
    await session.page.click('#download-all');
    // Busy, the button keeps the focus: it is aria-disabled, not disabled.
    assert.equal(await session.page.evaluate(() => document.activeElement.id), 'download-all');
    const entries = unzipSync(await downloaded(folder, 'orvatel-wave-files.zip'));
    assert.equal(await session.page.evaluate(() => document.activeElement.id), 'download-all');
    const converted = CASES.filter((name) => consoleRun(name).done);
    assert.deepEqual(Object.keys(entries).sort(), converted.map(waveName).sort());
    for (const name of converted) {
      assert.equal(sha256(entries[waveName(name)]), consoleRun(name).hash, name);
    }
  });
});

describe('several files in one drop', () => {
  test('each converts, and a name that comes twice is kept apart in the zip', async () => {
    const session = await openPage(site);
    try {
      const dropped = ['format first.iff', 'data first.iff', 'format first.iff', 'not a sample.iff'];
      await dropFiles(session.page, dropped.map((name) => ({ name, bytes: readFileSync(path.join(fixtures, name)) })));
      await waitForRows(session.page, dropped.length);
      const rows = await readRows(session.page);
      assert.deepEqual(rows.map((row) => row.outcome), dropped.map((name) => consoleRun(name).outcome));

      const folder = path.join(scratch, 'drop-downloads');
      await saveDownloadsIn(session.page, folder);
      await withoutSavePicker(session.page);
      await session.page.click('#download-all');
      const entries = unzipSync(await downloaded(folder, 'orvatel-wave-files.zip'));
      assert.deepEqual(Object.keys(entries), ['format first.wav', 'data first.wav', 'format first (2).wav']);
      assert.equal(sha256(entries['format first (2).wav']), consoleRun('format first.iff').hash);
      assert.equal(sha256(entries['data first.wav']), consoleRun('data first.iff').hash);
    } finally {
      await session.close();
    }
  });
});

// The picture of the page for the documentation, six rows of a batch below
// the status that sums them up.
test('the picture of the page: six rows and their summary', { skip: !screenshot && 'no picture asked for' }, async () => {
  const session = await openPage(site);
  try {
    const six = ['chime.iff', 'format first.iff', 'data first.iff', 'with a name chunk.iff', 'not a sample.iff',
      'empty.iff'];
    await chooseFiles(session.page, six.map((name) => path.join(fixtures, name)));
    await waitForRows(session.page, six.length);
    assert.equal(await session.page.$eval('#announcer', (e) => e.textContent),
      '6 files: 4 converted, 2 not converted.');
    await session.page.evaluate(() => window.scrollTo(0, 0));
    await session.page.screenshot({ path: screenshot, fullPage: true });
  } finally {
    await session.close();
  }
});

describe('on a phone', () => {
  test('a batch brings its outcome into view, every control is large enough, and nothing overflows', async () => {
    const session = await openPage(site);
    try {
      await session.page.setViewport({ width: 360, height: 740 });
      assert.equal(await session.page.$eval('#download-all', (e) => e.checkVisibility()), false,
        'an empty page invites files instead of showing a button that does nothing');
      await chooseFiles(session.page, CASES.map((name) => path.join(fixtures, name)));
      await waitForRows(session.page, CASES.length);
      const inView = await session.page.evaluate(() => ['#announcer', '#results .result'].some((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
      }));
      assert.ok(inView, 'neither the status nor a row is on the screen');
      if (phoneScreenshot) await session.page.screenshot({ path: phoneScreenshot });
      const small = await session.page.evaluate(() => [...document.querySelectorAll('button, a.download, [role="slider"]')]
        .filter((e) => e.checkVisibility())
        .map((e) => ({ what: e.textContent.trim() || e.getAttribute('aria-label') || e.className, box: e.getBoundingClientRect() }))
        .filter(({ box }) => box.width < 44 || box.height < 44)
        .map(({ what, box }) => `${what}: ${box.width} x ${box.height}`));
      assert.deepEqual(small, []);
      for (const width of [320, 360]) {
        await session.page.setViewport({ width, height: 740 });
        assert.ok(await session.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
          `the page is wider than ${width} px`);
      }
    } finally {
      await session.close();
    }
  });
});

describe('many files at once', () => {
  // Many screens full of rows, each of its own name: most of them off the
  // screen, where the browser skips drawing them.
  const COUNT = 250;
  const folder = path.join(scratch, 'many');
  const name = (index) => `many ${String(index).padStart(3, '0')}.iff`;
  let session;
  before(async () => {
    execFileSync('mkdir', ['-p', folder]);
    const bytes = readFileSync(path.join(fixtures, 'data first.iff'));
    for (let index = 1; index <= COUNT; index += 1) writeFileSync(path.join(folder, name(index)), bytes);
    session = await openPage(site);
    await watchStatus(session.page);
    await chooseFiles(session.page, Array.from({ length: COUNT }, (_, index) => path.join(folder, name(index + 1))));
    await waitForRows(session.page, COUNT);
  });
  after(async () => session.close());

  test('each gets a row, in order, and the status says once what became of them all', async () => {
    const rows = await readRows(session.page);
    assert.deepEqual(rows.map((row) => row.name), Array.from({ length: COUNT }, (_, index) => name(index + 1)));
    assert.deepEqual(rows.filter((row) => row.download === null), []);
    assert.deepEqual(await session.page.evaluate(() => window.statusChanges),
      [`${COUNT} files: ${COUNT} converted, 0 not converted.`]);
    assert.deepEqual(session.errors, []);
  });

  test('to a screen reader the rows are the items of one list, every one of them', async () => {
    const list = await session.page.$('#results');
    const tree = await session.page.accessibility.snapshot({ root: list, interestingOnly: false });
    assert.equal(tree.role, 'list');
    assert.equal(tree.name, 'Results');
    // What a screen reader is given: nodes without a role ("none") are left out, their children in their place.
    const shown = (node) => (node.children ?? []).flatMap((child) => (child.role === 'none' ? shown(child) : [child]));
    const items = shown(tree);
    assert.deepEqual(items.filter((item) => item.role !== 'listitem'), [], 'the list holds something besides its rows');
    assert.equal(items.length, COUNT);
  });

  test('Tab reaches a row far down and brings it into view, and only there is a picture drawn', async () => {
    const { page } = session;
    const active = () => page.evaluate(() => {
      const focused = document.activeElement;
      const box = focused.getBoundingClientRect();
      return { label: focused.getAttribute('aria-label') ?? focused.textContent,
        inView: box.top >= 0 && box.bottom <= window.innerHeight };
    });
    const caption = (index) => page.$$eval('#results .result', (all, at) => all[at].querySelector('.caption').textContent,
      index - 1);
    await page.focus('#results .result:nth-child(100) a.download');
    assert.equal((await active()).label, `Download ${name(100).replace('.iff', '.wav')}`);
    await page.keyboard.press('Tab');
    assert.deepEqual(await active(), { label: `Play ${name(101).replace('.iff', '.wav')}`, inView: true });
    const heard = await page.accessibility.snapshot({ root: await page.evaluateHandle(() => document.activeElement) });
    assert.deepEqual({ role: heard.role, name: heard.name }, { role: 'button', name: `Play ${name(101).replace('.iff', '.wav')}` });
    await page.waitForFunction(() => document.activeElement.closest('.result').querySelector('.waveform.exact'));
    assert.equal(await caption(COUNT), 'Not drawn yet.');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.deepEqual(await active(), { label: `Download ${name(100).replace('.iff', '.wav')}`, inView: true });
  });
});

describe('a converter that fails', () => {
  test('the file it failed on says so, and the files handed to it already convert in a fresh one', async () => {
    const session = await openPage(site);
    try {
      await waitUntil(() => session.page.workers().length === 1, 10_000, 'the conversion worker');
      const [worker] = session.page.workers();
      // The second result cannot be sent, as when the worker runs out of memory.
      await worker.evaluate(() => {
        const post = self.postMessage.bind(self);
        let results = 0;
        self.postMessage = (message, ...rest) => {
          if (message.type === 'result' && ++results === 2) throw new Error('out of memory');
          return post(message, ...rest);
        };
      });
      await watchStatus(session.page);
      const chosen = ['format first.iff', 'data first.iff', 'chime.iff', 'with a name chunk.iff'];
      await chooseFiles(session.page, chosen.map((file) => path.join(fixtures, file)));
      await waitForRows(session.page, chosen.length);
      const rows = await readRows(session.page);
      assert.deepEqual(rows.map((row) => row.outcome), [['Done !'],
        ['Not converted: the browser could not hold this file (out of memory).'], ['Done !'], ['Done !']]);
      assert.deepEqual(await session.page.evaluate(() => window.statusChanges), ['4 files: 3 converted, 1 not converted.']);
      assert.equal(session.page.workers().length, 1);
    } finally {
      await session.close();
    }
  });
});

describe('what holds no sample file', () => {
  test('a chosen folder without .iff files says so in the status', async () => {
    const folder = path.join(scratch, 'no samples');
    execFileSync('mkdir', ['-p', folder]);
    writeFileSync(path.join(folder, 'notes.txt'), 'no sound here\n');
    const session = await openPage(site);
    try {
      await chooseFiles(session.page, [folder], '#choose-folder');
      await session.page.waitForFunction(() => document.querySelector('#announcer').textContent !== '');
      assert.equal(await session.page.$eval('#announcer', (e) => e.textContent),
        'No sample files (.iff) found in the chosen folder.');
      assert.equal(await session.page.$$eval('#results .result', (rows) => rows.length), 0);
    } finally {
      await session.close();
    }
  });
});

describe('a large file', () => {
  test('converts at once and exactly, its sound read from the sample file when downloaded', async () => {
    const session = await openPage(site);
    try {
      await session.page.evaluate(() => {
        window.seen = new Set();
        new MutationObserver(() => {
          const bar = document.querySelector('.result progress');
          if (bar) window.seen.add(bar.value);
        }).observe(document.querySelector('#results'), { subtree: true, childList: true, attributes: true });
      });
      await chooseFiles(session.page, [path.join(fixtures, 'large.iff')]);
      await waitForRows(session.page, 1);
      const [row] = await readRows(session.page);
      assert.deepEqual(row.outcome, ['Done !']);
      // No sound passes through the worker: the bar goes from nothing to full.
      assert.deepEqual((await session.page.evaluate(() => [...window.seen])).filter((v) => v > 0 && v < 100), []);
      // Said once, above the list, not in each row.
      assert.equal(await session.page.$eval('#keep-note', (e) => e.checkVisibility() && e.textContent.replace(/\s+/g, ' ')),
        'WAVE files are read from their sample files when downloaded: keep the sample files where they are until then.');
      assert.equal(await session.page.$$eval('.result .note', (notes) => notes.length), 0);
      assert.deepEqual(await downloadEach(session.page, path.join(scratch, 'large')), [consoleRun('large.iff').hash]);
    } finally {
      await session.close();
    }
  });

  test('a sample of 3.9 GiB converts and downloads exactly while the page\'s memory stays flat', async () => {
    const sample = sparseSample(fixtures, 'nearly 4 GiB.iff', Math.floor(3.9 * GiB));
    const session = await openPage(site);
    const folder = path.join(scratch, 'nearly 4 GiB');
    try {
      // The core loaded and a download made: what grows after this is the large file's.
      await chooseFiles(session.page, [example]);
      await waitForRows(session.page, 1);
      await downloadEach(session.page, folder);
      const { before, growth } = await memoryGrowthDuring(session.browser, async () => {
        await chooseFiles(session.page, [sample]);
        await waitForRows(session.page, 2);
        const hashes = await downloadEach(session.page, folder);
        const [, row] = await readRows(session.page);
        assert.deepEqual(row.outcome, ['Done !']);
        assert.equal(hashes[1], consoleRun(path.basename(sample)).hash);
      });
      console.log(`the page's memory: ${(before / 2 ** 20).toFixed(0)} MiB before, grew by ${(growth / 2 ** 20).toFixed(1)} MiB`);
      assert.ok(growth < 64 * 2 ** 20, `the page's memory grew by ${(growth / 2 ** 20).toFixed(1)} MiB`);
    } finally {
      await session.close();
      rmSync(sample);
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('samples of exactly 2 GiB and of the largest size get their links, and one past the WAVE limit fails as on the console', async () => {
    const cases = [
      { name: '2 GiB.iff', size: 2 * GiB },
      { name: 'past the limit.iff', size: 4.5 * GiB },
      // Its WAVE file is exactly as long as it: 4 GiB less one byte, the most its size fields hold.
      { name: 'largest.iff', size: 4 * GiB - 1 },
    ];
    const files = cases.map(({ name, size }) => sparseSample(fixtures, name, size));
    const session = await openPage(site);
    try {
      await chooseFiles(session.page, files);
      await waitForRows(session.page, cases.length);
      const [twoGiB, pastLimit, largest] = await readRows(session.page);
      assert.deepEqual(twoGiB.outcome, ['Done !']);
      assert.equal(twoGiB.download, '2 GiB.wav');
      assert.match(twoGiB.format, /^2 channels, 44100 Hz, 16 bits per sample, 202 min /);
      assert.deepEqual(largest.outcome, ['Done !']);
      assert.equal(largest.download, 'largest.wav');
      assert.match(largest.format, /^2 channels, 44100 Hz, 16 bits per sample, 405 min /);
      // The console refuses before it writes anything: no 4.5 GiB output to make.
      // The page names the WAVE file by its name alone.
      const console = consoleRun(cases[1].name).outcome.map((line) => line.replace(`${expected}${path.sep}`, ''));
      assert.deepEqual(pastLimit.outcome, console);
      assert.match(pastLimit.outcome.at(-1), /I\/O error 223/);
      assert.equal(pastLimit.download, null);
    } finally {
      await session.close();
      for (const file of files) rmSync(file);
    }
  });

  test('a sample changed on disk after it was converted gives a clear message, not a short download', async () => {
    const sample = path.join(scratch, 'changed.iff');
    writeFileSync(sample, readFileSync(path.join(fixtures, 'large.iff')));
    const session = await openPage(site);
    const folder = path.join(scratch, 'changed');
    try {
      await chooseFiles(session.page, [sample]);
      await waitForRows(session.page, 1);
      // The same size, other bytes, a later time: the browser's snapshot no longer holds.
      const bytes = readFileSync(sample);
      bytes.fill(7, 100);
      await new Promise((resolve) => setTimeout(resolve, 1100));
      writeFileSync(sample, bytes);
      await saveDownloadsIn(session.page, folder);
      await session.page.click('a.download');
      await session.page.waitForSelector('.result.failed .lost');
      const [row] = await readRows(session.page);
      assert.equal(row.download, null);
      assert.equal(row.outcome.at(-1), 'This WAVE file can no longer be made: its sample file has changed or gone '
        + 'since it was chosen. Choose the sample file again.');
      assert.deepEqual(existsSync(folder) ? readdirSync(folder) : [], []);
    } finally {
      await session.close();
      rmSync(sample);
    }
  });
});

// Every way a script in the page, its conversion worker or its service worker
// could reach url; settles once each has been refused or answered.
function tryToReach(url) {
  const socket = new Promise((resolve) => {
    try {
      const webSocket = new WebSocket(url.replace(/^http/, 'ws'));
      webSocket.onerror = webSocket.onclose = webSocket.onopen = resolve;
    } catch {
      resolve();
    }
  });
  const script = new Promise((resolve) => {
    try {
      import(url).then(resolve, resolve);
    } catch {
      resolve(); // no import() in a service worker
    }
  });
  return Promise.all([fetch(url).catch(() => {}), socket, script]);
}

describe('the page\'s policy, wherever it is served', () => {
  test('with the page\'s headers or none, neither the page nor its workers can reach another address', async () => {
    const elsewhere = net.createServer((socket) => socket.destroy());
    let reached = 0;
    elsewhere.on('connection', () => { reached += 1; });
    elsewhere.listen(0, '127.0.0.1');
    await once(elsewhere, 'listening');
    const url = `http://127.0.0.1:${elsewhere.address().port}/x.js`;
    const plain = await startPlainServer(site);
    const session = await openPage(site);
    try {
      // web/serve sends the page's headers; Python's http.server sends none, as
      // many static hosts, so there the page's <meta> policy is all there is.
      const HOSTS = [
        { host: 'web/serve', address: session.server.url, serviceWorker: true },
        { host: 'a plain static server', address: plain.url, serviceWorker: false },
      ];
      for (const { host, address, serviceWorker } of HOSTS) {
        await session.page.goto(address, { waitUntil: 'load' });
        await withoutSavePicker(session.page);
        await chooseFiles(session.page, [example]);
        await waitForRows(session.page, 1);
        // Download all starts the service worker where it may run, and saves the
        // zip another way where it may not.
        const downloads = await watchDownloads(session.browser, path.join(scratch, `policy ${host}`));
        await session.page.click('#download-all');
        assert.equal(await downloads.finished('orvatel-wave-files.zip'), 'completed', host);
        const serviceWorkers = session.browser.targets()
          .filter((target) => target.type() === 'service_worker' && target.url().startsWith(address));
        assert.equal(serviceWorkers.length, serviceWorker ? 1 : 0, host);
        assert.equal(session.page.workers().length, 1, `${host}: the conversion worker`);
        const contexts = [session.page, ...session.page.workers(),
          ...await Promise.all(serviceWorkers.map((target) => target.worker()))];
        for (const context of contexts) await context.evaluate(tryToReach, url);
        // A request that got through may land a moment after its refusal is seen.
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.equal(reached, 0, host);
      }
    } finally {
      await session.close();
      await plain.close();
      elsewhere.close();
    }
  });
});

describe('the page on its own', () => {
  test('asks nothing of any other place, its worker loads the core from its own origin, '
    + 'and all it loads stays under 250 KiB', async () => {
    const session = await openPage(site);
    const asked = [];
    session.page.on('request', (request) => asked.push(request.url()));
    try {
      await chooseFiles(session.page, [example]);
      await waitForRows(session.page, 1);
      const foreign = asked.filter((url) => !url.startsWith(session.server.url) && !url.startsWith('blob:'));
      assert.deepEqual(foreign, []);
      assert.ok(session.server.requests.includes('/orvatel_core.wasm'), session.server.requests.join(' '));
      const foreignInPage = await session.page.evaluate((origin) => performance.getEntriesByType('resource')
        .map((entry) => entry.name).filter((url) => !url.startsWith(origin)), session.server.url);
      assert.deepEqual(foreignInPage, []);
      assert.deepEqual(await session.page.evaluate(() => window.refused), []);
      // What a visit and a conversion download: every site file the server was
      // asked for, once, also where it was asked for as / and as /index.html.
      const loaded = [...new Set(session.server.requests.map((url) => {
        const name = new URL(url, session.server.url).pathname;
        return path.join(site, name === '/' ? 'index.html' : name);
      }))].filter((file) => existsSync(file) && statSync(file).isFile());
      const bytes = loaded.reduce((sum, file) => sum + statSync(file).size, 0);
      assert.ok(loaded.some((file) => file.endsWith('.wasm')) && bytes < 250 * 1024,
        `${(bytes / 1024).toFixed(1)} KiB: ${loaded.map((file) => path.basename(file)).join(' ')}`);
    } finally {
      await session.close();
    }
  });

  test('its footer links the license and the bundled packages\' licenses, each shown as text', async () => {
    const session = await openPage(site);
    try {
      const links = await session.page.$$eval('footer a', (anchors) => anchors.map((a) => a.href));
      assert.deepEqual(links.map((link) => new URL(link).pathname), ['/LICENSE.txt', '/THIRD-PARTY-NOTICES.txt']);
      const shown = [];
      for (const link of links) {
        // What the browser shows, wherever it had it from: the host (200), or
        // its own copy (304), as the service worker has fetched it to keep it.
        const response = await session.page.goto(link);
        assert.ok([200, 304].includes(response.status()), `${link}: ${response.status()}`);
        assert.equal(await session.page.evaluate(() => document.contentType), 'text/plain', link);
        shown.push(await session.page.$eval('pre', (text) => text.textContent));
      }
      const [license, notices] = shown;
      assert.equal(license, readFileSync(path.join(repository, 'LICENSE'), 'utf8'));
      const clientZip = path.join(repository, 'web/node_modules/client-zip');
      const { version } = JSON.parse(readFileSync(path.join(clientZip, 'package.json'), 'utf8'));
      assert.ok(notices.includes(`client-zip ${version} (MIT)`), notices);
      assert.ok(notices.includes(readFileSync(path.join(clientZip, 'LICENSE.txt'), 'utf8').trimEnd()), notices);
      // The core's runtime, C and C++ libraries, with the texts of their licenses.
      const coreParts = ["(Debian's emscripten package)", 'system/lib/libc/musl/*', 'system/lib/libcxx/*',
        'system/lib/libcxxabi/*', 'License: Apache-2.0\n', 'License: NCSA~Mozilla\n'];
      for (const part of coreParts) {
        assert.ok(notices.includes(part), `the notice lacks ${JSON.stringify(part)}`);
      }
    } finally {
      await session.close();
    }
  });

  test('works from the keyboard: the pickers come first in the tab order and open with Enter', async () => {
    const session = await openPage(site);
    try {
      const focused = [];
      for (let i = 0; i < 2; i += 1) {
        await session.page.keyboard.press('Tab');
        focused.push(await session.page.evaluate(() => document.activeElement.textContent));
      }
      assert.deepEqual(focused, ['Choose sample files…', 'Choose a folder…']);
      await session.page.keyboard.down('Shift');
      await session.page.keyboard.press('Tab');
      await session.page.keyboard.up('Shift');
      assert.equal(await session.page.evaluate(() => document.activeElement.textContent), 'Choose sample files…');
      const chooser = await expectFileChooser(session.page);
      await session.page.keyboard.press('Enter');
      assert.equal((await chooser.opened).mode, 'selectMultiple');
      await chooser.accept([example]);
      await waitForRows(session.page, 1);
      await session.page.keyboard.press('Tab');
      await session.page.keyboard.press('Tab');
      const reached = await session.page.evaluate(() => document.activeElement.textContent);
      assert.equal(reached, 'Download all (zip)');
      // The picture is a slider between the row's play button and its link.
      for (const name of ['Play chime.wav', 'Position in chime.wav', 'Download chime.wav']) {
        await session.page.keyboard.press('Tab');
        assert.equal(await session.page.evaluate(
          () => document.activeElement.getAttribute('aria-label') ?? document.activeElement.textContent), name);
      }
    } finally {
      await session.close();
    }
  });
});
