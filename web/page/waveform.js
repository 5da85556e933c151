// The picture of a row's sound: its envelope drawn on a canvas once the row
// comes into view, a cursor where it plays, and a click that seeks there. The
// sound is read from the WAVE file's Blob in steps, away from the conversion,
// which runs in its worker; pictures are drawn one at a time.
import { element } from './element.js';
import { Envelope, WAVE_HEADER_SIZE, declaredDataLength, readingPlan, sampleLayout } from './envelope.js';
import { durationOf, durationText, peakText } from './format_text.js';

// Slices of a sketch read at once: a read costs about the same whatever its size.
const READS_IN_FLIGHT = 4;
// Between lanes, in CSS pixels.
const LANE_GAP = 4;

const darkScheme = matchMedia('(prefers-color-scheme: dark)');

// Pictures wait while files convert, between one read and the next: their
// reads would compete with the conversion's, and the main thread that hands
// the converter its next file would be busier.
let converterIdle = Promise.resolve();
let resume = null;

export function pausePictures() {
  converterIdle = resume ? converterIdle : new Promise((resolve) => {
    resume = resolve;
  });
}

export function resumePictures() {
  resume?.();
  resume = null;
}

let drawing = Promise.resolve();
const waiting = new WeakMap();
const observer = new IntersectionObserver((entries) => {
  for (const { target, isIntersecting } of entries) {
    if (!isIntersecting) continue;
    observer.unobserve(target);
    const waveform = waiting.get(target);
    // A fault in one picture shows as the page's error and leaves the others to be drawn.
    drawing = drawing.then(() => waveform.draw()).catch(reportError);
  }
}, { rootMargin: '200px 0px' });

export class Waveform {
  // onSeek(seconds): a click on the picture; onUnreadable(): the sound could not be read.
  constructor({ wave, name, format, onSeek, onUnreadable }) {
    this.wave = wave;
    this.name = name;
    this.format = format;
    this.onUnreadable = onUnreadable;
    this.picture = element('div', 'waveform');
    this.canvas = element('canvas', 'wave');
    this.canvas.setAttribute('role', 'img');
    this.cursor = element('div', 'cursor');
    this.cursor.hidden = true;
    this.picture.append(this.canvas, this.cursor);
    // Visible; the canvas's text alternative says the same to a screen reader.
    this.caption = element('span', 'caption');
    this.caption.setAttribute('aria-hidden', 'true');
    this.layout = sampleLayout(format);
    if (!this.layout) {
      this.describe('No picture: this page draws sound of 1 to 32 bits per sample only.');
    } else if (this.layout.frames === 0) {
      this.describe('No sound to draw.');
    } else {
      this.describe('Not drawn yet.');
      this.canvas.addEventListener('click', (event) => {
        if (!(format.sampleRate > 0)) return;
        const fraction = Math.min(1, Math.max(0, event.offsetX / this.canvas.clientWidth));
        onSeek((fraction * this.layout.frames) / format.sampleRate);
      });
      waiting.set(this.picture, this);
      observer.observe(this.picture);
    }
  }

  // What the picture shows, in words: seen beneath it, and heard in its place.
  describe(seen, heard = `Waveform of ${this.name}: ${seen}`) {
    this.caption.textContent = seen;
    this.canvas.setAttribute('aria-label', heard);
  }

  async draw() {
    const columns = Math.round(this.canvas.clientWidth * devicePixelRatio);
    if (!this.picture.isConnected || columns === 0) return;
    let header;
    try {
      await converterIdle;
      header = new Uint8Array(await this.wave.slice(0, WAVE_HEADER_SIZE).arrayBuffer());
    } catch {
      this.onUnreadable();
      return;
    }
    // From here on the picture, its cursor and a click on it cover the sound
    // the header declares.
    this.layout = sampleLayout(this.format, declaredDataLength(header));
    if (this.layout.frames === 0) {
      this.describe('No sound to draw.');
      return;
    }
    const plan = readingPlan(this.layout, columns);
    const envelope = new Envelope(this.layout, columns);
    try {
      await this.read(plan.spans, envelope);
    } catch {
      this.onUnreadable();
      return;
    }
    envelope.fillGaps();
    this.envelope = envelope;
    this.paint();
    darkScheme.addEventListener('change', () => this.paint());
    const duration = durationOf(this.format);
    const length = duration === null ? '' : `, ${durationText(duration)}`;
    const level = envelope.peak > 0 ? `peak ${peakText(envelope.peak)}` : 'silent';
    if (plan.sketch) {
      const parts = `from ${plan.spans.length} parts of the sound: ${level} in those parts`;
      this.describe(`Sketch ${parts}`, `Sketch of the waveform of ${this.name} ${parts}${length}`);
    } else {
      this.describe(`${level[0].toUpperCase()}${level.slice(1)}`, `Waveform of ${this.name}: ${level}${length}`);
    }
    this.picture.classList.add(plan.sketch ? 'sketch' : 'exact');
  }

  // Reads the spans, a few at a time, each decoded as it comes.
  async read(spans, envelope) {
    const { frameBytes } = this.layout;
    let next = 0;
    const reader = async () => {
      while (next < spans.length) {
        await converterIdle;
        const { frame, frames } = spans[next];
        next += 1;
        const start = WAVE_HEADER_SIZE + frame * frameBytes;
        envelope.add(new Uint8Array(await this.wave.slice(start, start + frames * frameBytes).arrayBuffer()), frame);
      }
    };
    await Promise.all(Array.from({ length: Math.min(READS_IN_FLIGHT, spans.length) }, reader));
  }

  // Each column from its lowest to its highest sample, in each lane; in the
  // colour the style sheet gives the canvas for the present scheme.
  paint() {
    const { canvas, envelope } = this;
    const lanes = this.layout.lanes;
    const height = Math.round(canvas.clientHeight * devicePixelRatio);
    canvas.width = envelope.columns;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.fillStyle = getComputedStyle(canvas).color;
    const gap = Math.round(LANE_GAP * devicePixelRatio);
    const laneHeight = Math.floor((height - gap * (lanes - 1)) / lanes);
    const rowOf = (top, value) => top + Math.round(((1 - value) * (laneHeight - 1)) / 2);
    for (let lane = 0; lane < lanes; lane += 1) {
      const top = lane * (laneHeight + gap);
      const low = envelope.low[lane];
      const high = envelope.high[lane];
      for (let column = 0; column < envelope.columns; column += 1) {
        if (high[column] === -Infinity) continue;
        const first = rowOf(top, high[column]);
        context.fillRect(column, first, 1, rowOf(top, low[column]) - first + 1);
      }
    }
  }

  // seconds: where the sound plays; null hides the cursor. The frame that plays
  // is the one drawn there, also where the header declares less sound than the
  // file holds.
  showCursor(seconds) {
    this.cursor.hidden = seconds === null || !this.layout?.frames;
    if (this.cursor.hidden) return;
    const fraction = Math.min(1, (seconds * this.format.sampleRate) / this.layout.frames);
    this.cursor.style.left = `${fraction * 100}%`;
  }
}
