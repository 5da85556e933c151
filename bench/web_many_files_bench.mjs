// Times the page converting many small sample files in Debian's headless
// Chromium: from the moment the page is handed FILES copies of one sample file
// until the last row shows its outcome on the screen, in BATCHES choices one
// after another (each once the one before is done), in one fresh page. Prints
// one JSON line, marked with CASE: the time of each batch, and the browser's
// counts of style recalculations and layouts and their durations over the run.
//   node bench/web_many_files_bench.mjs SITE SAMPLE_FILE FOLDER CASE FILES [BATCHES]
// The copies are written into FOLDER, where the next run finds them.
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { chooseFiles, openPage, waitUntil } from '../tests/web/browser.mjs';

const [site, sample, folder, label, files, batches = '1'] = process.argv.slice(2);
const count = Number(files);
const perBatch = count / Number(batches);
if (!Number.isInteger(perBatch) || perBatch < 1) throw new Error(`${files} files do not split into ${batches} batches`);

mkdirSync(folder, { recursive: true });
const copies = Array.from({ length: count },
  (_, index) => path.join(folder, `sample ${String(index + 1).padStart(5, '0')}.iff`));
for (const copy of copies) if (!existsSync(copy)) copyFileSync(sample, copy);

const METRICS = ['RecalcStyleCount', 'RecalcStyleDuration', 'LayoutCount', 'LayoutDuration', 'ScriptDuration',
  'TaskDuration'];
async function metrics(cdp) {
  const { metrics: all } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(all.filter(({ name }) => METRICS.includes(name)).map(({ name, value }) => [name, value]));
}

const session = await openPage(site);
try {
  const { page } = session;
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  // The clock starts when the page is handed the files. The status says what
  // became of them in the same moment as the last row shows its outcome; the
  // clock stops at the next frame.
  await page.evaluate(() => {
    document.querySelector('#file-input').addEventListener('change', () => {
      window.started = performance.now();
    }, { capture: true });
    window.said = 0;
    new MutationObserver(() => {
      window.said += 1;
      requestAnimationFrame(() => { window.finished = performance.now(); });
    }).observe(document.querySelector('#announcer'), { childList: true, characterData: true, subtree: true });
  });
  const before = await metrics(cdp);
  const batchMs = [];
  for (let batch = 0; batch < Number(batches); batch += 1) {
    await chooseFiles(page, copies.slice(batch * perBatch, (batch + 1) * perBatch));
    // Asked from here: a wait in the page would be cut off by the protocol's timeout.
    await waitUntil(() => page.evaluate((said) => window.said === said && window.finished > window.started, batch + 1),
      3_600_000, `${perBatch} files, batch ${batch + 1}`);
    batchMs.push(await page.evaluate(() => window.finished - window.started));
  }
  const after = await metrics(cdp);
  const outcomes = await page.$$eval('#results .result', (all) => ({
    rows: all.length, done: all.filter((row) => row.classList.contains('done')).length,
    settled: all.filter((row) => /\b(done|failed)\b/.test(row.className)).length }));
  const used = Object.fromEntries(METRICS.map((name) => [name, after[name] - before[name]]));
  console.log(JSON.stringify({ case: label, files: count, batches: Number(batches), batch_ms: batchMs,
    total_ms: batchMs.reduce((sum, ms) => sum + ms, 0), ...outcomes, ...used }));
} finally {
  await session.close();
}
