// Converts sample files one at a time with the WebAssembly core, through the
// page's own file system (page_fs.js): the sample file is read where it lies,
// and the WAVE file goes back to the page as a Blob, its sound a slice of the
// sample's File.
import createOrvatelCore from './orvatel_core.js';
import { createPageFs } from './page_fs.js';

const ROOT = '/page';
const SAMPLES = `${ROOT}/samples`;
const WAVES = `${ROOT}/waves`;

const ready = createOrvatelCore().then((core) => {
  const pageFs = createPageFs(core.FS);
  core.FS.mkdir(ROOT);
  core.FS.mount(pageFs, {}, ROOT);
  // Relative names in the core's messages then read as the user's own.
  core.FS.chdir(SAMPLES);
  return { core, pageFs };
});

// A name the file system takes as one entry; the user's own whenever it can be.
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

function convert({ core, pageFs }, { id, file, outputName }) {
  const inputName = entryName(file.name);
  const outputPath = `${WAVES}/${entryName(outputName)}`;
  pageFs.addSample(SAMPLES, inputName, file);
  try {
    const result = core.convertSampleFile(inputName, outputPath, progressReporter(id));
    const { blob: wave, refersToSample } = result.format ? pageFs.wave(outputPath, 'audio/wav') : {};
    postMessage({ type: 'result', id, lines: result.lines, failure: result.failure, format: result.format,
      wave: wave ?? null, refersToSample: Boolean(refersToSample) });
  } finally {
    for (const path of [`${SAMPLES}/${inputName}`, outputPath]) {
      try {
        core.FS.unlink(path);
      } catch {
        // The core created no WAVE file.
      }
    }
  }
}

onmessage = async ({ data }) => {
  try {
    convert(await ready, data);
  } catch (error) {
    // Out of memory outside the file system, or a core that could not load:
    // the page starts a fresh worker for the next file.
    postMessage({ type: 'crash', id: data.id, message: String(error && error.message ? error.message : error) });
  }
};
