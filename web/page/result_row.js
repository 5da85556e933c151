// One row of the results list: the file's name, its progress while it converts,
// then its size and the outcome in the program's own words and, for a WAVE
// file, its format, its play control and picture, and a download link.
import { WAVE_HEADER_SIZE } from './envelope.js';
import { element } from './element.js';
import { bytesText, formatText } from './format_text.js';
import { Player } from './player.js';
import { Waveform } from './waveform.js';

// The browser fails to read a sample file that changed or went away since it
// was chosen; a byte of it read first tells.
async function readable(wave) {
  try {
    await wave.slice(WAVE_HEADER_SIZE, WAVE_HEADER_SIZE + 1).arrayBuffer();
    return true;
  } catch {
    return false;
  }
}

// Whether the browser says when it starts and stops drawing a row that is off
// the screen (content-visibility in style.css); where it does not, every row
// counts as drawn.
const TELLS_SKIPPING = 'oncontentvisibilityautostatechange' in HTMLElement.prototype;

export class ResultRow {
  // announce(text): tells a screen reader.
  constructor(list, displayName, announce) {
    this.item = element('li', 'result waiting');
    this.name = element('span', 'name', displayName);
    // Filled in once converted: read here, the sizes of a drop's files would
    // each be a question to the browser before the first row shows.
    this.size = element('span', 'size');
    this.state = element('p', 'state', 'Waiting');
    this.item.append(element('span', 'stripe'), this.name, this.size, this.state);
    list.append(this.item);
    this.displayName = displayName;
    this.announce = announce;
    this.shown = !TELLS_SKIPPING;
    this.item.addEventListener('contentvisibilityautostatechange', (event) => {
      this.shown = !event.skipped;
      this.waveform?.rowShown(this.shown);
    });
  }

  started() {
    if (this.progress) return;
    this.item.className = 'result converting';
    this.state.textContent = 'Converting';
    this.progress = element('progress');
    this.progress.max = 100;
    this.progress.value = 0;
    this.progress.setAttribute('aria-label', `Converting ${this.displayName}`);
    this.state.after(this.progress);
  }

  advanced(copied, total) {
    if (!this.progress) return;
    const percent = total > 0 ? Math.floor((copied * 100) / total) : 100;
    this.progress.value = percent;
    this.state.textContent = `Converting: ${percent} %`;
  }

  // size: the sample file's; lines: the outcome lines as the console writes
  // them; failure: a failed file operation, with its words and the console's
  // explanation.
  // refersToSample: the WAVE file's sound is read from the sample file when the
  // Blob is.
  finished({ size, lines, failure, format, refersToSample }, wave, waveName) {
    this.size.textContent = bytesText(size);
    this.progress?.remove();
    this.state.remove();
    const outcome = element('p', 'outcome');
    outcome.append(...lines.map((line) => element('span', 'line', line)));
    if (failure) outcome.append(element('span', 'line', failure.message));
    this.item.append(outcome);
    if (wave) {
      this.item.className = 'result done';
      this.item.append(element('p', 'format', formatText(format)));
      const link = element('a', 'download', `Download ${waveName}`);
      link.href = URL.createObjectURL(wave);
      link.download = waveName;
      this.link = link;
      this.item.append(this.listening(wave, waveName, format), link);
      // The note that such files are read when downloaded stands once, above the list.
      if (refersToSample) this.checkBeforeDownload(link, wave);
    } else {
      this.item.className = 'result failed';
    }
  }

  // The play control and the picture of the sound, which move together.
  listening(wave, name, format) {
    const box = element('div', 'listen');
    const waveform = new Waveform({
      wave, name, format,
      onSeek: (seconds) => this.player.seek(seconds),
      onMove: (seconds) => this.player.moveTo(seconds),
      position: () => this.player.position,
      onUnreadable: () => this.lost(),
    });
    this.player = new Player({
      wave, name, format,
      announce: this.announce,
      onPosition: (seconds) => waveform.showCursor(seconds),
      onCannotPlay: () => waveform.disable(),
      onFailed: async () => {
        if (await readable(wave)) this.announce(`${name}: ${this.player.cannotPlay()}`);
        else this.lost();
      },
    });
    const facts = element('p', 'facts');
    facts.append(this.player.elapsed, waveform.caption);
    box.append(this.player.button, waveform.picture, facts);
    this.waveform = waveform;
    waveform.rowShown(this.shown);
    return box;
  }

  // A download that could only fail, as a read of a sample file that changed
  // since it was chosen does, is not started: the row says why instead.
  checkBeforeDownload(link, wave) {
    let checked = false;
    link.addEventListener('click', async (event) => {
      if (checked) {
        checked = false;
        return;
      }
      event.preventDefault();
      if (!(await readable(wave))) {
        this.lost();
        return;
      }
      checked = true;
      link.click();
    });
  }

  lost() {
    if (!this.link.isConnected) return;
    this.player.stop();
    URL.revokeObjectURL(this.link.href);
    this.link.remove();
    this.item.querySelector('.listen').remove();
    this.item.className = 'result failed';
    this.item.append(element('p', 'outcome lost',
      'This WAVE file can no longer be made: its sample file has changed or gone since it was chosen. ' +
      'Choose the sample file again.'));
  }

  refused(message) {
    this.progress?.remove();
    this.item.className = 'result failed';
    this.state.className = 'outcome';
    this.state.textContent = message;
  }
}
