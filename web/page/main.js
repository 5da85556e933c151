// The page: files come in by the pickers or a drop, a worker converts them one
// after another, and each gets a row with its outcome.
import { droppedFiles, isWanted } from './dropped_files.js';
import { downloadAll as saveZip } from './download_all.js';
import { cleanPath, uniquePaths, waveName } from './names.js';
import { ResultRow } from './result_row.js';
import { pausePictures, resumePictures } from './waveform.js';

const results = document.querySelector('#results');
const announcer = document.querySelector('#announcer');
const downloadAll = document.querySelector('#download-all');
const dropZone = document.querySelector('#drop-zone');

const waiting = [];
const converted = []; // { path, blob } of every WAVE file so far
let worker = null;
let current = null;
let nextId = 1;

function announce(text) {
  announcer.textContent = text;
}

function startWorker() {
  worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  worker.onmessage = ({ data }) => handleMessage(data);
  worker.onerror = (event) => {
    event.preventDefault();
    handleMessage({ type: 'crash', id: current?.id, message: event.message || 'the converter stopped' });
  };
}

function handleMessage(message) {
  if (!current || message.id !== current.id) return;
  if (message.type === 'progress') {
    current.row.advanced(message.copied, message.total);
    return;
  }
  const job = current;
  current = null;
  if (message.type === 'result') {
    const name = waveName(job.file.name);
    job.row.finished(message, message.wave, name);
    if (message.wave) {
      converted.push({ path: waveName(job.path), blob: message.wave });
      downloadAll.disabled = false;
    }
    const words = [...message.lines, ...(message.failure ? [message.failure.message] : [])];
    announce(`${job.file.name}: ${words.join(' ')}`);
  } else {
    // The worker failed outside the conversion (out of memory): a fresh one takes the next file.
    worker.terminate();
    startWorker();
    job.row.refused(`Not converted: the browser could not hold this file (${message.message}).`);
    announce(`${job.file.name}: not converted`);
  }
  convertNext();
}

function convertNext() {
  if (current) return;
  if (waiting.length === 0) {
    resumePictures();
    return;
  }
  pausePictures();
  current = waiting.shift();
  current.row.started();
  worker.postMessage({ id: current.id, file: current.file, outputName: waveName(current.file.name) });
}

function add(items) {
  const wanted = items.filter(isWanted);
  for (const { file, path } of wanted) {
    const row = new ResultRow(results, path, file.size, announce);
    waiting.push({ id: nextId++, file, path, row });
  }
  if (wanted.length === 0) announce('No sample files (.iff) found in what was dropped.');
  else announce(`${wanted.length} ${wanted.length === 1 ? 'file' : 'files'} added.`);
  convertNext();
}

function fromPicker(input) {
  add([...input.files].map((file) => ({ file, path: file.webkitRelativePath || file.name,
    fromFolder: Boolean(file.webkitRelativePath) })));
  input.value = '';
}

function wirePickers() {
  for (const [button, input] of [['#choose-files', '#file-input'], ['#choose-folder', '#folder-input']]) {
    const picker = document.querySelector(input);
    document.querySelector(button).addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => fromPicker(picker));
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
    add(await droppedFiles(event.dataTransfer));
  });
}

function wireDownloadAll() {
  downloadAll.addEventListener('click', async () => {
    downloadAll.disabled = true;
    // Cleaned before numbered, so that names which become one are kept apart.
    const paths = uniquePaths(converted.map((entry) => cleanPath(entry.path)));
    const entries = converted.map((entry, index) => ({ path: paths[index], blob: entry.blob, label: entry.path }));
    try {
      await saveZip(entries, 'orvatel-wave-files.zip', announce);
    } finally {
      downloadAll.disabled = false;
    }
  });
}

startWorker();
wirePickers();
wireDrop();
wireDownloadAll();
