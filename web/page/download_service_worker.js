// The page's service worker. It answers one kind of request only: the download
// of a zip that the page is writing, at a random address that the page has just
// announced and that works once; the bytes come from the page chunk by chunk as
// the browser saves them. Every other request goes to the network as if this
// worker were not here.
const ADDRESS = 'download/';
const UNCLAIMED_FOR = 60_000; // an address not asked for within a minute is forgotten
const ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

const announced = new Map(); // id -> { name, port }


self.addEventListener('message', (event) => {
  const { data, ports } = event;
  // The page also sends "keep-alive" while a download runs, which needs no answer:
  // the message alone keeps this worker from being stopped as idle.
  if (data?.type !== 'zip-download' || !ID.test(data.id) || ports.length !== 1) return;
  const [port] = ports;
  announced.set(data.id, { name: data.name, port });
  setTimeout(() => {
    if (announced.get(data.id)?.port === port) {
      announced.delete(data.id);
      port.close();
    }
  }, UNCLAIMED_FOR);
  port.postMessage({ type: 'ready' });
});

self.addEventListener('fetch', (event) => {
  const base = new URL(ADDRESS, self.registration.scope);
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return;
  const id = url.pathname.slice(base.pathname.length);
  const download = announced.get(id);
  if (!download) return;
  announced.delete(id);
  event.respondWith(new Response(bytesFrom(download.port), {
    headers: {
      'Content-Type': 'application/zip',
      'Content-Disposition': attachment(download.name),
      'Content-Security-Policy': "default-src 'none'",
      'X-Content-Type-Options': 'nosniff',
      'Cache-Control': 'no-store',
    },
  }));
});

// "attachment" with the name in plain letters, digits and a few signs only.
function attachment(name) {
  const plain = String(name ?? '').replace(/[^A-Za-z0-9._() -]/g, '_').slice(0, 200) || 'download.zip';
  return `attachment; filename="${plain}"`;
}

// The page's bytes as the browser asks for them: one chunk per request, so
// that neither side ever holds more than a chunk or two.
function bytesFrom(port) {
  let answer = null;
  port.onmessage = ({ data }) => {
    const take = answer;
    answer = null;
    take?.(data);
  };
  return new ReadableStream({
    pull(controller) {
      return new Promise((resolve) => {
        answer = (data) => {
          if (data?.type === 'chunk' && data.chunk instanceof Uint8Array) {
            controller.enqueue(data.chunk);
          } else if (data?.type === 'end') {
            controller.close();
            port.close();
          } else {
            controller.error(new Error(data?.message ?? 'the page stopped writing the zip'));
            port.close();
          }
          resolve();
        };
        port.postMessage({ type: 'pull' });
      });
    },
    cancel() {
      port.postMessage({ type: 'cancel' });
      port.close();
    },
  });
}
