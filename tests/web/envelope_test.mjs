// What the page reads to draw a sound, without a browser: a sound up to the
// exact limit whole, in steps; a larger one in evenly spaced slices that stay
// within the sketch's bytes whatever its frames, few or many, small or large.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { EXACT_LIMIT, SKETCH_BYTES, readingPlan, sampleLayout } from '../../web/page/envelope.js';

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
  ];
  for (const { sound, columns } of CASES) {
    const { sketch, spans } = readingPlan(sound, columns);
    assert.equal(sketch, true);
    const bytes = spans.reduce((sum, span) => sum + span.frames * sound.frameBytes, 0);
    assert.ok(bytes <= SKETCH_BYTES && bytes > SKETCH_BYTES / 2, `${bytes} bytes`);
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
