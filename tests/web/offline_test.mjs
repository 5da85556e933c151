// The page as an app in Debian's Chromium: after one visit its service worker
// keeps it, so that with its host stopped it opens, converts and zips; a site
// rebuilt with one byte changed replaces what is kept, whole, but not while a
// download through the old worker runs; Chromium finds it installable from
// any folder; files that the system hands it become rows; and where no
// service worker can run it says nothing of working offline.
//
//   ORVATEL_SITE=build-web/site ORVATEL_PROGRAM=build/orvatel node --test tests/web/offline_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { unzipSync } from 'fflate';
import { startServer } from '../../web/serve.mjs';
import { sealSite } from '../../web/site_seal.mjs';
import { chooseFiles, openPage, startPlainServer, waitForRows, waitUntil, watchDownloads } from './browser.mjs';

const site = path.resolve(process.env.ORVATEL_SITE ?? 'build-web/site');
const program = path.resolve(process.env.ORVATEL_PROGRAM ?? 'build/orvatel');
const example = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../examples/chime.iff');

const scratch = mkdtempSync(path.join(tmpdir(), 'orvatel-offline-'));
after(() => rmSync(scratch, { recursive: true, force: true }));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The console program's WAVE file for the example.
const consoleWave = path.join(scratch, 'chime.wav');
execFileSync(program, [example, consoleWave], { stdio: 'ignore' });
const CHIME = sha256(readFileSync(consoleWave));

// A copy of the built site of its own in folder (below a parent that the
// server serves), so that a test may change it.
let copies = 0;
function siteCopy(folder = '') {
  const root = path.join(scratch, `site-${copies += 1}`);
  cpSync(site, path.join(root, folder), { recursive: true });
  return root;
}

const offlineSaid = (page) => page.$eval('#offline-note', (note) => !note.hidden);
const keptVersions = (page) => page.evaluate(() => caches.keys());
const kept = (page, name) => page.evaluate(async (file) => {
  const found = await caches.match(new URL(file, location.href).href, { ignoreVary: true });
  return found ? found.text() : null;
}, name);

// Waits until the page says that it works offline, its files kept.
async function untilKept(page) {
  await page.waitForFunction(() => !document.querySelector('#offline-note').hidden, { timeout: 60_000 });
}

// A page without the save picker, so that Download all goes through the
// service worker.
const noPicker = () => { delete window.showSaveFilePicker; };

describe('kept by its service worker', () => {
  test('after one visit it opens, converts and zips with its host stopped', async () => {
    const session = await openPage(siteCopy());
    try {
      const { page, browser } = session;
      await untilKept(page);
      await session.server.close();
      await page.evaluateOnNewDocument(noPicker);
      await page.reload({ waitUntil: 'load' });
      assert.equal(await page.title(), 'Orvatel: sample files to WAVE files');
      assert.equal(await offlineSaid(page), true);

      await chooseFiles(page, [example]);
      await waitForRows(page, 1, 30_000);
      assert.match(await page.$eval('#results .result', (row) => row.textContent), /Done !/);
      const folder = path.join(scratch, 'offline-zip');
      const downloads = await watchDownloads(browser, folder);
      await page.click('#download-all');
      assert.equal(await downloads.finished('orvatel-wave-files.zip', 60_000), 'completed');
      const entries = unzipSync(new Uint8Array(readFileSync(path.join(folder, 'orvatel-wave-files.zip'))));
      assert.deepEqual(Object.keys(entries), ['chime.wav']);
      assert.equal(sha256(entries['chime.wav']), CHIME);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  });

  // The next visit, in a new tab, to the site at root rebuilt with one byte
  // of its style.css changed, its worker, copies and sums made anew as a build
  // makes them, and served again where it was: { server, visit, style }.
  async function visitRebuilt(session, root) {
    await session.server.close();
    const style = path.join(root, 'style.css');
    const bytes = readFileSync(style);
    const at = bytes.indexOf('#f3f5f7');
    assert.ok(at >= 0, 'style.css has the page\'s light background');
    bytes[at + 6] = '8'.charCodeAt(0);
    writeFileSync(style, bytes);
    await sealSite(root);
    const server = await startServer(root, Number(new URL(session.server.url).port));
    const visit = await session.browser.newPage();
    await visit.goto(server.url, { waitUntil: 'load' });
    return { server, visit, style: bytes.toString() };
  }

  // Waits until the one version kept is another than before.
  const untilReplaced = (page, before, what) => waitUntil(async () => {
    const versions = await keptVersions(page);
    return versions.length === 1 && versions[0] !== before;
  }, 60_000, what);

  // A copy of the site visited once, its files kept: the version kept then.
  async function keptCopy() {
    const root = siteCopy();
    const session = await openPage(root);
    await untilKept(session.page);
    const [before] = await keptVersions(session.page);
    return { root, session, before };
  }

  test('a site rebuilt with one byte changed replaces what is kept, whole, on the next visit', async () => {
    const { root, session, before } = await keptCopy();
    const { page, browser } = session;
    let { server } = session;
    try {
      assert.equal(await kept(page, 'style.css'), readFileSync(path.join(site, 'style.css'), 'utf8'));

      const rebuilt = await visitRebuilt(session, root);
      ({ server } = rebuilt);
      const { visit } = rebuilt;
      await untilReplaced(visit, before, 'the new version kept in place of the old');
      assert.equal(await kept(visit, 'style.css'), rebuilt.style);
      const listed = Object.fromEntries(readFileSync(path.join(root, 'SHA256SUMS'), 'utf8').trimEnd().split('\n')
        .map((line) => line.split('  ').reverse()));
      for (const name of ['index.html', 'app.js', 'worker.js', 'orvatel_core.wasm']) {
        assert.equal(sha256(Buffer.from(await visit.evaluate(async (file) => {
          const found = await caches.match(new URL(file, location.href).href, { ignoreVary: true });
          return [...new Uint8Array(await found.arrayBuffer())];
        }, name))), listed[name], name);
      }

      await server.close();
      await visit.reload({ waitUntil: 'load' });
      assert.equal(await visit.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(243, 245, 248)');
    } finally {
      await browser.close();
      await server.close();
    }
  });

  test('a new version waits while a download through the old worker runs, then takes over', async () => {
    const { root, session, before } = await keptCopy();
    const { page, browser } = session;
    let { server } = session;
    try {
      // The page holds back the zip's bytes until told, as a slow disk would.
      await page.evaluateOnNewDocument(noPicker);
      await page.evaluateOnNewDocument(() => {
        const send = MessagePort.prototype.postMessage;
        const held = [];
        let holding = true;
        window.releaseZip = () => {
          holding = false;
          held.splice(0).forEach((go) => go());
        };
        MessagePort.prototype.postMessage = function hold(message, ...rest) {
          if (message?.type === 'chunk' && holding) held.push(() => send.call(this, message, ...rest));
          else send.call(this, message, ...rest);
        };
      });
      await page.reload({ waitUntil: 'load' });
      await chooseFiles(page, [example]);
      await waitForRows(page, 1, 30_000);
      const folder = path.join(scratch, 'held-zip');
      const downloads = await watchDownloads(browser, folder);
      await page.click('#download-all');
      await page.waitForFunction(() => /browser's downloads/.test(document.querySelector('#announcer').textContent));

      const rebuilt = await visitRebuilt(session, root);
      ({ server } = rebuilt);
      const { visit } = rebuilt;
      const waitingVersion = () => visit.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration())?.waiting?.state ?? null);
      await waitUntil(async () => (await waitingVersion()) === 'installed', 60_000, 'the new version installed');
      await new Promise((resolve) => setTimeout(resolve, 2_000));
      assert.equal(await waitingVersion(), 'installed', 'the new version took over during the download');
      assert.ok((await keptVersions(visit)).includes(before), 'the old version is kept while its download runs');

      await page.evaluate(() => window.releaseZip());
      assert.equal(await downloads.finished('orvatel-wave-files.zip', 60_000), 'completed');
      const entries = unzipSync(new Uint8Array(readFileSync(path.join(folder, 'orvatel-wave-files.zip'))));
      assert.equal(sha256(entries['chime.wav']), CHIME);
      await untilReplaced(visit, before, 'the new version in place of the old once the download was done');
    } finally {
      await browser.close();
      await server.close();
    }
  });
  test('a host that holds a file other than the one the build named keeps nothing and says nothing', async () => {
    const root = siteCopy();
    // Another style.css than the one whose sum the service worker holds, as
    // when a host has half of a new version.
    writeFileSync(path.join(root, 'style.css'), `${readFileSync(path.join(root, 'style.css'), 'utf8')}\n`);
    const session = await openPage(root);
    try {
      const { page } = session;
      // The page's own registration, waited for to its end: activated or given up.
      const ended = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.register('service_worker.js');
        const worker = registration.installing ?? registration.waiting ?? registration.active;
        while (!['activated', 'redundant'].includes(worker.state)) {
          await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
        }
        return worker.state;
      });
      assert.equal(ended, 'redundant');
      assert.deepEqual(await keptVersions(page), []);
      assert.equal(await offlineSaid(page), false);
    } finally {
      await session.close();
    }
  });
});

describe('as an app', () => {
  test('Chromium finds it installable from a folder of a site, its scope that folder', async () => {
    const session = await openPage(siteCopy('tools/orvatel'), {
      serve: async (root) => {
        const server = await startServer(root);
        return { ...server, url: new URL('tools/orvatel/', server.url).href };
      },
    });
    try {
      const { page, server } = session;
      await untilKept(page);
      const cdp = await page.createCDPSession();
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const { url, errors, data } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      assert.equal(url, `${server.url}manifest.webmanifest`);
      const manifest = JSON.parse(data);
      const resolved = (address) => new URL(address, url).href;
      assert.equal(resolved(manifest.start_url), server.url);
      assert.equal(resolved(manifest.scope), server.url);
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'a maskable icon');
      for (const icon of manifest.icons) {
        const answer = await page.evaluate(async (address) => (await fetch(address)).status, resolved(icon.src));
        assert.equal(answer, 200, icon.src);
      }
      assert.deepEqual(manifest.file_handlers.flatMap((handler) => Object.values(handler.accept).flat()), ['.iff']);
      const scope = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope);
      assert.equal(scope, server.url);
      assert.ok((await keptVersions(page)).every((name) => name.includes(server.url)), 'its cache names its folder');
    } finally {
      await session.close();
    }
  });

  // Chromium hands an installed app the files opened with it through
  // launchQueue. Headless, nothing can be installed or opened from a file
  // manager, so the test stands in for the queue and hands the page a real
  // file handle, from the page's own private file system.
  test('files the system opens it with become rows, each as a file chosen', async () => {
    const session = await openPage(site);
    try {
      const { page } = session;
      await page.evaluateOnNewDocument(() => {
        const take = (consume) => { window.launchConsumer = consume; };
        if (window.LaunchQueue) window.LaunchQueue.prototype.setConsumer = take;
        else window.launchQueue = { setConsumer: take };
      });
      await page.reload({ waitUntil: 'load' });
      const chime = readFileSync(example).toString('base64');
      await page.evaluate(async (base64) => {
        const folder = await navigator.storage.getDirectory();
        const writeFile = async (name, bytes) => {
          const handle = await folder.getFileHandle(name, { create: true });
          const writable = await handle.createWritable();
          await writable.write(bytes);
          await writable.close();
          return handle;
        };
        const files = [
          await writeFile('chime.iff', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))),
          await writeFile('not a sample.iff', new TextEncoder().encode('plain text')),
          await folder.getDirectoryHandle('a folder', { create: true }),
        ];
        await window.launchConsumer({ files });
      }, chime);
      await waitForRows(page, 2, 30_000);
      const rows = await page.$$eval('#results .result', (found) => found.map((row) => [
        row.querySelector('.name').textContent, /\bdone\b/.test(row.className)]));
      assert.deepEqual(rows, [['chime.iff', true], ['not a sample.iff', false]]);
      assert.equal(await page.$eval('#announcer', (e) => e.textContent), '2 files: 1 converted, 1 not converted.');
    } finally {
      await session.close();
    }
  });

  test('where no service worker can run, it says nothing of working offline', async () => {
    const session = await openPage(site, { serve: startPlainServer });
    try {
      const { page } = session;
      const registered = await page.evaluate(() => navigator.serviceWorker.register('service_worker.js')
        .then(() => 'registered', (error) => error.name));
      assert.notEqual(registered, 'registered');
      await new Promise((resolve) => setTimeout(resolve, 1_000));
      assert.equal(await offlineSaid(page), false);
      assert.deepEqual(await keptVersions(page), []);
    } finally {
      await session.close();
    }
  });
});
