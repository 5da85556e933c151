// Times the page converting one sample file in Debian's headless Chromium, next
// to the same browser reading that file (or its first READ_BYTES) into memory
// with File.arrayBuffer(), in the same page and round. Prints one JSON line per
// round.
//   node bench/web_page_bench.mjs SITE SAMPLE_FILE ROUNDS [READ_BYTES]
import { chooseFiles, openPage, waitForRows } from '../tests/web/browser.mjs';

const [site, sample, rounds, readBytes] = process.argv.slice(2);
const warmUp = new URL('../examples/chime.iff', import.meta.url).pathname;

for (let round = 0; round < Number(rounds); round += 1) {
  const session = await openPage(site);
  try {
    // The page as it is once a person has picked a file: its worker's core
    // loaded, as it is by one small conversion.
    await chooseFiles(session.page, [warmUp]);
    await waitForRows(session.page, 1);
    await session.page.evaluate(() => document.querySelector('#results').replaceChildren());
    // The clock starts when the page is handed the file and stops when its row is done.
    await session.page.evaluate(() => {
      const input = document.querySelector('#file-input');
      input.addEventListener('change', () => {
        window.chosen = input.files[0];
        window.started = performance.now();
      }, { capture: true });
      new MutationObserver(() => {
        if (!window.finished && document.querySelector('.result.done, .result.failed')) window.finished = performance.now();
      }).observe(document.querySelector('#results'), { subtree: true, attributes: true, childList: true });
    });
    await chooseFiles(session.page, [sample]);
    await waitForRows(session.page, 1, 600_000);
    // The row draws the picture of its sound next, reading the file too: the
    // browser's own read is timed once it is drawn.
    await session.page.waitForFunction(() => !document.querySelector('.waveform:not(.exact, .sketch)'),
      { timeout: 60_000 });
    const measured = await session.page.evaluate(async (limit) => {
      const outcome = document.querySelector('.result .outcome').textContent;
      const read = limit ? window.chosen.slice(0, limit) : window.chosen;
      const start = performance.now();
      const bytes = await read.arrayBuffer();
      return { convert_ms: window.finished - window.started, read_ms: performance.now() - start,
        bytes: window.chosen.size, read_bytes: bytes.byteLength, outcome };
    }, readBytes ? Number(readBytes) : 0);
    console.log(JSON.stringify({ round, ...measured }));
  } finally {
    await session.close();
  }
}
