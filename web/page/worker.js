// Converts sample files one at a time with the WebAssembly core, over the
// worker's own files (page_files.js): the sample file is read where it lies,
// and the WAVE file goes back to the page as a Blob, its sound a slice of the
// sample's File.
import createOrvatelCore from './orvatel_core.js';
import { SampleContents, WaveContents } from './page_files.js';

const ready = createOrvatelCore();
const reader = new FileReaderSync();

// The name messages give the file: the user's own whenever it is one.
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

function convert(core, { id, file, outputName }) {
  const result = core.convertSampleFile(entryName(file.name), new SampleContents(file, reader),
    entryName(outputName), () => new WaveContents(), progressReporter(id));
  const wave = result.wave;
  postMessage({ type: 'result', id, size: file.size, lines: result.lines, failure: result.failure,
    format: result.format, wave: wave ? wave.toBlob('audio/wav') : null, refersToSample: Boolean(wave?.refersToSample) });
}

onmessage = async ({ data }) => {
  try {
    convert(await ready, data);
  } catch (error) {
    // Out of memory, or a core that could not load: the page starts a fresh
    // worker for the next file.
    postMessage({ type: 'crash', id: data.id, message: String(error && error.message ? error.message : error) });
  }
};
