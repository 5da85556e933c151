// The page's service worker: it keeps the page's own files so that the page
// works with no connection (offline_files.js), and answers the downloads of
// "Download all" (zip_downloads.js). web/bundle.mjs makes one script of it.
import { answeredFromSite, forgetOtherVersions, keepSiteFiles } from './offline_files.js';
import { answeredZipDownload, downloadsRunning, tookZipDownload } from './zip_downloads.js';

// This worker's policy comes only from the headers its script was served with.
// Served without them it would run with no policy at all, so it stops before
// it handles anything: its registration fails, and the page works without it.
// The page's policy forbids compiling strings, which is how its presence shows.
function underPolicy() {
  try {
    new Function('');
    return false;
  } catch {
    return true;
  }
}
if (!underPolicy()) throw new Error('served without the page\'s Content-Security-Policy');

self.addEventListener('install', (event) => event.waitUntil(keepSiteFiles()));

self.addEventListener('activate', (event) => {
  event.waitUntil(forgetOtherVersions().then(() => self.clients.claim()));
});

// A new version, once installed, waits until this one has no download running,
// across all of the site's pages: the pages tell this one when a new version
// waits, and this one tells the new one to take over when it is free.
function handOverWhenFree() {
  if (!downloadsRunning()) self.registration.waiting?.postMessage({ type: 'take-over' });
}

self.addEventListener('message', (event) => {
  const type = event.data?.type;
  if (type === 'new-version-waiting') handOverWhenFree();
  else if (type === 'take-over' && event.source instanceof ServiceWorker) event.waitUntil(self.skipWaiting());
  else tookZipDownload(event, handOverWhenFree);
});

self.addEventListener('fetch', (event) => {
  if (!answeredZipDownload(event)) answeredFromSite(event);
});
