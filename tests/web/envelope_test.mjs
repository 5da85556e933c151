// What the page reads to draw a sound, without a browser: a sound up to the
// exact limit whole, in steps; a larger one in evenly spaced slices that stay
// within the sketch's bytes whatever its frames, few or many, small or large;
// and only the sound the header declares, whatever follows it in the file.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  EXACT_LIMIT, Envelope, SKETCH_BYTES, WAVE_HEADER_SIZE, declaredDataLength, readingPlan, sampleLayout,
} from '../../web/page/envelope.js';

const layout = (channels, bitsPerSample, sampleBytes) => sampleLayout({ channels, bitsPerSample, sampleBytes });

test('a sound up to the exact limit is read whole, each frame once, in order', () => {
  for (const sound of [layout(1, 16, 2), layout(2, 24, EXACT_LIMIT), layout(3, 8, 5 * 2 ** 20 + 7)]) {
    const { sketch, spans } = readingPlan(sound, 646);
    assert.equal(sketch, false);
    let next = 0;
    for (const { frame, frames } of spans) {
      assert.equal(frame, next);
      next += frames;
    }
    assert.equal(next, sound.frames);
  }
});

test('a larger sound is sketched from evenly spaced slices within the sketch\'s bytes', () => {
  const CASES = [
    { sound: layout(2, 16, EXACT_LIMIT + 4), columns: 646 },
    { sound: layout(2, 16, Math.floor(3.9 * 2 ** 30)), columns: 1292 },
    // Frames of 256 KiB: fewer slices than columns, one frame each.
    { sound: layout(65535, 32, 2 ** 32 - 1), columns: 646 },
    // Slices that would fill the sketch's bytes to the last, leaving none for the header.
    { sound: layout(2, 16, 2 ** 30), columns: 512 },
  ];
  for (const { sound, columns } of CASES) {
    const { sketch, spans } = readingPlan(sound, columns);
    assert.equal(sketch, true);
    const bytes = spans.reduce((sum, span) => sum + span.frames * sound.frameBytes, 0);
    assert.ok(WAVE_HEADER_SIZE + bytes <= SKETCH_BYTES && bytes > SKETCH_BYTES / 2, `${bytes} bytes`);
    assert.ok(spans.length <= columns);
    const gaps = spans.slice(1).map((span, index) => span.frame - spans[index].frame);
    assert.ok(Math.max(...gaps) - Math.min(...gaps) <= 1, 'evenly spaced');
    assert.ok(spans[0].frame >= 0 && spans.at(-1).frame + spans.at(-1).frames <= sound.frames);
  }
});

test('no picture where samples are wider than 32 bits or there are no channels', () => {
  assert.equal(layout(1, 64, 800), null);
  assert.equal(layout(0, 16, 800), null);
  assert.equal(layout(1, 0, 800), null);
});

// A WAVE file as the page makes one: its header, declaring `declared` bytes of
// 8-bit mono sound at 8000 Hz, then the bytes that follow the sample's data
// chunk header, the sound and whatever comes after it.
function waveFile(declared, ...parts) {
  const text = (string) => [...string].map((c) => c.charCodeAt(0));
  const little = (value, bytes) => Array.from({ length: bytes }, (_, i) => (value >>> (8 * i)) & 0xff);
  const body = parts.flatMap((part) => [...part]);
  return Uint8Array.from([...text('RIFF'), ...little(36 + body.length, 4), ...text('WAVEfmt '), ...little(16, 4),
    ...little(1, 2), ...little(1, 2), ...little(8000, 4), ...little(8000, 4), ...little(1, 2), ...little(8, 2),
    ...text('data'), ...little(declared, 4), ...body]);
}

// A sine of amplitude 100 of 128, unsigned: from 28 to 228.
const tone = (frames) => Array.from({ length: frames },
  (_, i) => Math.round(128 + 100 * Math.sin((2 * Math.PI * i) / 32)));

// The envelope of a WAVE file as the page draws it: the header read for the
// data length, then each span of the plan.
function envelopeOf(wave, columns) {
  const format = { channels: 1, bitsPerSample: 8, sampleBytes: wave.length - WAVE_HEADER_SIZE };
  const sound = sampleLayout(format, declaredDataLength(wave.subarray(0, WAVE_HEADER_SIZE)));
  const envelope = new Envelope(sound, columns);
  for (const { frame, frames } of readingPlan(sound, columns).spans) {
    envelope.add(wave.subarray(WAVE_HEADER_SIZE + frame, WAVE_HEADER_SIZE + frame + frames), frame);
  }
  envelope.fillGaps();
  return { sound, envelope };
}

test('the picture is of the sound the header declares: no pad byte, no chunk after it, no more than the file holds',
  () => {
  const CASES = [
    { name: 'as declared', wave: waveFile(8000, tone(8000)), frames: 8000 },
    // The sample's data chunk is evened by a byte 0, which reads as full scale.
    { name: 'an odd length and its pad byte', wave: waveFile(8001, tone(8001), [0]), frames: 8001 },
    { name: 'a chunk after the data', wave: waveFile(8000, tone(8000), [...'NOTE'].map((c) => c.charCodeAt(0)),
      [0, 0, 0, 4], [1, 2, 3, 4]), frames: 8000 },
    { name: 'fewer bytes than declared', wave: waveFile(9000, tone(5001)), frames: 5001 },
  ];
  for (const { name, wave, frames } of CASES) {
    const { sound, envelope } = envelopeOf(wave, 300);
    assert.equal(sound.frames, frames, name);
    assert.equal(envelope.peak, 100 / 128, name);
  }
});
