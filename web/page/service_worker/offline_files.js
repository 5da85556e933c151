// The page's own files, kept in the browser so that the page opens and
// converts with no connection. The build writes their names and SHA-256 sums
// into this worker (SITE_FILES, and SITE_VERSION, a hash of that list), so a
// site with any byte changed is a new worker: the browser installs it, it keeps
// that version's files whole, each checked against its sum, and the cache of
// the version before goes once it has taken over. Online, every file still
// comes from the host, as if this worker were not here; the kept copy answers
// only where the host cannot be reached.
/* global SITE_FILES, SITE_VERSION */

// What the scope's own address serves.
const PAGE = 'index.html';

// One cache per version and per folder the site is served from, so that two
// copies of the site on one host keep out of each other's way.
const cachePrefix = () => `orvatel ${self.registration.scope} `;
const cacheName = () => cachePrefix() + SITE_VERSION;
const address = (name) => new URL(name, self.registration.scope).href;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Fetches and keeps every file of this version; fails, keeping nothing, where
// a file cannot be had or is not the one the build named (the host holds
// another version by now, or half of one): the browser then tries again later.
export async function keepSiteFiles() {
  const cache = await caches.open(cacheName());
  try {
    await Promise.all(Object.entries(SITE_FILES).map(async ([name, sum]) => {
      // The page by the scope's own address, as the browser has just loaded it,
      // so that it is only checked with the host, not sent again.
      const response = await fetch(name === PAGE ? self.registration.scope : address(name), { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      if (await sha256(await response.clone().arrayBuffer()) !== sum) throw new Error(`${name} is of another version`);
      await cache.put(address(name), response);
    }));
  } catch (error) {
    await caches.delete(cacheName());
    throw error;
  }
}

// Deletes the caches of the other versions of the site in this folder.
export async function forgetOtherVersions() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(cachePrefix()) && name !== cacheName())
    .map((name) => caches.delete(name)));
}

// The name in SITE_FILES that a request asks for, or null.
function siteFileAsked(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || PAGE;
  return Object.hasOwn(SITE_FILES, name) ? name : null;
}

// Answers a request for one of the page's files; true where it was one.
export function answeredFromSite(event) {
  const name = siteFileAsked(event.request);
  if (!name) return false;
  event.respondWith(fromHostElseKept(event.request, name));
  return true;
}

async function fromHostElseKept(request, name) {
  try {
    return await fetch(request);
  } catch (unreachable) {
    const kept = await caches.match(address(name), { cacheName: cacheName(), ignoreVary: true });
    if (kept) return kept;
    throw unreachable;
  }
}
