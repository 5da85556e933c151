// Runs Lighthouse against the built page, served by web/serve on 127.0.0.1, in
// Debian's headless Chromium with the tests' flags (tests/web/browser.mjs, so
// that no name but 127.0.0.1 resolves): the desktop and the mobile form factor,
// each a first visit (Lighthouse empties the browser's cache and storage
// first), then the desktop form factor again as a second visit, with the cache
// the first left. Prints one JSON line per run: the four category scores, the
// load times, the bytes on the wire, and the audits that did not pass.
//   node bench/web/lighthouse.mjs SITE
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { openPage } from '../../tests/web/browser.mjs';

const [site] = process.argv.slice(2);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const RUNS = [
  { formFactor: 'desktop', visit: 'first', config: desktopConfig },
  { formFactor: 'mobile', visit: 'first', config: undefined },
  { formFactor: 'desktop', visit: 'second', config: desktopConfig },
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

const session = await openPage(site);
try {
  const port = Number(new URL(session.browser.wsEndpoint()).port);
  for (const { formFactor, visit, config } of RUNS) {
    const { lhr } = await lighthouse(session.server.url, {
      port, logLevel: 'error', output: 'json', onlyCategories: CATEGORIES, disableStorageReset: visit === 'second',
    }, config);
    if (lhr.runtimeError) throw new Error(`Lighthouse, ${formFactor}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    const requests = lhr.audits['network-requests'].details.items
      .filter((item) => item.url.startsWith(session.server.url));
    const observed = lhr.audits.metrics.details?.items?.[0] ?? {};
    console.log(JSON.stringify({
      form_factor: formFactor,
      visit,
      lighthouse: lhr.lighthouseVersion,
      browser: lhr.environment.hostUserAgent,
      throttling: lhr.configSettings.throttlingMethod,
      scores: Object.fromEntries(CATEGORIES.map((category) => [category, Math.round(lhr.categories[category].score * 100)])),
      ...Object.fromEntries(Object.entries(METRICS).map(([key, id]) => [key, lhr.audits[id].numericValue])),
      observed_fcp_ms: observed.observedFirstContentfulPaint ?? null,
      observed_lcp_ms: observed.observedLargestContentfulPaint ?? null,
      observed_load_ms: observed.observedLoad ?? null,
      wire_bytes: requests.reduce((sum, item) => sum + item.transferSize, 0),
      files: requests.map((item) => ({ path: new URL(item.url).pathname, status: item.statusCode, wire_bytes: item.transferSize })),
      failing: CATEGORIES.flatMap((category) => (category === 'performance' ? [] : failing(lhr, category))),
    }));
  }
} finally {
  await session.close();
}
