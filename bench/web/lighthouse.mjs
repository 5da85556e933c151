// Runs Lighthouse against the built page, served by web/serve on 127.0.0.1, in
// Debian's headless Chromium with the tests' flags (tests/web/browser.mjs, so
// that no name but 127.0.0.1 resolves): the desktop and the mobile form factor,
// each a first visit in a fresh browser, then the desktop form factor again as
// a second visit in the browser of its first, with all the first left there
// (its cache, and the page's service worker where it runs). Prints one JSON line
// per run: the four category scores, the load times, the bytes on the wire
// (counted by web/serve), and the audits that did not pass.
//   node bench/web/lighthouse.mjs SITE
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { launchBrowser } from '../../tests/web/browser.mjs';
import { startServer } from '../../web/serve.mjs';

const [site] = process.argv.slice(2);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
// Runs in one browser, one after another.
const BROWSERS = [
  [{ formFactor: 'desktop', visit: 'first', config: desktopConfig },
    { formFactor: 'desktop', visit: 'second', config: desktopConfig }],
  [{ formFactor: 'mobile', visit: 'first', config: undefined }],
];
const METRICS = {
  fcp_ms: 'first-contentful-paint', lcp_ms: 'largest-contentful-paint', tbt_ms: 'total-blocking-time',
  speed_index_ms: 'speed-index',
};

// The audits of a category that count towards its score and did not pass.
function failing(lhr, category) {
  return lhr.categories[category].auditRefs
    .map((ref) => lhr.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1 && ['binary', 'numeric'].includes(audit.scoreDisplayMode))
    .map((audit) => ({ category, id: audit.id, title: audit.title, score: audit.score }));
}

function auditError(lhr, id) {
  const { errorMessage } = lhr.audits[id];
  return errorMessage ? `${id}: ${errorMessage}` : null;
}

const server = await startServer(site);
try {
  for (const runs of BROWSERS) {
    const browser = await launchBrowser();
    try {
      const port = Number(new URL(browser.wsEndpoint()).port);
      for (const { formFactor, visit, config } of runs) {
        const sentBefore = server.bytesSent();
        const { lhr } = await lighthouse(server.url, {
          port, logLevel: 'error', output: 'json', onlyCategories: CATEGORIES, disableStorageReset: visit === 'second',
        }, config);
        if (lhr.runtimeError) throw new Error(`Lighthouse, ${formFactor}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
        const requests = lhr.audits['network-requests'].details.items
          .filter((item) => item.url.startsWith(server.url));
        const observed = lhr.audits.metrics.details?.items?.[0] ?? {};
        console.log(JSON.stringify({
          form_factor: formFactor,
          visit,
          lighthouse: lhr.lighthouseVersion,
          browser: lhr.environment.hostUserAgent,
          scores: Object.fromEntries(CATEGORIES.map((category) => [category, Math.round(lhr.categories[category].score * 100)])),
          ...Object.fromEntries(Object.entries(METRICS).map(([key, id]) => [key, lhr.audits[id].numericValue ?? null])),
          observed_fcp_ms: observed.observedFirstContentfulPaint ?? null,
          observed_lcp_ms: observed.observedLargestContentfulPaint ?? null,
          observed_load_ms: observed.observedLoad ?? null,
          errors: Object.values(METRICS).map((id) => auditError(lhr, id)).filter(Boolean),
          // All web/serve sent meanwhile, to the page, its workers and its service worker (and Lighthouse's
          // own look for robots.txt), next to what Lighthouse saw the page and its worker receive.
          wire_bytes: server.bytesSent() - sentBefore,
          page_wire_bytes: requests.reduce((sum, item) => sum + item.transferSize, 0),
          files: requests.map((item) => ({ path: new URL(item.url).pathname, wire_bytes: item.transferSize })),
          failing: CATEGORIES.flatMap((category) => (category === 'performance' ? [] : failing(lhr, category))),
        }));
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
