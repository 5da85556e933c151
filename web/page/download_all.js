// "Download all": the WAVE files in one zip, written while it is read, so that
// the page never holds the whole zip. Where the browser offers it, the zip goes
// straight into a file the person chooses; elsewhere it is a download that the
// page's own service worker answers with the page's bytes; without a service
// worker, it is gathered into a Blob. Entries are stored as they are (sound data
// does not shrink), with Zip64 records once sizes or offsets pass 4 GiB.
import { makeZip } from 'client-zip';
import { activeServiceWorker } from './service_worker_client.js';
import { withZip64Count } from './zip64_count.js';

const WORKER_WAIT = 10_000; // for the service worker to start, and to take the download
const DOWNLOAD_WAIT = 30_000; // for the browser to start reading the download
const PULL_WAIT = 30_000; // for the browser to ask for the next part of it
const KEEP_ALIVE_EVERY = 10_000;
const KEEP_OPEN = 'Keep this page open until it is complete.';

// A WAVE file whose bytes could not be read: its Blob is read from the sample
// file, which changed or went away on disk since it was chosen.
export class UnreadableEntryError extends Error {
  constructor(label, cause) {
    super(`${label} could not be read (${cause?.message ?? cause})`, { cause });
    this.name = 'UnreadableEntryError';
    this.label = label;
  }
}

// The browser stopped reading the zip's download before it was whole.
export class StalledDownloadError extends Error {
  constructor(ms) {
    super(`the browser stopped reading it for ${ms / 1000} seconds (its download failed or was stopped)`);
    this.name = 'StalledDownloadError';
  }
}

const CHUNK = 1 << 20;

// The buffers the entries' bytes are read into. A sink that is done with a chunk
// gives its buffer back, and the next read fills it again: the zip then passes
// through the same few MiB, where fresh chunks for every read would pile up as
// garbage faster than it is collected. Without a sink that gives buffers back,
// every read gets a fresh one.
class ChunkBuffers {
  constructor() {
    this.free = [];
    this.ours = new WeakSet();
  }

  take() {
    return this.free.pop() ?? new ArrayBuffer(CHUNK);
  }

  // A buffer moves on each read: the chunk a read returns has a new one.
  lent(chunk) {
    this.ours.add(chunk.buffer);
    return chunk;
  }

  // For a chunk of the zip that its sink has written: the buffer under it
  // is read into again if it is one of ours.
  giveBack(chunk) {
    if (this.ours.delete(chunk.buffer)) this.free.push(chunk.buffer);
  }

  // A buffer that no chunk holds.
  reuse(buffer) {
    if (buffer?.byteLength === CHUNK) this.free.push(buffer);
  }
}

// One entry's bytes from its Blob's stream, chunk by chunk as the zip asks.
function entryBytes({ blob, label }, buffers) {
  let reader;
  return new ReadableStream({
    start() {
      reader = blob.stream().getReader({ mode: 'byob' });
    },
    async pull(controller) {
      let next;
      try {
        next = await reader.read(new Uint8Array(buffers.take()));
      } catch (error) {
        throw new UnreadableEntryError(label, error);
      }
      if (next.done) {
        // The buffer of the read that found the end holds nothing: read into it again.
        buffers.reuse(next.value?.buffer);
        controller.close();
      } else {
        controller.enqueue(buffers.lent(next.value));
      }
    },
    cancel: (reason) => reader.cancel(reason),
  }, { highWaterMark: 0 });
}

// The zip of entries ({ path, blob, label }) as a stream; each Blob is opened
// only when its turn comes. Its chunks' buffers are read into again once given
// back to buffers.
export function zipStream(entries, buffers = new ChunkBuffers()) {
  return withZip64Count(makeZip((function* files() {
    for (const entry of entries) yield { name: entry.path, input: entryBytes(entry, buffers), size: entry.blob.size };
  })()), entries.length);
}

// Hands each chunk of the zip to write and waits for it, then reads into its
// buffer again.
export async function writeZip(entries, write) {
  const buffers = new ChunkBuffers();
  const reader = zipStream(entries, buffers).getReader();
  try {
    for (let next = await reader.read(); !next.done; next = await reader.read()) {
      await write(next.value);
      buffers.giveBack(next.value);
    }
  } catch (error) {
    reader.cancel(error).catch(() => {});
    throw error;
  }
}

// --- Into a file the person chooses ---

// { saved } once written, { cancelled } when the person closed the picker, or
// null when the browser offers no picker here.
async function saveToChosenFile(entries, fileName, announce) {
  let handle;
  try {
    handle = await window.showSaveFilePicker({
      suggestedName: fileName,
      types: [{ description: 'Zip file', accept: { 'application/zip': ['.zip'] } }],
    });
  } catch (error) {
    if (error.name === 'AbortError') return { cancelled: true };
    return null; // refused here (no user gesture left, a policy): the next way
  }
  const writable = await handle.createWritable();
  announce(`Saving the zip file to ${handle.name}. ${KEEP_OPEN}`);
  const writer = writable.getWriter();
  try {
    await writeZip(entries, (chunk) => writer.write(chunk));
    await writer.close();
  } catch (error) {
    // The file keeps what it had before rather than a zip that looks whole.
    await writer.abort(error).catch(() => {});
    throw error;
  }
  return { saved: handle.name };
}

// --- As a download answered by the page's service worker ---

// Waits for the first message of the given type on port, or null after ms.
function nextMessage(port, type, ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => done(null), ms);
    const listener = ({ data }) => {
      if (data?.type === type) done(data);
    };
    function done(value) {
      clearTimeout(timer);
      port.removeEventListener('message', listener);
      resolve(value);
    }
    port.addEventListener('message', listener);
    port.start();
  });
}

// { downloaded } once the browser has taken every byte, { cancelled } when the
// download was cancelled in the browser, or null when no service worker can
// answer here (nothing has been read then).
async function downloadThroughServiceWorker(entries, fileName, announce) {
  const worker = await activeServiceWorker(WORKER_WAIT);
  if (!worker) return null;
  const { port1: port, port2 } = new MessageChannel();
  // The worker fails the download as soon as it hears that the page is gone,
  // rather than keep the browser waiting for bytes that will never come.
  const goneAway = () => port.postMessage({ type: 'error', message: 'the page was closed' });
  window.addEventListener('pagehide', goneAway);
  try {
    const id = crypto.randomUUID();
    const ready = nextMessage(port, 'ready', WORKER_WAIT);
    worker.postMessage({ type: 'zip-download', id, name: fileName }, [port2]);
    if (!(await ready)) {
      // Should the worker take the download late, it forgets it at once.
      port.postMessage({ type: 'error', message: 'the page stopped waiting' });
      return null;
    }
    const firstPull = nextMessage(port, 'pull', DOWNLOAD_WAIT);
    const link = document.createElement('a');
    link.href = new URL(`download/${id}`, worker.scriptURL).href;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    if (!(await firstPull)) throw new Error('the browser did not start the download');
    announce(`Writing the zip file as ${fileName} into the browser's downloads. ${KEEP_OPEN}`);
    const keepAlive = setInterval(() => worker.postMessage({ type: 'keep-alive' }), KEEP_ALIVE_EVERY);
    try {
      const outcome = await answerPulls(entries, port);
      return outcome.downloaded ? { downloaded: fileName } : outcome;
    } finally {
      clearInterval(keepAlive);
    }
  } catch (error) {
    // The browser marks the download failed rather than keeping a zip that looks whole.
    port.postMessage({ type: 'error', message: error.message });
    throw error;
  } finally {
    window.removeEventListener('pagehide', goneAway);
    port.close();
  }
}

// Answers the browser's pulls, which the worker passes on, with the zip's
// chunks: { downloaded: true } once the last has gone, or { cancelled }. The
// first pull has come already. A pull that does not come within PULL_WAIT ends
// it: the browser has stopped reading (the worker was stopped, or the download
// failed or waits), and the page would otherwise wait for good.
async function answerPulls(entries, port) {
  const buffers = new ChunkBuffers();
  const reader = zipStream(entries, buffers).getReader();
  let stalled;
  let finished = false;
  try {
    return await new Promise((resolve, reject) => {
      const send = async () => {
        clearTimeout(stalled);
        try {
          const { done, value } = await reader.read();
          if (done) {
            finished = true;
            port.postMessage({ type: 'end' });
            resolve({ downloaded: true });
            return;
          }
          // The message holds a copy, so the buffer can be read into again.
          port.postMessage({ type: 'chunk', chunk: value });
          buffers.giveBack(value);
          stalled = setTimeout(() => reject(new StalledDownloadError(PULL_WAIT)), PULL_WAIT);
        } catch (error) {
          reject(error);
        }
      };
      port.onmessage = ({ data }) => {
        if (data?.type === 'pull') send();
        else if (data?.type === 'cancel') resolve({ cancelled: true });
      };
      send(); // the first pull came before this listener
    });
  } finally {
    clearTimeout(stalled);
    port.onmessage = null;
    if (!finished) reader.cancel().catch(() => {});
  }
}

// --- As a Blob, where neither of the others is possible ---

// Each chunk is copied out, so that the buffers are read into again: kept as
// they come, every small entry would hold a buffer of a whole chunk.
async function saveAsBlob(entries, fileName) {
  const parts = [];
  await writeZip(entries, (chunk) => parts.push(chunk.slice()));
  saveBlob(new Blob(parts, { type: 'application/zip' }), fileName);
  return { downloaded: fileName };
}

export function saveBlob(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own copy once it started.
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

// Saves the zip of entries ({ path, blob, label }) the best way this browser
// offers, and says on the status line where it went or why it failed.
export async function downloadAll(entries, fileName, announce) {
  const files = `${entries.length} WAVE ${entries.length === 1 ? 'file' : 'files'}`;
  announce('Preparing the zip file.');
  try {
    // The picker first: it needs the click that started this.
    const outcome = ('showSaveFilePicker' in window && await saveToChosenFile(entries, fileName, announce))
      || await downloadThroughServiceWorker(entries, fileName, announce)
      || await saveAsBlob(entries, fileName);
    if (outcome.saved) {
      announce(`Saved the zip file with ${files} to ${outcome.saved}.`);
    } else if (outcome.downloaded) {
      announce(`The zip file with ${files} went to the browser's downloads as ${outcome.downloaded}.`);
    } else {
      announce('Download all was cancelled; nothing was saved.');
    }
  } catch (error) {
    if (error instanceof StalledDownloadError) {
      announce(`The zip file is incomplete: ${error.message}. Download all again to make it anew.`);
    } else if (error instanceof UnreadableEntryError) {
      announce(`The zip file is incomplete: ${error.label} could not be read; its sample file ` +
        'changed or went away since it was chosen. Choose that sample file again, then Download all again.');
    } else {
      announce(`The zip file could not be saved: ${error.message}`);
    }
  }
}
