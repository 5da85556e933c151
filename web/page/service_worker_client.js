// The page's service worker (service_worker/service_worker.js) from the page's
// side: registered as the page loads, where it can run at all, and told when a
// new version of it waits, so that the new one takes over as soon as no
// download needs the old one.
const SCRIPT = new URL('./service_worker.js', import.meta.url);

let registering = null;

// The registration, or null where no service worker runs here: no secure
// context, or a host that sends none of the page's headers with the script,
// which then refuses to run. After a refusal the next call registers again.
export function serviceWorkerRegistration() {
  if (!window.isSecureContext || !navigator.serviceWorker) return Promise.resolve(null);
  registering ??= navigator.serviceWorker.register(SCRIPT)
    .then((registration) => {
      watchForNewVersions(registration);
      return registration;
    })
    .catch(() => null);
  return registering.then((registration) => {
    if (!registration) registering = null;
    return registration;
  });
}

// The active service worker, once it is, or null where there is none or it is
// not active within ms. Active means that the page's files are kept too.
export async function activeServiceWorker(ms) {
  const registration = await serviceWorkerRegistration();
  if (!registration) return null;
  return Promise.race([activated(registration), new Promise((resolve) => setTimeout(() => resolve(null), ms))]);
}

function activated(registration) {
  if (registration.active?.state === 'activated') return Promise.resolve(registration.active);
  const worker = registration.installing ?? registration.waiting ?? registration.active;
  if (!worker) return Promise.resolve(null);
  return new Promise((resolve) => {
    const check = () => {
      if (worker.state === 'activated') resolve(worker);
      else if (worker.state === 'redundant') resolve(registration.active?.state === 'activated' ? registration.active : null);
    };
    worker.addEventListener('statechange', check);
    check();
  });
}

function watchForNewVersions(registration) {
  const tell = () => {
    if (registration.waiting) registration.active?.postMessage({ type: 'new-version-waiting' });
  };
  registration.addEventListener('updatefound', () => {
    registration.installing?.addEventListener('statechange', tell);
  });
  tell();
}
