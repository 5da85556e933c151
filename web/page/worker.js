// Converts sample files one at a time with the WebAssembly core. Each sample
// file is read where it lies, block by block, through the worker file system;
// the WAVE file is written to memory and handed back to the page as a Blob.
import createOrvatelCore from './orvatel_core.js';

const SAMPLES = '/samples';
const OUTPUT = '/output';

const corePromise = createOrvatelCore().then((core) => {
  core.FS.mkdir(SAMPLES);
  core.FS.mkdir(OUTPUT);
  return core;
});

// A name the worker file system takes as one entry; the user's own whenever it can be.
function entryName(name) {
  return name && name !== '.' && name !== '..' && !name.includes('/') ? name : 'sample';
}

// Progress is sent when the whole percentage changes, not after every block.
function progressReporter(id) {
  let lastPercent = -1;
  return (copied, total) => {
    const percent = total > 0 ? Math.floor((copied * 100) / total) : 100;
    if (percent !== lastPercent) {
      lastPercent = percent;
      postMessage({ type: 'progress', id, copied, total });
    }
  };
}

// The WAVE file's bytes as a Blob, taken straight from the in-memory file.
function takeOutput(core, path) {
  const node = core.FS.lookupPath(path).node;
  const bytes = node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  return new Blob([bytes], { type: 'audio/wav' });
}

function convert(core, { id, file, outputName }) {
  const inputName = entryName(file.name);
  const outputPath = `${OUTPUT}/${entryName(outputName)}`;
  core.FS.mount(core.WORKERFS, { blobs: [{ name: inputName, data: file }] }, SAMPLES);
  core.FS.chdir(SAMPLES);
  try {
    const result = core.convertSampleFile(inputName, outputPath, progressReporter(id));
    const wave = result.format ? takeOutput(core, outputPath) : null;
    postMessage({ type: 'result', id, lines: result.lines, failure: result.failure, format: result.format, wave });
  } finally {
    core.FS.chdir('/');
    core.FS.unmount(SAMPLES);
    try {
      core.FS.unlink(outputPath);
    } catch {
      // Nothing was created.
    }
  }
}

onmessage = async ({ data }) => {
  try {
    convert(await corePromise, data);
  } catch (error) {
    // Out of memory, mostly, or a core that could not load: the page starts a
    // fresh worker for the next file.
    postMessage({ type: 'crash', id: data.id, message: String(error && error.message ? error.message : error) });
  }
};
