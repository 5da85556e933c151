// The picture of a row's sound: its envelope drawn on a canvas once the row
// comes into view, and a cursor where it plays. The canvas is the row's
// position slider, in seconds: the keys move it, and a pointer pressed or
// dragged on it seeks there. The sound is read from the WAVE file's Blob in
// steps, away from the conversion, which runs in its worker; pictures are drawn
// one at a time.
import { element } from './element.js';
import { Envelope, WAVE_HEADER_SIZE, declaredDataLength, readingPlan, sampleLayout } from './envelope.js';
import { clockText, durationOf, durationText, peakText } from './format_text.js';

// Slices of a sketch read at once: a read costs about the same whatever its size.
const READS_IN_FLIGHT = 4;
// Between lanes, in CSS pixels.
const LANE_GAP = 4;
// An arrow key's step, in seconds; a sound shorter than ten steps moves by a tenth.
const ARROW_STEP = 5;

// Each picture's words for a screen reader lie in an element of its own id.
let described = 0;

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
    waveform.undrawn = false;
    // A fault in one picture shows as the page's error and leaves the others to be drawn.
    drawing = drawing.then(() => waveform.draw()).catch(reportError);
  }
}, { rootMargin: '200px 0px' });

export class Waveform {
  // onSeek(seconds): the pointer on the picture, which starts a row not yet
  // heard, as a click on it always has; onMove(seconds): a key, which moves the
  // sound without starting it; position(): where the sound stands, in seconds;
  // onUnreadable(): the sound could not be read.
  constructor({ wave, name, format, onSeek, onMove, position, onUnreadable }) {
    Object.assign(this, { wave, name, format, onSeek, onMove, position, onUnreadable });
    this.picture = element('div', 'waveform');
    this.canvas = element('canvas', 'wave');
    this.canvas.tabIndex = 0;
    this.canvas.setAttribute('role', 'slider');
    this.canvas.setAttribute('aria-label', `Position in ${name}`);
    this.canvas.setAttribute('aria-valuemin', '0');
    this.description = element('span', 'unseen');
    described += 1;
    this.description.id = `waveform-words-${described}`;
    this.canvas.setAttribute('aria-describedby', this.description.id);
    this.cursor = element('div', 'cursor');
    this.cursor.hidden = true;
    this.picture.append(this.canvas, this.cursor, this.description);
    // Visible; the slider's description says the same to a screen reader.
    this.caption = element('span', 'caption');
    this.caption.setAttribute('aria-hidden', 'true');
    this.refused = false;
    this.measure(sampleLayout(format));
    this.canvas.addEventListener('keydown', (event) => this.key(event));
    if (!this.layout) {
      this.describe('No picture: this page draws sound of 1 to 32 bits per sample only.');
    } else if (this.layout.frames === 0) {
      this.describe('No sound to draw.');
    } else {
      this.describe('Not drawn yet.');
      this.canvas.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 || !this.movable) return;
        this.canvas.setPointerCapture(event.pointerId);
        this.point(event);
      });
      this.canvas.addEventListener('pointermove', (event) => {
        if (this.canvas.hasPointerCapture(event.pointerId)) this.point(event);
      });
      this.undrawn = true;
      waiting.set(this.picture, this);
    }
  }

  // Whether the browser draws the picture's row at all (it skips a row far
  // off the screen): only then is the picture watched for coming into view, so
  // that watching costs a frame as much with thousands of rows as with ten.
  rowShown(shown) {
    if (!this.undrawn) return;
    if (shown) observer.observe(this.picture);
    else observer.unobserve(this.picture);
  }

  // The sound's frames as drawn, and so the slider's length: those the file
  // holds until its header is read, then those the header declares. Sound
  // that cannot be drawn has no position to move to; its slider gives the
  // format's length.
  measure(layout) {
    this.layout = layout;
    const { sampleRate } = this.format;
    this.drawable = Boolean(layout?.frames) && sampleRate > 0;
    this.length = this.drawable ? layout.frames / sampleRate : durationOf(this.format) ?? 0;
    this.canvas.setAttribute('aria-valuemax', String(Math.round(this.length * 1000) / 1000));
    this.showValue(this.shown ?? 0);
    if (this.movable) this.canvas.removeAttribute('aria-disabled');
    else this.canvas.setAttribute('aria-disabled', 'true');
  }

  // Whether the position can move: a sound to draw, which the browser has not refused.
  get movable() {
    return this.drawable && !this.refused;
  }

  // The browser cannot play the sound: the slider stays, at rest.
  disable() {
    this.refused = true;
    this.measure(this.layout);
  }

  // Arrows by a step (Up and Right forward), Page Up and Page Down by a tenth,
  // Home and End to the ends. At rest, the slider's keys do nothing, and
  // scroll nothing either.
  key(event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const tenth = this.length / 10;
    const step = this.length < 10 * ARROW_STEP ? tenth : ARROW_STEP;
    const at = this.position();
    let to;
    switch (event.key) {
      case 'ArrowRight': case 'ArrowUp': to = at + step; break;
      case 'ArrowLeft': case 'ArrowDown': to = at - step; break;
      case 'PageUp': to = at + tenth; break;
      case 'PageDown': to = at - tenth; break;
      case 'Home': to = 0; break;
      case 'End': to = this.length; break;
      default: return;
    }
    event.preventDefault();
    if (this.movable) this.onMove(Math.min(this.length, Math.max(0, to)));
  }

  // Seeks to where the pointer is across the picture, also once it has left it
  // while pressed.
  point(event) {
    if (!this.movable) return;
    const { left, width } = this.canvas.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (event.clientX - left) / width));
    this.onSeek(fraction * this.length);
  }

  // What the picture shows, in words: seen beneath it, and heard as the slider's description.
  describe(seen, heard = `Waveform of ${this.name}: ${seen}`) {
    this.caption.textContent = seen;
    this.description.textContent = heard;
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
    this.measure(sampleLayout(this.format, declaredDataLength(header)));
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

  // seconds: where the sound stands; null hides the cursor, the sound at rest
  // at its start. The frame that plays is the one drawn there, also where the
  // header declares less sound than the file holds.
  showCursor(seconds) {
    this.cursor.hidden = seconds === null || !this.drawable;
    if (!this.cursor.hidden) this.cursor.style.left = `${Math.min(1, seconds / this.length) * 100}%`;
    this.showValue(seconds ?? 0);
  }

  // The slider's value, in the clock's words: "0:01.2 of 0:10.0".
  showValue(seconds) {
    this.shown = seconds;
    const at = Math.min(this.length, seconds);
    const text = `${clockText(at)} of ${clockText(this.length)}`;
    if (this.canvas.getAttribute('aria-valuetext') === text) return;
    this.canvas.setAttribute('aria-valuetext', text);
    this.canvas.setAttribute('aria-valuenow', String(Math.floor(at * 10) / 10));
  }
}
