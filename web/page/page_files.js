// The files of the worker's conversions, which the core reads and writes through
// web/core/page_files.cpp.
//
// A sample file is the browser's own File, read where it lies in windows that
// start at 128 KiB and double with each read up to 32 MiB: the core reads in
// blocks of 128 KiB, and each read from a File costs milliseconds whatever its
// size, so one read per block would cost more than the conversion itself; but
// where the chunks the core looks for lie near the start (as they mostly do),
// only the first small window is ever read.
//
// A WAVE file is kept in pieces of 1 MiB as it is written: it never needs one
// contiguous buffer, and growing it never copies what is already there. Its
// sound is not copied at all where the core asks for the sample's bytes to be
// copied to the end of the file (refer): the file then records "these bytes
// of the sample file, here", and its Blob is the pieces around a slice of the
// sample's File, read by the browser only when the Blob is.
//
// Nothing here throws into the core: a read that fails gives UNREADABLE, and
// memory the browser refuses gives NO_ROOM, which the core reports as a full
// disk like any other.

export const UNREADABLE = -1;
export const NO_ROOM = -2;

const FIRST_WINDOW = 128 << 10;
const LARGEST_WINDOW = 32 << 20;
const PIECE = 1 << 20;

// A read of the sample file that failed: it changed or went away since it was chosen.
class Unreadable extends Error {}
// Memory the browser refused.
class NoRoom extends Error {}

// What a call gives the core: its count, or the number of what went wrong.
function counted(call) {
  try {
    return call();
  } catch (error) {
    if (error instanceof Unreadable) return UNREADABLE;
    if (error instanceof NoRoom) return NO_ROOM;
    throw error;
  }
}

export class SampleContents {
  constructor(file, reader) {
    this.file = file;
    this.reader = reader;
    // { start, bytes }: the file's first bytes, where its chunks begin and
    // where the core comes back to, kept apart from the window that moves on.
    this.head = null;
    this.window = null;
    this.nextWindow = FIRST_WINDOW;
  }

  get size() {
    return this.file.size;
  }

  // Up to length bytes at position into buffer at offset: how many, or UNREADABLE.
  read(buffer, offset, length, position) {
    return counted(() => this.readOrThrow(buffer, offset, length, position));
  }

  readOrThrow(buffer, offset, length, position) {
    if (position >= this.size) return 0;
    const end = Math.min(this.size, position + length);
    const source = end <= FIRST_WINDOW ? this.headWindow() : this.windowOver(position, end);
    buffer.set(source.bytes.subarray(position - source.start, end - source.start), offset);
    return end - position;
  }

  headWindow() {
    if (!this.head) {
      this.head = { start: 0, bytes: this.readSlice(0, FIRST_WINDOW) };
      this.window ??= this.head;
      this.nextWindow = 2 * FIRST_WINDOW;
    }
    return this.head;
  }

  // A window that holds position..end. Windows grow only while the reads go on
  // from where the last one ended; a jump elsewhere starts small again.
  windowOver(position, end) {
    const window = this.window;
    if (window && position >= window.start && end <= window.start + window.bytes.length) return window;
    const goesOn = window && position >= window.start && position <= window.start + window.bytes.length;
    if (!goesOn) this.nextWindow = FIRST_WINDOW;
    this.window = { start: position, bytes: this.readSlice(position, Math.max(this.nextWindow, end - position)) };
    this.nextWindow = Math.min(LARGEST_WINDOW, this.nextWindow * 2);
    return this.window;
  }

  readSlice(position, length) {
    let bytes;
    try {
      bytes = new Uint8Array(this.reader.readAsArrayBuffer(this.file.slice(position, position + length)));
    } catch {
      throw new Unreadable();
    }
    // Fewer bytes than the size it was chosen with: it changed too.
    if (bytes.length < Math.min(length, this.size - position)) throw new Unreadable();
    return bytes;
  }
}

export class WaveContents {
  constructor() {
    this.pieces = [];
    this.size = 0;
    // How many times it was written or cut: its time of last change, for the core.
    this.changes = 0;
    // { sample, start, at, length }: bytes start.. of the sample at offset at.
    this.reference = null;
  }

  // Makes bytes from..from+limit of sample (fewer where it ends first) this
  // file's bytes from `to`, its end, without copying them. The count taken, or
  // -1 where it cannot: the caller then copies through memory.
  refer(sample, from, to, limit) {
    if (!(sample instanceof SampleContents) || this.reference || to !== this.size) return -1;
    const length = Math.max(0, Math.min(limit, sample.size - from));
    this.reference = { sample, start: from, at: to, length };
    this.size = to + length;
    this.changes += 1;
    return length;
  }

  // Up to length bytes at position into buffer at offset: how many, or
  // UNREADABLE when the sample file its sound refers to can no longer be read.
  read(buffer, offset, length, position) {
    return counted(() => this.readOrThrow(buffer, offset, length, position));
  }

  readOrThrow(buffer, offset, length, position) {
    const end = Math.min(this.size, position + length);
    for (let at = position; at < end;) {
      const count = this.inReference(at)
        ? this.readReferenced(buffer, offset + (at - position), Math.min(this.referenceEnd(), end) - at, at)
        : this.readPieces(buffer, offset + (at - position), Math.min(this.nextBoundary(at), end) - at, at);
      at += count;
    }
    return Math.max(0, end - position);
  }

  readPieces(buffer, offset, length, position) {
    for (let done = 0; done < length;) {
      const at = position + done;
      const index = Math.floor(at / PIECE);
      const from = at - index * PIECE;
      const count = Math.min(PIECE - from, length - done);
      const piece = this.pieces[index];
      const target = buffer.subarray(offset + done, offset + done + count);
      if (piece) target.set(piece.subarray(from, from + count));
      else target.fill(0);
      done += count;
    }
    return length;
  }

  readReferenced(buffer, offset, length, position) {
    const { sample, start, at } = this.reference;
    const got = sample.readOrThrow(buffer, offset, length, start + (position - at));
    // The sample is shorter than when it was chosen: it changed on disk.
    if (got !== length) throw new Unreadable();
    return length;
  }

  inReference(position) {
    return this.reference !== null && position >= this.reference.at && position < this.referenceEnd();
  }

  referenceEnd() {
    return this.reference.at + this.reference.length;
  }

  // Where the pieces from position give way to the referenced bytes.
  nextBoundary(position) {
    return this.reference && position < this.reference.at ? this.reference.at : Infinity;
  }

  // length bytes of buffer from offset at position: how many, or NO_ROOM (or
  // UNREADABLE, for a write into sound that the sample file no longer gives).
  write(buffer, offset, length, position) {
    return counted(() => this.writeOrThrow(buffer, offset, length, position));
  }

  writeOrThrow(buffer, offset, length, position) {
    if (this.reference && position < this.referenceEnd() && position + length > this.reference.at) {
      this.copyReferenced();
    }
    for (let done = 0; done < length;) {
      const at = position + done;
      const index = Math.floor(at / PIECE);
      const from = at - index * PIECE;
      const count = Math.min(PIECE - from, length - done);
      this.piece(index).set(buffer.subarray(offset + done, offset + done + count), from);
      done += count;
    }
    this.size = Math.max(this.size, position + length);
    this.changes += 1;
    return length;
  }

  // A write into the referenced bytes: they become pieces like any others.
  copyReferenced() {
    const { at, length } = this.reference;
    for (let done = 0; done < length;) {
      const position = at + done;
      const index = Math.floor(position / PIECE);
      const from = position - index * PIECE;
      const count = Math.min(PIECE - from, length - done);
      this.readReferenced(this.piece(index), from, count, position);
      done += count;
    }
    this.reference = null;
  }

  piece(index) {
    if (!this.pieces[index]) {
      try {
        this.pieces[index] = new Uint8Array(PIECE);
      } catch {
        throw new NoRoom();
      }
    }
    return this.pieces[index];
  }

  // Past the new end, nothing of the old bytes may show again if the file grows.
  truncate(size) {
    if (this.reference && size < this.referenceEnd()) {
      if (size <= this.reference.at) this.reference = null;
      else this.reference.length = size - this.reference.at;
    }
    if (size < this.size) {
      const kept = Math.ceil(size / PIECE);
      this.pieces.length = Math.min(this.pieces.length, kept);
      if (size % PIECE !== 0 && this.pieces[kept - 1]) this.pieces[kept - 1].fill(0, size % PIECE);
    }
    this.size = size;
    this.changes += 1;
  }

  // Whether the Blob reads the sample file when it is read.
  get refersToSample() {
    return this.reference !== null && this.reference.length > 0;
  }

  toBlob(type) {
    if (!this.reference) return new Blob(this.pieceParts(0, this.size), { type });
    const { sample, start, at, length } = this.reference;
    return new Blob([
      ...this.pieceParts(0, at),
      sample.file.slice(start, start + length),
      ...this.pieceParts(at + length, this.size),
    ], { type });
  }

  pieceParts(from, to) {
    const parts = [];
    for (let at = from; at < to;) {
      const index = Math.floor(at / PIECE);
      const start = at - index * PIECE;
      const length = Math.min(PIECE - start, to - at);
      const piece = this.pieces[index];
      parts.push(piece ? piece.subarray(start, start + length) : new Uint8Array(length));
      at += length;
    }
    return parts;
  }
}
