// The service worker's part in "Download all": the download of a zip that the
// page is writing, at a random address that the page has just announced and
// that works once; the bytes come from the page chunk by chunk as the browser
// saves them.
const ADDRESS = 'download/';
const UNCLAIMED_FOR = 60_000; // an address not asked for within a minute is forgotten
const ANSWER_WAIT = 20_000; // a page that leaves a pull unanswered this long is taken as gone
const ID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

// Every download from its announcement until it ends, by id. However it ends
// (whole, failed, cancelled by the browser, the page gone), it leaves this map,
// its port is closed and its stream holds nothing more.
const downloads = new Map();

// Whether a download is running: a new version of the worker waits for its end.
export const downloadsRunning = () => downloads.size > 0;

// Takes a message that announces a zip download; ended() is called once the
// download is over, however it ends. The page also sends "keep-alive" while a
// download runs, which needs no answer: the message alone keeps this worker
// from being stopped as idle.
export function tookZipDownload({ data, ports }, ended) {
  if (data?.type !== 'zip-download' || !ID.test(data.id) || ports.length !== 1 || downloads.has(data.id)) return;
  const download = new Download(data.id, data.name, ports[0], ended);
  downloads.set(data.id, download);
  download.port.postMessage({ type: 'ready' });
}

// Answers the request where it is for an announced download; true where it was.
export function answeredZipDownload(event) {
  const base = new URL(ADDRESS, self.registration.scope);
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return false;
  const download = downloads.get(url.pathname.slice(base.pathname.length));
  if (!download || download.claimed) return false;
  event.respondWith(new Response(download.bytes(), {
    headers: {
      'Content-Type': 'application/zip',
      'Content-Disposition': attachment(download.name),
      'Content-Security-Policy': "default-src 'none'",
      'X-Content-Type-Options': 'nosniff',
      'Cache-Control': 'no-store',
    },
  }));
  return true;
}

// "attachment" with the name in plain letters, digits and a few signs only.
function attachment(name) {
  const plain = String(name ?? '').replace(/[^A-Za-z0-9._() -]/g, '_').slice(0, 200) || 'download.zip';
  return `attachment; filename="${plain}"`;
}

// One download and the page's port it reads from. The page answers each pull
// with a chunk, the end, or an error; it may send an error at any time (it
// sends one when it goes away), and then the stream fails, so that the browser
// marks the download failed instead of waiting for bytes that will never come.
class Download {
  constructor(id, name, port, ended) {
    this.id = id;
    this.name = name;
    this.port = port;
    this.ended = ended;
    this.claimed = false;
    this.controller = null;
    this.answered = null; // settles the pull that waits for the page
    this.timer = setTimeout(() => this.end(new Error('the download was not asked for')), UNCLAIMED_FOR);
    port.onmessage = ({ data }) => this.heard(data);
    // Where the browser tells that the page's end of the port is gone.
    port.addEventListener('close', () => this.end(new Error('the page went away')));
  }

  // The page's bytes as the browser asks for them: one chunk per request, so
  // that neither side ever holds more than a chunk or two.
  bytes() {
    this.claimed = true;
    clearTimeout(this.timer);
    return new ReadableStream({
      start: (controller) => {
        this.controller = controller;
      },
      pull: () => new Promise((resolve) => {
        this.answered = resolve;
        this.timer = setTimeout(() => this.end(new Error('the page stopped answering')), ANSWER_WAIT);
        this.port.postMessage({ type: 'pull' });
      }),
      cancel: () => {
        this.port.postMessage({ type: 'cancel' });
        this.end();
      },
    });
  }

  heard(data) {
    if (data?.type === 'chunk' && data.chunk instanceof Uint8Array && this.answered) {
      clearTimeout(this.timer);
      this.controller.enqueue(data.chunk);
      this.settle();
    } else if (data?.type === 'end' && this.answered) {
      this.controller.close();
      this.end();
    } else {
      this.end(new Error(data?.message ?? 'the page stopped writing the zip'));
    }
  }

  settle() {
    const answered = this.answered;
    this.answered = null;
    answered?.();
  }

  // Ends the download, with error unless it ended whole; the first call counts.
  end(error) {
    if (downloads.get(this.id) !== this) return;
    downloads.delete(this.id);
    clearTimeout(this.timer);
    if (error) {
      try {
        this.controller?.error(error);
      } catch {
        // Already closed or errored.
      }
    }
    this.settle();
    this.port.onmessage = null;
    this.port.close();
    this.ended();
  }
}
