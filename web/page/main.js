// The page: files come in by the pickers or a drop, a worker converts them one
// after another, and each gets a row with its outcome.
import { droppedFiles, isWanted } from './dropped_files.js';
import { takeLaunchedFiles } from './launched_files.js';
import { downloadAll as saveZip } from './download_all.js';
import { cleanPath, uniquePaths, waveName } from './names.js';
import { pagePolicyWorker } from './page_policy_worker.js';
import { ResultRow } from './result_row.js';
import { activeServiceWorker } from './service_worker_client.js';
import { pausePictures, resumePictures } from './waveform.js';

const results = document.querySelector('#results');
const resultsSection = document.querySelector('#results-section');
const announcer = document.querySelector('#announcer');
const emptyState = document.querySelector('#empty-state');
const keepNote = document.querySelector('#keep-note');
const downloadAll = document.querySelector('#download-all');
const dropZone = document.querySelector('#drop-zone');
const offlineNote = document.querySelector('#offline-note');

// What is said when a drop or a chosen folder holds no sample file.
const NOTHING_FOUND = {
  drop: 'No sample files (.iff) found in what was dropped.',
  folder: 'No sample files (.iff) found in the chosen folder.',
};

// How long the service worker may take to keep the page's files.
const OFFLINE_WAIT = 300_000;

// The worker is handed the next files before it is done with the one it
// converts, so that it never waits for the page in between.
const AHEAD = 64;

const waiting = [];
const sent = []; // the files handed to the worker, in order: the first converts
const converted = []; // { path, blob } of every WAVE file so far
let worker = null;
let nextId = 1;

// Shows text in the status area, which also tells a screen reader, once.
function announce(text) {
  announcer.textContent = text;
}

// The files added at once: when the last is done, the status says what became
// of them (of one file, its own outcome).
class Batch {
  constructor(size) {
    this.size = size;
    this.done = 0;
    this.converted = 0;
  }

  finished(converted, words) {
    this.done += 1;
    if (converted) this.converted += 1;
    if (this.done < this.size) return;
    const notConverted = this.size - this.converted;
    announce(this.size === 1 ? words
      : `${this.size} files: ${this.converted} converted, ${notConverted} not converted.`);
  }
}

// A control that is busy stays focusable: aria-disabled, not disabled.
function setBusy(button, busy) {
  if (busy) button.setAttribute('aria-disabled', 'true');
  else button.removeAttribute('aria-disabled');
}

function startWorker() {
  worker = pagePolicyWorker(new URL('./worker.js', import.meta.url));
  worker.onmessage = ({ data }) => handleMessage(data);
  worker.onerror = (event) => {
    event.preventDefault();
    handleMessage({ type: 'crash', id: sent[0]?.id, message: event.message || 'the converter stopped' });
  };
}

// What the rows show is written at most ten times a second, all that came
// meanwhile at once: each write has the browser update its rendering, at a
// cost that grows with the number of rows, also where the rows written lie off
// the screen.
const SHOW_EVERY_MS = 100;
let toShow = [];
let showing = null;
let shownAt = -Infinity;

function show(update) {
  toShow.push(update);
  if (showing) return;
  showing = setTimeout(() => {
    showing = null;
    shownAt = performance.now();
    const updates = toShow;
    toShow = [];
    for (const each of updates) each();
  }, Math.max(0, shownAt + SHOW_EVERY_MS - performance.now()));
}

function handleMessage(message) {
  const job = sent[0];
  if (!job || message.id !== job.id) return;
  if (message.type === 'progress') {
    show(() => job.row.advanced(message.copied, message.total));
    return;
  }
  sent.shift();
  if (message.type !== 'result') {
    // The worker failed outside the conversion (out of memory): a fresh one
    // takes the next files, those handed to this one too.
    worker.terminate();
    startWorker();
    waiting.unshift(...sent.splice(0));
  }
  show(() => finished(job, message));
  convertNext();
}

function finished(job, message) {
  if (message.type === 'result') {
    const name = waveName(job.file.name);
    job.row.finished(message, message.wave, name);
    if (message.wave) {
      converted.push({ path: waveName(job.path), blob: message.wave });
      downloadAll.hidden = false;
      if (message.refersToSample) keepNote.hidden = false;
    }
    const words = [...message.lines, ...(message.failure ? [message.failure.message] : [])];
    job.batch.finished(Boolean(message.wave), `${job.file.name}: ${words.join(' ')}`);
  } else {
    job.row.refused(`Not converted: the browser could not hold this file (${message.message}).`);
    job.batch.finished(false, `${job.file.name}: not converted`);
  }
}

function convertNext() {
  while (sent.length < AHEAD && waiting.length > 0) {
    const job = waiting.shift();
    sent.push(job);
    worker.postMessage({ id: job.id, file: job.file, outputName: waveName(job.file.name) });
  }
  if (sent.length === 0) {
    resumePictures();
    return;
  }
  pausePictures();
  const { row } = sent[0];
  show(() => row.started());
}

// from: 'drop', 'folder' or 'files', for the words when nothing is wanted.
function add(items, from) {
  const wanted = items.filter(isWanted);
  if (wanted.length === 0) {
    announce(NOTHING_FOUND[from] ?? NOTHING_FOUND.drop);
    return;
  }
  emptyState.hidden = true;
  const batch = new Batch(wanted.length);
  for (const { file, path } of wanted) {
    const row = new ResultRow(results, path, announce);
    waiting.push({ id: nextId++, file, path, row, batch });
  }
  // On a small screen the results lie below the fold: the status and the
  // first new row come into view.
  resultsSection.scrollIntoView({ block: 'start' });
  convertNext();
}

function fromPicker(input, from) {
  add([...input.files].map((file) => ({ file, path: file.webkitRelativePath || file.name,
    fromFolder: Boolean(file.webkitRelativePath) })), from);
  input.value = '';
}

function wirePickers() {
  for (const [button, input, from] of [['#choose-files', '#file-input', 'files'],
    ['#choose-folder', '#folder-input', 'folder']]) {
    const picker = document.querySelector(input);
    document.querySelector(button).addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => fromPicker(picker, from));
  }
}

// A drop anywhere on the page counts; the zone shows where it is welcome.
function wireDrop() {
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) dropZone.classList.remove('dragging');
  });
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    dropZone.classList.remove('dragging');
    add(await droppedFiles(event.dataTransfer), 'drop');
  });
}

function wireDownloadAll() {
  downloadAll.addEventListener('click', async () => {
    if (downloadAll.getAttribute('aria-disabled') === 'true') return;
    setBusy(downloadAll, true);
    // Cleaned before numbered, so that names which become one are kept apart.
    const paths = uniquePaths(converted.map((entry) => cleanPath(entry.path)));
    const entries = converted.map((entry, index) => ({ path: paths[index], blob: entry.blob, label: entry.path }));
    try {
      await saveZip(entries, 'orvatel-wave-files.zip', announce);
    } finally {
      setBusy(downloadAll, false);
    }
  });
}

// Once the page has loaded, its service worker keeps its files, where one can
// run; the page says it works offline only once they are kept.
function offerOffline() {
  activeServiceWorker(OFFLINE_WAIT).then((worker) => {
    offlineNote.hidden = !worker;
  });
}

startWorker();
wirePickers();
wireDrop();
wireDownloadAll();
takeLaunchedFiles(add);
if (document.readyState === 'complete') offerOffline();
else window.addEventListener('load', offerOffline, { once: true });
