// Hearing and seeing a converted sound in the page, in Debian's Chromium: the
// picture read back from the canvas's pixels, lazily drawn and, for a sound of
// gigabytes, sketched from a bounded read; the play control by mouse and by
// keyboard, one row at a time, and in plain words where the browser cannot play.
//
//   ORVATEL_SITE=build-web/site ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures \
//   node --test tests/web/listen_test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chooseFiles, memoryGrowthDuring, openPage, waitForRows } from './browser.mjs';
import { sparseSample, writeFixtures } from './sample_files.mjs';

const site = path.resolve(process.env.ORVATEL_SITE ?? 'build-web/site');
const screenshots = process.env.ORVATEL_WEB_PLAYING_SCREENSHOTS;
const example = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../examples/chime.iff');

const scratch = mkdtempSync(path.join(tmpdir(), 'orvatel-listen-'));
const fixtures = path.join(scratch, 'samples');
writeFixtures(fixtures);
after(() => rmSync(scratch, { recursive: true, force: true }));

const MiB = 2 ** 20;
const GiB = 2 ** 30;
const sample = (name) => path.join(fixtures, name);

// The selector of the row at place (1 for the first).
const rowAt = (place) => `#results .result:nth-child(${place})`;

// The selector of the row of the sample file `name`.
async function rowOf(page, name) {
  const index = await page.$$eval('#results .name', (names, wanted) => names.findIndex((e) => e.textContent === wanted),
    name);
  assert.ok(index >= 0, `no row for ${name}`);
  return rowAt(index + 1);
}

// Brings the row of `name` into view and waits until its picture is drawn,
// exactly or as a sketch; its selector.
async function waitForPicture(page, name, timeout = 30_000) {
  const selector = await rowOf(page, name);
  await page.$eval(selector, (e) => e.scrollIntoView({ block: 'nearest' }));
  await page.waitForSelector(`${selector} .waveform.exact, ${selector} .waveform.sketch`, { timeout });
  return selector;
}

// The picture as painted: for each pixel column, the runs of painted rows,
// [first, last], from the top.
async function paintedRuns(page, selector) {
  return page.$eval(`${selector} canvas.wave`, (canvas) => {
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const columns = [];
    for (let x = 0; x < width; x += 1) {
      const runs = [];
      for (let y = 0; y < height; y += 1) {
        if (pixels[(y * width + x) * 4 + 3] === 0) continue;
        const last = runs.at(-1);
        if (last && last[1] === y - 1) last[1] = y;
        else runs.push([y, y]);
      }
      columns.push(runs);
    }
    return { height, columns };
  });
}

// Counts what the page reads of any Blob larger than `largerThan` bytes, and of
// the parts sliced off it: the bytes sliced off, and the bytes its reads return.
async function countReads(page, largerThan = 0) {
  await page.evaluateOnNewDocument((threshold) => {
    window.sliced = 0;
    window.read = 0;
    const parts = new WeakSet();
    const counted = (blob) => blob.size > threshold || parts.has(blob);
    const { slice, arrayBuffer } = Blob.prototype;
    Blob.prototype.slice = function countedSlice(...args) {
      const part = slice.apply(this, args);
      if (counted(this)) {
        parts.add(part);
        window.sliced += part.size;
      }
      return part;
    };
    Blob.prototype.arrayBuffer = async function countedRead() {
      const bytes = await arrayBuffer.call(this);
      if (counted(this)) window.read += bytes.byteLength;
      return bytes;
    };
  }, largerThan);
  await page.reload({ waitUntil: 'load' });
}

// What a screen reader hears of a row's picture: its slider's description.
const heard = (page, selector) => page.$eval(`${selector} canvas.wave`,
  (c) => document.getElementById(c.getAttribute('aria-describedby')).textContent);

const pressed = (page, selector) => page.$eval(`${selector} button.play`, (b) => b.getAttribute('aria-pressed'));
const waitForPressed = (page, selector, state) => page.waitForFunction(
  (wanted, value) => document.querySelector(`${wanted} button.play`).getAttribute('aria-pressed') === value,
  { timeout: 10_000 }, selector, state);
const elapsed = (page, selector) => page.$eval(`${selector} .elapsed`, (e) => e.textContent);
const announced = (page) => page.$eval('#announcer', (e) => e.textContent);
// Seconds on the row's clock: "0:07.5 / 0:10.0" gives 7.5.
const clockSeconds = (text) => text.split(' / ')[0].split(':').reduce((sum, part) => sum * 60 + Number(part), 0);

async function waitForClock(page, selector, atLeast, timeout = 15_000) {
  await page.waitForFunction((wanted, least) => {
    const text = document.querySelector(`${wanted} .elapsed`).textContent;
    return text.split(' / ')[0].split(':').reduce((sum, part) => sum * 60 + Number(part), 0) >= least;
  }, { timeout, polling: 50 }, selector, atLeast);
}

describe('sounds in the page', () => {
  const SQUARES = [8, 16, 24, 32].map((bits) => `square ${bits} bits.iff`);
  // One tone as it is, of an odd length with its pad byte, and with a chunk after it.
  const TONES = ['tone.iff', 'tone of odd length.iff', 'tone then a chunk.iff'];
  const CHOSEN = ['chime.iff', 'beats.iff', '64 bits.iff', '40 channels.iff', 'no sound.iff', ...SQUARES,
    'one channel silent.iff', 'six channels.iff', ...TONES, 'data first.iff'];
  let session;
  let chime;
  let beats;
  before(async () => {
    session = await openPage(site);
    await countReads(session.page);
    await chooseFiles(session.page, CHOSEN.map((name) => (name === 'chime.iff' ? example : sample(name))));
    await waitForRows(session.page, CHOSEN.length);
    chime = await waitForPicture(session.page, 'chime.iff');
    beats = await waitForPicture(session.page, 'beats.iff');
  });
  after(async () => session.close());

  test('a picture is drawn only once its row comes into view, with its peak and duration in words', async () => {
    const { page } = session;
    const last = rowAt(CHOSEN.length);
    const readBefore = await page.evaluate(() => window.read);
    assert.equal(await page.$eval(`${last} .caption`, (e) => e.textContent), 'Not drawn yet.');
    await waitForPicture(page, 'data first.iff');
    // Its sound, 1600 bytes, was read only now.
    assert.ok(await page.evaluate(() => window.read) - readBefore >= 1600);
    assert.equal(await heard(page, chime), 'Waveform of chime.wav: peak -5.6 dBFS, 1.50 s');
    assert.equal(await page.$eval(`${chime} .caption`, (e) => e.textContent), 'Peak -5.6 dBFS');
  });

  test('a square wave at full scale fills each column of its first half; its silent half is one middle row', async () => {
    for (const name of SQUARES) {
      const selector = await waitForPicture(session.page, name);
      const { height, columns } = await paintedRuns(session.page, selector);
      const middle = columns.length / 2;
      for (const [x, runs] of columns.entries()) {
        if (x < middle - 1) assert.deepEqual(runs, [[0, height - 1]], `${name}: column ${x}`);
        if (x > middle + 1) {
          assert.equal(runs.length, 1, `${name}: column ${x}`);
          assert.equal(runs[0][0], runs[0][1], `${name}: column ${x}`);
          assert.ok(Math.abs(runs[0][0] - (height - 1) / 2) <= 0.5, `${name}: column ${x} at row ${runs[0][0]}`);
        }
      }
      assert.equal(await heard(session.page, selector),
        `Waveform of ${name.replace('.iff', '.wav')}: peak 0.0 dBFS, 1.00 s`);
    }
  });

  test('two channels get a lane each, a silent one flat; six channels share one lane of their mix', async () => {
    const stereo = await paintedRuns(session.page, await waitForPicture(session.page, 'one channel silent.iff'));
    for (const [x, runs] of stereo.columns.entries()) {
      assert.equal(runs.length, 2, `column ${x}: ${JSON.stringify(runs)}`);
      const [loud, silent] = runs;
      const lane = loud[1] + 1;
      // The loud lane from its top to its bottom, half of the picture but the gap.
      assert.equal(loud[0], 0, `column ${x}`);
      assert.ok(lane >= 0.4 * stereo.height && lane <= 0.5 * stereo.height, `column ${x}: lane of ${lane}`);
      // The silent lane, as tall, at the bottom: one row in its middle.
      assert.equal(silent[0], silent[1], `column ${x}`);
      assert.ok(Math.abs(silent[0] - (stereo.height - lane / 2)) <= 1, `column ${x}: silence at ${silent[0]}`);
    }
    // Three channels at full scale and three silent mix to half the scale.
    const six = await paintedRuns(session.page, await waitForPicture(session.page, 'six channels.iff'));
    const quarter = (six.height - 1) / 4;
    for (const [x, runs] of six.columns.entries()) {
      assert.equal(runs.length, 1, `column ${x}`);
      assert.ok(Math.abs(runs[0][0] - quarter) <= 1 && Math.abs(runs[0][1] - 3 * quarter) <= 1,
        `column ${x}: ${runs[0]}`);
    }
  });

  test('a picture and its peak are of the sound the header declares: no pad byte, no chunk after it', async () => {
    for (const name of TONES) {
      const selector = await waitForPicture(session.page, name);
      // 100 of 128 at 8 bits; a byte 0 past the sound would read as full scale.
      assert.equal(await session.page.$eval(`${selector} .caption`, (e) => e.textContent), 'Peak -2.1 dBFS', name);
      const { height, columns } = await paintedRuns(session.page, selector);
      for (const [x, runs] of columns.entries()) {
        assert.ok(runs.length > 0 && runs[0][0] > 0 && runs.at(-1)[1] < height - 1, `${name}: column ${x}: ${runs}`);
      }
    }
  });

  test('follows the scheme: drawn in the page\'s colour for light and for dark', async () => {
    const { page } = session;
    const selector = await waitForPicture(page, SQUARES[1]);
    // The top left pixel, painted, once it has the colour the style sheet gives.
    const painted = async () => {
      const handle = await page.waitForFunction((canvas) => {
        const pixel = canvas.getContext('2d').getImageData(0, 0, 1, 1).data;
        const colour = `rgb(${pixel[0]}, ${pixel[1]}, ${pixel[2]})`;
        return pixel[3] === 255 && colour === getComputedStyle(canvas).color && colour;
      }, { timeout: 5_000 }, await page.$(`${selector} canvas.wave`));
      return handle.jsonValue();
    };
    const light = await painted();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    try {
      assert.notEqual(await painted(), light);
    } finally {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    }
  });

  test('play starts the sound and its clock, to the end; the element\'s duration is the row\'s', async () => {
    const { page } = session;
    assert.equal(await page.$(`${chime} audio`), null, 'an <audio> element before play was pressed');
    assert.equal(await elapsed(page, chime), '0:00.0 / 0:01.5');
    await page.click(`${chime} button.play`);
    await waitForClock(page, chime, 0.3);
    assert.equal(await pressed(page, chime), 'true');
    assert.equal(await announced(page), 'Playing chime.wav');
    const { duration, cursor } = await page.$eval(chime, (e) => ({
      duration: e.querySelector('audio').duration,
      cursor: e.querySelector('.cursor').hidden ? null : parseFloat(e.querySelector('.cursor').style.left),
    }));
    const summary = await page.$eval(`${chime} .format`, (e) => e.textContent);
    assert.equal(`${duration.toFixed(2)} s`, summary.split(', ').at(-1));
    assert.ok(cursor > 0 && cursor < 100, `the cursor at ${cursor} %`);
    await page.waitForFunction((e) => document.querySelector('#announcer').textContent === 'chime.wav played to the end',
      { timeout: 10_000 }, chime);
    assert.equal(await pressed(page, chime), 'false');
  });

  test('a click on the picture seeks there', async () => {
    const { page } = session;
    const box = await (await page.$(`${beats} canvas.wave`)).boundingBox();
    await page.mouse.click(box.x + box.width * 0.75, box.y + box.height / 2);
    await waitForClock(page, beats, 7.4);
    const at = clockSeconds(await elapsed(page, beats));
    assert.ok(at < 8.5, `the clock at ${at} s after a click at 7.5 s of 10`);
    const cursor = await page.$eval(`${beats} .cursor`, (e) => parseFloat(e.style.left));
    assert.ok(cursor >= 74 && cursor < 85, `the cursor at ${cursor} %`);
    await page.click(`${beats} button.play`);
    await waitForPressed(page, beats, 'false');
  });

  test('works from the keyboard alone, and a second row\'s play stops the first', async () => {
    const { page } = session;
    await page.$eval('#choose-files', (e) => e.focus());
    const focusOn = async (name) => {
      for (let i = 0; i < 20 && await page.evaluate(() => document.activeElement.textContent) !== name; i += 1) {
        await page.keyboard.press('Tab');
      }
      assert.equal(await page.evaluate(() => document.activeElement.textContent), name);
    };
    await focusOn('Play chime.wav');
    await page.keyboard.press('Enter');
    await waitForPressed(page, chime, 'true');
    await page.keyboard.press('Space');
    await waitForPressed(page, chime, 'false');
    assert.match(await announced(page), /^Paused chime\.wav at 0:0\d\.\d$/);
    await page.keyboard.press('Enter');
    await focusOn('Play beats.wav');
    await page.keyboard.press('Enter');
    await waitForClock(page, beats, 0.2);
    assert.equal(await pressed(page, beats), 'true');
    assert.equal(await pressed(page, chime), 'false');
    assert.equal(await page.$(`${chime} audio`), null, 'the first row still holds its sound');
    assert.equal(await elapsed(page, chime), '0:00.0 / 0:01.5');
    assert.equal(await announced(page), 'Playing beats.wav');
    await page.keyboard.press('Enter');
    await waitForPressed(page, beats, 'false');
  });

  // The tone lasts a minute: an arrow moves it by 5 s, a page by a tenth, 6 s.
  const TONE_SECONDS = 60;
  const TONE_KEYS = {
    ArrowRight: (at) => at + 5, ArrowUp: (at) => at + 5, ArrowLeft: (at) => at - 5, ArrowDown: (at) => at - 5,
    PageUp: (at) => at + 6, PageDown: (at) => at - 6, Home: () => 0, End: () => TONE_SECONDS,
  };

  // Records, for each key pressed in the page and each pointer event on the
  // row's picture, the element's position just before the page's own handlers
  // ran and just after, in the same task, with what the slider then says.
  async function recordMoves(page, selector) {
    await page.evaluate((row) => {
      window.moves = [];
      if (window.recording === row) return;
      window.recording = row;
      let before = null;
      const position = () => document.querySelector(`${row} audio`)?.currentTime ?? null;
      const record = (event) => {
        const slider = document.querySelector(`${row} canvas.wave`);
        const audio = document.querySelector(`${row} audio`);
        window.moves.push({
          type: event.type, key: event.key, before, after: position(), playing: Boolean(audio && !audio.paused),
          text: slider.getAttribute('aria-valuetext'), now: Number(slider.getAttribute('aria-valuenow')),
          cursor: parseFloat(document.querySelector(`${row} .cursor`).style.left),
        });
      };
      for (const type of ['keydown', 'pointerdown', 'pointermove']) {
        window.addEventListener(type, () => { before = position(); }, true);
        window.addEventListener(type, record);
      }
    }, selector);
  }
  const lastMove = (page) => page.evaluate(() => window.moves.at(-1));

  // The move's position as the slider says it ("0:21.0 of 1:00.0") and draws
  // it, and the element's, agree.
  function assertShown(move, what) {
    const [at, of] = move.text.split(' of ');
    assert.equal(of, '1:00.0', what);
    assert.ok(Math.abs(clockSeconds(at) - move.after) < 0.1, `${what}: ${move.text} at ${move.after} s`);
    assert.ok(Math.abs(move.now - move.after) < 0.1, `${what}: aria-valuenow ${move.now} at ${move.after} s`);
    assert.ok(Math.abs(move.cursor - (100 * move.after) / TONE_SECONDS) < 0.2,
      `${what}: the cursor at ${move.cursor} %`);
  }

  test('the picture is a slider: Tab from play reaches it, and its keys move the sound, playing or paused',
    async () => {
      const { page } = session;
      const tone = await waitForPicture(page, 'tone.iff');
      const focused = () => page.evaluate(() => ({
        role: document.activeElement.getAttribute('role'), name: document.activeElement.getAttribute('aria-label'),
      }));
      await page.focus(`${tone} button.play`);
      await page.keyboard.press('Tab');
      assert.deepEqual(await focused(), { role: 'slider', name: 'Position in tone.wav' });
      assert.deepEqual(await page.$eval(`${tone} canvas.wave`, (c) => [c.getAttribute('aria-valuemin'),
        c.getAttribute('aria-valuemax'), c.getAttribute('aria-valuetext'), c.getAttribute('aria-disabled')]),
      ['0', '60', '0:00.0 of 1:00.0', null]);

      // Not yet heard: a key moves where it starts, and starts nothing.
      await page.keyboard.press('ArrowRight');
      assert.equal(await page.$(`${tone} audio`), null, 'a key started the sound');
      assert.equal(await page.$eval(`${tone} canvas.wave`, (c) => c.getAttribute('aria-valuetext')),
        '0:05.0 of 1:00.0');
      assert.equal(await elapsed(page, tone), '0:05.0 / 1:00.0');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      await page.keyboard.press('Enter');
      await page.waitForFunction((row) => {
        const audio = document.querySelector(`${row} audio`);
        return audio && !audio.paused && audio.currentTime > 0;
      }, { timeout: 10_000, polling: 'raf' }, tone);
      const started = await page.$eval(`${tone} audio`, (a) => a.currentTime);
      assert.ok(started >= 5, `played from ${started} s`);

      await recordMoves(page, tone);
      const press = async (key, playing) => {
        await page.keyboard.press(key);
        const move = await lastMove(page);
        const want = Math.min(TONE_SECONDS, Math.max(0, TONE_KEYS[key](move.before)));
        const what = `${key} from ${move.before} s, ${playing ? 'playing' : 'paused'}`;
        assert.equal(move.key, key);
        assert.ok(Math.abs(move.after - want) < 0.05, `${what}: at ${move.after} s, not ${want}`);
        assertShown(move, what);
        return move;
      };
      await page.keyboard.press('Tab');
      assert.equal((await focused()).role, 'slider');
      const PLAYING = ['ArrowRight', 'ArrowRight', 'PageUp', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'PageDown', 'Home'];
      for (const key of PLAYING) {
        assert.ok((await press(key, true)).playing, `${key} stopped the sound`);
      }
      const toPlayButton = async (key) => {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        await page.keyboard.press(key);
        await page.keyboard.press('Tab');
      };
      await toPlayButton('Space');
      await waitForPressed(page, tone, 'false');
      for (const key of ['End', 'Home', 'ArrowRight', 'PageUp', 'ArrowLeft', 'ArrowDown', 'PageDown', 'ArrowUp']) {
        assert.equal((await press(key, false)).playing, false, `${key} started the sound`);
      }
      // Played from there, End goes to the very end, and the sound ends.
      await toPlayButton('Enter');
      await waitForPressed(page, tone, 'true');
      await press('End', true);
      await page.waitForFunction(
        () => document.querySelector('#announcer').textContent === 'tone.wav played to the end', { timeout: 10_000 });
      assert.equal(await page.$eval(`${tone} audio`, (a) => a.currentTime), TONE_SECONDS);
    });

  test('a pointer pressed and dragged on the picture seeks, also once it has left the picture', async () => {
    const { page } = session;
    const tone = await waitForPicture(page, 'tone.iff');
    // Heard, then paused: a pointer that seeks starts nothing.
    await page.click(`${tone} button.play`);
    await waitForPressed(page, tone, 'true');
    await page.click(`${tone} button.play`);
    await waitForPressed(page, tone, 'false');
    await recordMoves(page, tone);
    const box = await (await page.$(`${tone} canvas.wave`)).boundingBox();
    const y = box.y + box.height / 2;
    const at = (fraction) => box.x + box.width * fraction;
    const STEPS = [
      { act: () => page.mouse.move(at(0.2), y), type: 'pointermove', seconds: null },
      { act: () => page.mouse.down(), type: 'pointerdown', seconds: 12 },
      { act: () => page.mouse.move(at(0.5), y), type: 'pointermove', seconds: 30 },
      { act: () => page.mouse.move(at(1) + 40, y + 60), type: 'pointermove', seconds: 60 },
      { act: () => page.mouse.move(at(0) - 40, y), type: 'pointermove', seconds: 0 },
      { act: () => page.mouse.move(at(0.8), y), type: 'pointermove', seconds: 48 },
      { act: () => page.mouse.up(), type: 'pointerup', seconds: null },
      { act: () => page.mouse.move(at(0.3), y), type: 'pointermove', seconds: null },
    ];
    let position = await page.$eval(`${tone} audio`, (a) => a.currentTime);
    for (const [index, { act, type, seconds }] of STEPS.entries()) {
      const recorded = await page.evaluate(() => window.moves.length);
      await act();
      const move = await lastMove(page);
      const what = `step ${index}, ${type}`;
      if (seconds === null) {
        // Not pressed: the pointer passes over and nothing moves.
        assert.equal(await page.$eval(`${tone} audio`, (a) => a.currentTime), position, what);
        continue;
      }
      assert.ok(await page.evaluate(() => window.moves.length) > recorded, `${what}: no event`);
      assert.equal(move.type, type, what);
      // A pixel of the picture is a tenth of a second or so.
      assert.ok(Math.abs(move.after - seconds) < 0.25, `${what}: at ${move.after} s, not ${seconds}`);
      assert.equal(move.playing, false, `${what}: the sound started`);
      assertShown(move, what);
      position = move.after;
    }
  });

  test('a format the browser cannot play says so in plain words; its slider stays, at rest', async () => {
    const { page } = session;
    // Its slider as a screen reader and the keys find it: the state and value.
    const slider = (selector) => page.$eval(`${selector} canvas.wave`, (c) => ({
      disabled: c.getAttribute('aria-disabled'), text: c.getAttribute('aria-valuetext'), focusable: c.tabIndex === 0,
    }));
    // A click and keys on it, which would move a sound that plays.
    const tryToMove = async (selector) => {
      await page.click(`${selector} canvas.wave`);
      await page.focus(`${selector} canvas.wave`);
      for (const key of ['End', 'ArrowRight', 'PageUp']) await page.keyboard.press(key);
    };
    const CASES = [
      { name: '64 bits.iff', words: 'This browser cannot play WAVE files of 1 channel, 8000 Hz, 64 bits per sample.',
        picture: 'No picture: this page draws sound of 1 to 32 bits per sample only.', movableBefore: false },
      { name: '40 channels.iff', words: 'This browser cannot play WAVE files of 40 channels, 8000 Hz, 16 bits per sample.',
        picture: 'Peak 0.0 dBFS', movableBefore: true },
    ];
    for (const { name, words, picture, movableBefore } of CASES) {
      const selector = await rowOf(page, name);
      assert.equal((await slider(selector)).disabled, movableBefore ? null : 'true', name);
      await page.click(`${selector} button.play`);
      await page.waitForSelector(`${selector} .elapsed.cannot`, { timeout: 10_000 });
      assert.equal(await elapsed(page, selector), words, name);
      assert.equal(await announced(page), `${name.replace('.iff', '.wav')}: ${words}`);
      assert.ok(await page.$eval(`${selector} button.play`, (b) => b.disabled), name);
      assert.equal(await page.$eval(`${selector} .caption`, (e) => e.textContent), picture, name);
      await tryToMove(selector);
      assert.deepEqual(await slider(selector), { disabled: 'true', text: '0:00.0 of 0:00.1', focusable: true }, name);
      assert.equal(await elapsed(page, selector), words, name);
      assert.equal(await page.$(`${selector} audio`), null, name);
    }
    // No sound at all is known before anything is pressed.
    const empty = await rowOf(page, 'no sound.iff');
    assert.equal(await elapsed(page, empty), 'This WAVE file holds no sound.');
    assert.ok(await page.$eval(`${empty} button.play`, (b) => b.disabled));
    await tryToMove(empty);
    assert.deepEqual(await slider(empty), { disabled: 'true', text: '0:00.0 of 0:00.0', focusable: true });
    assert.equal(await elapsed(page, empty), 'This WAVE file holds no sound.');
    assert.deepEqual(session.errors, []);
  });

  test('looks as the page does, light and dark', { skip: !screenshots && 'ORVATEL_WEB_PLAYING_SCREENSHOTS unset' },
    async () => {
      const { page } = session;
      await page.click(`${beats} button.play`);
      await waitForClock(page, beats, 1);
      // The first two rows, the second playing, with a margin of the page around.
      const clip = await page.evaluate((from, to) => {
        const first = document.querySelector(from).getBoundingClientRect();
        const last = document.querySelector(to).getBoundingClientRect();
        return { x: first.x + scrollX - 16, y: first.y + scrollY - 16, width: first.width + 32, height: last.bottom - first.y + 32 };
      }, chime, beats);
      for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await page.screenshot({ path: path.join(screenshots, `web-playing-${scheme}.png`), clip });
      }
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
      await page.click(`${beats} button.play`);
    });
});

describe('a sound of 3.9 GiB', () => {
  test('is sketched within seconds from at most 2 MiB, and plays and seeks as a stream, in flat memory', async () => {
    const big = sparseSample(fixtures, 'nearly 4 GiB.iff', Math.floor(3.9 * GiB), { declaresAll: true });
    const session = await openPage(site);
    const { page, browser } = session;
    const reads = () => page.evaluate(() => ({ sliced: window.sliced, read: window.read }));
    try {
      await countReads(page, GiB);
      // Small sounds above it keep its row out of view until it is scrolled to;
      // one of them played loads the media code, so that what grows after is the
      // large sound's.
      await chooseFiles(page, [example, example, example, example, big]);
      await waitForRows(page, 5);
      await page.click(`${rowAt(1)} button.play`);
      await waitForClock(page, rowAt(1), 0.2);
      await page.click(`${rowAt(1)} button.play`);
      const large = rowAt(5);
      assert.equal(await page.$eval(`${large} .caption`, (e) => e.textContent), 'Not drawn yet.');

      const before = await reads();
      let took;
      const sketch = await memoryGrowthDuring(browser, async () => {
        const started = Date.now();
        await waitForPicture(page, 'nearly 4 GiB.iff', 60_000);
        took = Date.now() - started;
      });
      const after = await reads();
      const sliced = after.sliced - before.sliced;
      const read = after.read - before.read;
      console.log(`the 3.9 GiB sketch: drawn in ${took} ms from ${sliced} bytes sliced off and ${read} bytes read; `
        + `the page's memory grew by ${(sketch.growth / MiB).toFixed(1)} MiB`);
      assert.ok(read > 0 && read <= 2 * MiB && sliced <= 2 * MiB, `${sliced} bytes sliced off, ${read} read`);
      assert.match(await page.$eval(`${large} .caption`, (e) => e.textContent),
        /^Sketch from \d+ parts of the sound: silent in those parts$/);
      assert.match(await heard(page, large),
        /^Sketch of the waveform of nearly 4 GiB\.wav from \d+ parts of the sound: silent in those parts, 395 min /);

      const playing = await memoryGrowthDuring(browser, async () => {
        await page.click(`${large} button.play`);
        await waitForClock(page, large, 1);
        const box = await (await page.$(`${large} canvas.wave`)).boundingBox();
        await page.mouse.click(box.x + box.width * 0.9, box.y + box.height / 2);
        // Near nine tenths of 6 h 35 min, and playing on from there.
        const whole = clockSeconds((await elapsed(page, large)).split(' / ')[1]);
        await waitForClock(page, large, 0.89 * whole);
        const at = clockSeconds(await elapsed(page, large));
        await waitForClock(page, large, at + 2);
        assert.ok(at < 0.91 * whole, `at ${at} s of ${whole}`);
      });
      console.log(`playing 3.9 GiB: the page's memory grew by ${(playing.growth / MiB).toFixed(1)} MiB`);
      // The renderer's own swings (scrolling, the media cache, garbage not yet
      // collected) reach some 30 MiB here; reading the sound, or a good part of
      // it, would far exceed this.
      assert.ok(sketch.growth < 64 * MiB, `the sketch: ${(sketch.growth / MiB).toFixed(1)} MiB`);
      assert.ok(playing.growth < 64 * MiB, `playing: ${(playing.growth / MiB).toFixed(1)} MiB`);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
      rmSync(big);
    }
  });
});
