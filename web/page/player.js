// The play control of a row: a toggle button and the time played. Its <audio>
// element is made when the person first asks for the sound, plays the WAVE
// file's Blob as the browser streams it, and goes again when the sound stops;
// one row plays at a time. A row not yet heard can be moved to where it is to
// start.
import { element } from './element.js';
import { clockText, durationOf, formatText } from './format_text.js';

let playing = null;

export class Player {
  // announce(text): tells a screen reader. onPosition(seconds): where the
  // sound is, or null when it stops. onFailed(): the browser gave up on the
  // sound; the row finds out why and calls cannotPlay() or drops the player.
  // onCannotPlay(): the sound will not play here.
  constructor({ wave, name, format, announce, onPosition, onFailed, onCannotPlay }) {
    Object.assign(this, { wave, name, format, announce, onPosition, onFailed, onCannotPlay });
    // As the format record gives it, until the browser tells how long it plays:
    // no longer than the data length the header declares.
    this.duration = durationOf(format);
    this.audio = null;
    this.button = element('button', 'play');
    this.button.type = 'button';
    this.button.setAttribute('aria-pressed', 'false');
    const icon = element('span', 'icon');
    icon.setAttribute('aria-hidden', 'true');
    this.button.append(icon, element('span', 'unseen', `Play ${name}`));
    this.button.addEventListener('click', () => this.toggle());
    this.elapsed = element('span', 'elapsed');
    this.showTime(0);
    if (format.sampleBytes === 0) this.cannotPlay('This WAVE file holds no sound.');
  }

  get isPlaying() {
    return this.audio !== null && !this.audio.paused;
  }

  toggle() {
    if (this.isPlaying) this.audio.pause();
    else this.play();
  }

  // Plays from where it stood, or from `seconds` in.
  play(seconds) {
    if (playing && playing !== this) playing.stop();
    playing = this;
    if (!this.audio) this.load();
    if (seconds !== undefined) this.seek(seconds);
    this.audio.play().catch((error) => {
      // A stop before the sound began rejects as AbortError; that is no failure.
      if (error.name === 'NotSupportedError') this.failed();
    });
  }

  // Moves to `seconds` in; a row not yet heard starts playing there.
  seek(seconds) {
    if (!this.audio) this.play(seconds);
    else this.moveTo(seconds);
  }

  // Moves to `seconds` in, playing or not, and starts nothing: a row not yet
  // heard starts there when it is played.
  moveTo(seconds) {
    if (this.button.disabled) return;
    if (this.audio && Number.isFinite(this.audio.duration)) {
      this.audio.currentTime = Math.min(seconds, this.audio.duration);
    } else {
      this.startAt = seconds;
    }
    this.showPosition();
  }

  // Where the sound stands, in seconds: where it plays or was paused, or where
  // it is to start.
  get position() {
    if (this.startAt !== undefined) return this.startAt;
    return this.audio ? this.audio.currentTime : 0;
  }

  load() {
    const audio = document.createElement('audio');
    this.listening = new AbortController();
    const on = (type, handler) => audio.addEventListener(type, handler, { signal: this.listening.signal });
    on('loadedmetadata', () => {
      if (Number.isFinite(audio.duration)) this.duration = audio.duration;
      if (this.startAt !== undefined) audio.currentTime = Math.min(this.startAt, audio.duration);
      this.startAt = undefined;
    });
    on('play', () => {
      this.button.setAttribute('aria-pressed', 'true');
      this.announce(`Playing ${this.name}`);
      this.follow();
    });
    on('pause', () => {
      this.button.setAttribute('aria-pressed', 'false');
      if (!audio.ended) this.announce(`Paused ${this.name} at ${clockText(audio.currentTime)}`);
    });
    on('ended', () => this.announce(`${this.name} played to the end`));
    on('timeupdate', () => this.showPosition());
    on('error', () => this.failed());
    audio.preload = 'auto';
    audio.src = URL.createObjectURL(this.wave);
    this.button.parentElement.append(audio);
    this.audio = audio;
  }

  // Moves the clock and the cursor with each frame while the sound plays.
  follow() {
    if (!this.isPlaying) return;
    this.showPosition();
    requestAnimationFrame(() => this.follow());
  }

  showPosition() {
    this.showTime(this.position);
    this.onPosition(this.position);
  }

  showTime(seconds) {
    const text = this.duration === null ? clockText(seconds) : `${clockText(seconds)} / ${clockText(this.duration)}`;
    if (this.elapsed.textContent !== text) this.elapsed.textContent = text;
  }

  // Ends the sound and lets the browser drop what it holds of it; a row moved
  // but not heard goes back to its start too.
  stop() {
    if (playing === this) playing = null;
    if (!this.audio && this.startAt === undefined) return;
    this.startAt = undefined;
    if (this.audio) {
      this.listening.abort();
      const audio = this.audio;
      this.audio = null;
      audio.pause();
      URL.revokeObjectURL(audio.src);
      audio.removeAttribute('src');
      audio.load();
      audio.remove();
    }
    this.button.setAttribute('aria-pressed', 'false');
    this.showTime(0);
    this.onPosition(null);
  }

  failed() {
    // The element's error and its refused play() may both tell.
    if (!this.audio) return;
    this.stop();
    this.onFailed();
  }

  // In plain words, in place of the clock.
  cannotPlay(text = `This browser cannot play WAVE files of ${formatText(this.format, true)}.`) {
    this.stop();
    this.button.disabled = true;
    this.elapsed.textContent = text;
    this.elapsed.classList.add('cannot');
    this.onCannotPlay();
    return text;
  }
}
