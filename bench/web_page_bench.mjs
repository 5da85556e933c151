// Times the page converting one sample file in Debian's headless Chromium, next
// to the same browser reading that file into memory with File.arrayBuffer(),
// in the same page and round. Prints one JSON line per round.
//   node bench/web_page_bench.mjs SITE SAMPLE_FILE ROUNDS
import { chooseFiles, openPage, waitForRows } from '../tests/web/browser.mjs';

const [site, sample, rounds] = process.argv.slice(2);

for (let round = 0; round < Number(rounds); round += 1) {
  const session = await openPage(site);
  try {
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
    const measured = await session.page.evaluate(async () => {
      const outcome = document.querySelector('.result .outcome').textContent;
      const start = performance.now();
      const bytes = await window.chosen.arrayBuffer();
      return { convert_ms: window.finished - window.started, read_ms: performance.now() - start,
        bytes: bytes.byteLength, outcome };
    });
    console.log(JSON.stringify({ round, ...measured }));
  } finally {
    await session.close();
  }
}
