// The worker's files for conversions, without a browser: what the core reads
// back is what it wrote, at any offset, across pieces and read windows,
// and a truncated file that grows again shows zeros, not its old bytes; a WAVE
// file whose sound refers to the sample file reads, changes and becomes a Blob
// as if the bytes had been copied.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { NO_ROOM, SampleContents, UNREADABLE, WaveContents } from '../../web/page/page_files.js';

const MiB = 1 << 20;

function pattern(length, seed) {
  return Uint8Array.from({ length }, (_, i) => (i * 31 + seed) & 0xff);
}

function readAll(contents, length = contents.size) {
  const out = new Uint8Array(length);
  assert.equal(contents.read(out, 0, length, 0), Math.min(length, contents.size));
  return out;
}

describe('a WAVE file in pieces', () => {
  test('writes at any offset and across pieces read back as written', () => {
    const wave = new WaveContents();
    const expected = new Uint8Array(3 * MiB + 100);
    const writes = [[0, 44], [44, MiB], [MiB + 44, 2 * MiB + 56], [4, 4], [40, 4]];
    for (const [at, length] of writes) {
      const bytes = pattern(length, at);
      // The heap the core writes from: the bytes lie at some offset in it.
      const heap = new Uint8Array(length + 16);
      heap.set(bytes, 16);
      assert.equal(wave.write(heap, 16, length, at), length);
      expected.set(bytes, at);
    }
    assert.equal(wave.size, 3 * MiB + 100);
    assert.deepEqual(readAll(wave), expected);
  });

  test('reads stop at the end', () => {
    const wave = new WaveContents();
    wave.write(pattern(10, 1), 0, 10, 0);
    const out = new Uint8Array(20);
    assert.equal(wave.read(out, 0, 20, 5), 5);
    assert.equal(wave.read(out, 0, 20, 10), 0);
  });

  test('a truncated file that grows again holds zeros where its old bytes were', () => {
    const wave = new WaveContents();
    wave.write(pattern(2 * MiB, 7), 0, 2 * MiB, 0);
    wave.truncate(100);
    wave.write(pattern(1, 9), 0, 1, 2 * MiB - 1);
    const bytes = readAll(wave);
    assert.deepEqual(bytes.subarray(0, 100), pattern(100, 7));
    assert.ok(bytes.subarray(100, 2 * MiB - 1).every((b) => b === 0));
  });

  test('memory the browser refuses gives the core NO_ROOM, and what was written stays', () => {
    const wave = new WaveContents();
    wave.write(pattern(10, 1), 0, 10, 0);
    const refusing = globalThis.Uint8Array;
    globalThis.Uint8Array = class extends refusing {
      constructor(...args) {
        if (args[0] === MiB) throw new RangeError('Array buffer allocation failed');
        super(...args);
      }
    };
    let result;
    try {
      result = wave.write(pattern(10, 2), 0, 10, 5 * MiB);
    } finally {
      globalThis.Uint8Array = refusing;
    }
    assert.equal(result, NO_ROOM);
    assert.deepEqual(readAll(wave, 10), pattern(10, 1));
  });

  test('counts its changes, which the core takes for its time of change', () => {
    const wave = new WaveContents();
    const before = wave.changes;
    wave.write(pattern(4, 1), 0, 4, 0);
    wave.truncate(2);
    assert.equal(wave.changes, before + 2);
  });

  test('becomes a Blob of exactly its bytes', async () => {
    const wave = new WaveContents();
    const bytes = pattern(MiB + 3, 5);
    wave.write(bytes, 0, bytes.length, 0);
    const blob = wave.toBlob('audio/wav');
    assert.equal(blob.type, 'audio/wav');
    assert.deepEqual(new Uint8Array(await blob.arrayBuffer()), bytes);
  });
});

describe('a sample file read in windows', () => {
  // A File and a FileReaderSync as far as the file system uses them.
  function sampleOf(bytes) {
    const file = { size: bytes.length, slice: (from, to) => ({ from, to }) };
    let reads = 0;
    const reader = {
      readAsArrayBuffer({ from, to }) {
        reads += 1;
        return bytes.slice(from, Math.min(to, bytes.length)).buffer;
      },
    };
    return { contents: new SampleContents(file, reader), reads: () => reads };
  }

  test('blocks read in order come from few reads of the file, and across windows exactly', () => {
    const bytes = pattern(20 * MiB + 5, 3);
    const { contents, reads } = sampleOf(bytes);
    const block = 128 * 1024;
    const out = new Uint8Array(bytes.length);
    for (let at = 0; at < bytes.length; at += block) {
      contents.read(out, at, Math.min(block, bytes.length - at), at);
    }
    assert.deepEqual(out, bytes);
    // Windows of 128 KiB, 256 KiB, ... 16 MiB: 20 MiB in eight reads.
    assert.equal(reads(), 8);
    // Back to the first bytes (a chunk's record) and on again where the search
    // stopped: both still held, nothing read again.
    const record = new Uint8Array(16);
    contents.read(record, 0, 16, 20);
    assert.deepEqual(record, bytes.subarray(20, 36));
    contents.read(record, 0, 16, bytes.length - 16);
    assert.deepEqual(record, bytes.subarray(bytes.length - 16));
    assert.equal(reads(), 8);
  });

  test('a read that fails gives the core UNREADABLE, never an exception', () => {
    const contents = new SampleContents({ size: 10, slice: () => ({}) },
      { readAsArrayBuffer() { throw new Error('NotReadableError'); } });
    assert.equal(contents.read(new Uint8Array(4), 0, 4, 0), UNREADABLE);
  });
});

describe('a WAVE file whose sound refers to the sample file', () => {
  // A sample file over bytes, as the browser's File and FileReaderSync give it.
  function sampleOver(bytes) {
    const file = new Blob([bytes]);
    const reader = { readAsArrayBuffer: (slice) => bytes.slice(slice.start, slice.end).buffer };
    const sliced = { size: bytes.length, slice: (start, end) => Object.assign(file.slice(start, end), { start, end }) };
    return new SampleContents(sliced, reader);
  }

  // The header written, then the sound referred to from `from`; the bytes a copy would have made.
  function referred(sampleBytes, from, limit = Infinity) {
    const wave = new WaveContents();
    const header = pattern(44, 99);
    wave.write(header, 0, 44, 0);
    const taken = wave.refer(sampleOver(sampleBytes), from, 44, limit);
    const copied = sampleBytes.subarray(from, from + Math.min(limit, sampleBytes.length - from));
    const expected = new Uint8Array(44 + copied.length);
    expected.set(header);
    expected.set(copied, 44);
    return { wave, taken, expected };
  }

  test('takes the bytes to the end of the sample, or to the limit, and reads them back exactly', () => {
    const sample = pattern(3 * MiB + 7, 4);
    for (const [from, limit] of [[52, Infinity], [52, MiB + 3], [sample.length, Infinity]]) {
      const { wave, taken, expected } = referred(sample, from, limit);
      assert.equal(taken, expected.length - 44, `from ${from}, limit ${limit}`);
      assert.equal(wave.size, expected.length);
      assert.deepEqual(readAll(wave), expected);
    }
  });

  test('is refused where a copy through memory must do it', () => {
    const notASample = new WaveContents();
    const wave = new WaveContents();
    wave.write(pattern(44, 1), 0, 44, 0);
    assert.equal(wave.refer(notASample, 0, 44, 10), -1);
    assert.equal(wave.refer(sampleOver(pattern(100, 2)), 0, 40, 10), -1, 'not at the end of the file');
    assert.equal(wave.refer(sampleOver(pattern(100, 2)), 0, 44, 10), 10);
    assert.equal(wave.refer(sampleOver(pattern(100, 2)), 0, 54, 10), -1, 'a second time');
  });

  test('takes writes anywhere, the size patches and writes into the sound alike', () => {
    const sample = pattern(2 * MiB, 6);
    const { wave, expected } = referred(sample, 100);
    for (const [at, length] of [[4, 4], [40, 4], [MiB, 10], [expected.length - 2, 5]]) {
      const bytes = pattern(length, at);
      wave.write(bytes, 0, length, at);
      const grown = new Uint8Array(Math.max(expected.length, at + length));
      grown.set(expected);
      grown.set(bytes, at);
      assert.deepEqual(readAll(wave), grown, `a write at ${at}`);
      expected.set(grown.subarray(0, expected.length));
      if (grown.length > expected.length) return;
    }
  });

  test('cut short keeps what is left of the sound, and nothing of it once cut before it', () => {
    const sample = pattern(MiB, 8);
    const { wave, expected } = referred(sample, 60);
    wave.truncate(1000);
    assert.deepEqual(readAll(wave), expected.subarray(0, 1000));
    wave.truncate(20);
    wave.truncate(100);
    const bytes = readAll(wave);
    assert.deepEqual(bytes.subarray(0, 20), expected.subarray(0, 20));
    assert.ok(bytes.subarray(20).every((b) => b === 0));
    assert.equal(wave.refersToSample, false);
  });

  test('becomes a Blob of the header and a slice of the sample file, exactly its bytes', async () => {
    const sample = pattern(MiB + 5, 3);
    const { wave, expected } = referred(sample, 52);
    assert.equal(wave.refersToSample, true);
    const blob = wave.toBlob('audio/wav');
    assert.equal(blob.size, expected.length);
    assert.deepEqual(new Uint8Array(await blob.arrayBuffer()), expected);
  });

  test('a sample shorter than when it was chosen is an I/O error, never fewer bytes', () => {
    // FileReaderSync fails on a changed file; should it ever hand back fewer bytes, that fails too.
    const sample = pattern(1000, 5);
    const { wave } = referred(sample, 52);
    const shrunk = new SampleContents({ size: 1000, slice: (start, end) => ({ start, end }) },
      { readAsArrayBuffer: ({ start }) => sample.slice(start, 500).buffer });
    wave.reference.sample = shrunk;
    assert.equal(wave.read(new Uint8Array(wave.size), 0, wave.size, 0), UNREADABLE);
  });
});
