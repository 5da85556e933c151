// One row of the results list: the file's name, its progress while it converts,
// then the outcome in the program's own words and, for a WAVE file, its format
// and a download link.
import { bytesText, formatText } from './format_text.js';

// The WAVE file's own bytes before the sound, which it reads from the sample.
const WAVE_HEADER_SIZE = 44;

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

export class ResultRow {
  constructor(list, displayName, size) {
    this.item = element('li', 'result waiting');
    this.name = element('span', 'name', displayName);
    this.size = element('span', 'size', bytesText(size));
    this.state = element('p', 'state', 'Waiting');
    this.item.append(this.name, this.size, this.state);
    list.append(this.item);
    this.displayName = displayName;
  }

  started() {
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

  // lines: the outcome lines as the console writes them; failure: a failed file
  // operation, with its words and the console's explanation.
  // refersToSample: the WAVE file's sound is read from the sample file when the
  // Blob is.
  finished({ lines, failure, format, refersToSample }, wave, waveName) {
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
      this.item.append(link);
      if (refersToSample) {
        this.item.append(element('p', 'note', 'Read from the sample file when downloaded: keep it where it is until then.'));
        this.checkBeforeDownload(link, wave);
      }
    } else {
      this.item.className = 'result failed';
    }
  }

  // The browser fails to read a sample file that changed or went away since it
  // was chosen; a byte of it read first tells before a download starts that
  // could only fail, and the row says why instead.
  checkBeforeDownload(link, wave) {
    let checked = false;
    link.addEventListener('click', async (event) => {
      if (checked) {
        checked = false;
        return;
      }
      event.preventDefault();
      try {
        await wave.slice(WAVE_HEADER_SIZE, WAVE_HEADER_SIZE + 1).arrayBuffer();
      } catch {
        this.lost(link);
        return;
      }
      checked = true;
      link.click();
    });
  }

  lost(link) {
    URL.revokeObjectURL(link.href);
    link.remove();
    this.item.querySelector('.note')?.remove();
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
