// One row of the results list: the file's name, its progress while it converts,
// then the outcome in the program's own words and, for a WAVE file, its format
// and a download link.
import { bytesText, formatText } from './format_text.js';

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
  finished({ lines, failure, format }, wave, waveName) {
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
    } else {
      this.item.className = 'result failed';
    }
  }

  refused(message) {
    this.progress?.remove();
    this.item.className = 'result failed';
    this.state.className = 'outcome';
    this.state.textContent = message;
  }
}
