// "Download all" through the page's service worker in Debian's Chromium, when
// one end goes away mid-download: the worker stopped (as the browser may stop
// it), then the page closed. Neither the page nor the browser's download may
// wait for good; the download's state is read from the browser's own events.
//
//   ORVATEL_SITE=build-web/site ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures \
//   node --test tests/web/download_goes_away_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, truncateSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { chooseFiles, openPage, waitForRows, waitUntil, watchDownloads } from './browser.mjs';

const site = path.resolve(process.env.ORVATEL_SITE ?? 'build-web/site');
const fixtureWriter = path.resolve(process.env.ORVATEL_WEB_FIXTURES ?? 'build/tests/web/orvatel_web_fixtures');

const scratch = mkdtempSync(path.join(tmpdir(), 'orvatel-goes-away-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const ZIP = 'orvatel-wave-files.zip';
const MB = 1e6;
const announced = (page) => page.$eval('#announcer', (e) => e.textContent);

// A sample of 1 GiB: a small fixture's header and first bytes, then zeros
// that take no disk.
function sparseSample() {
  execFileSync(fixtureWriter, [path.join(scratch, 'made')]);
  const sample = path.join(scratch, 'goes away.iff');
  copyFileSync(path.join(scratch, 'made', 'format first.iff'), sample);
  truncateSync(sample, 1024 ** 3);
  return sample;
}

// One page and its zip downloaded twice, each time read once the download
// has passed 50 MB.
test('the worker stopped, then the page closed: neither the page nor the download waits for good', async () => {
  const session = await openPage(site);
  let downloads;
  const passed50MB = async (folder) => {
    downloads = await watchDownloads(session.browser, path.join(scratch, folder));
    await session.page.click('#download-all');
    await waitUntil(() => downloads.received(ZIP) > 50 * MB, 60_000, 'the download passing 50 MB');
  };
  try {
    await session.page.evaluate(() => {
      delete window.showSaveFilePicker;
    });
    await chooseFiles(session.page, [sparseSample()]);
    await waitForRows(session.page, 1);

    // The browser cancels the download; the page gives up once no pull has
    // come for 30 s, says why, and keeps its row.
    await passed50MB('worker stopped');
    const cdp = await session.page.createCDPSession();
    await cdp.send('ServiceWorker.enable');
    await cdp.send('ServiceWorker.stopAllWorkers');
    assert.equal(await downloads.finished(ZIP, 30_000), 'canceled');
    await session.page.waitForFunction(() => document.querySelector('#download-all').getAttribute('aria-disabled') !== 'true', { timeout: 45_000 });
    assert.match(await announced(session.page),
      /^The zip file is incomplete: the browser stopped reading it for 30 seconds .*Download all again/);
    assert.equal(await session.page.$$eval('#results .result.done a.download', (links) => links.length), 1);

    // Download all again, and the page goes: the worker fails the download
    // and keeps nothing of it.
    await passed50MB('page closed');
    // While the zip is being made, the page asks to be kept open.
    assert.match(await announced(session.page), /Keep this page open until it is complete\.$/);
    const worker = await session.browser.targets().find((target) => target.type() === 'service_worker').worker();
    await session.page.close();
    assert.equal(await downloads.finished(ZIP, 30_000), 'canceled');
    assert.equal(await worker.evaluate('downloads.size'), 0);
  } finally {
    await session.close();
  }
});
