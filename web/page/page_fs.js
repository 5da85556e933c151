// The worker's file system for conversions, mounted into the core's.
//
// A sample file is the browser's own File, read where it lies in windows of
// 8 MiB: the core reads in blocks of 128 KiB, and each read from a File costs
// milliseconds whatever its size, so one read per block would cost more than
// the conversion itself.
//
// A WAVE file is kept in pieces of 1 MiB as it is written: it never needs one
// contiguous buffer, and growing it never copies what is already there. It
// becomes a Blob from those pieces. Memory the browser refuses shows to the
// core as a full disk, which it reports like any other.

const S_IFMT = 0o170000;
const S_IFDIR = 0o040000;
const S_IFREG = 0o100000;
// Emscripten's error numbers (those of WASI), not Linux's.
const ENOENT = 44;
const EPERM = 63;
const EIO = 29;
const ENOSPC = 51;

const READ_WINDOW = 8 << 20;
const PIECE = 1 << 20;

export class SampleContents {
  constructor(file, reader, FS) {
    this.file = file;
    this.reader = reader;
    this.FS = FS;
    this.windowStart = 0;
    this.window = new Uint8Array(0);
  }

  get size() {
    return this.file.size;
  }

  read(buffer, offset, length, position) {
    if (position >= this.size) return 0;
    const end = Math.min(this.size, position + length);
    if (position < this.windowStart || end > this.windowStart + this.window.length) {
      this.load(position, Math.max(READ_WINDOW, end - position));
    }
    const from = position - this.windowStart;
    buffer.set(this.window.subarray(from, from + (end - position)), offset);
    return end - position;
  }

  load(position, length) {
    try {
      this.window = new Uint8Array(this.reader.readAsArrayBuffer(this.file.slice(position, position + length)));
      this.windowStart = position;
    } catch {
      // The file changed or went away since it was chosen.
      throw new this.FS.ErrnoError(EIO);
    }
  }

  truncate() {
    throw new this.FS.ErrnoError(EPERM);
  }
}

export class WaveContents {
  constructor(FS) {
    this.FS = FS;
    this.pieces = [];
    this.size = 0;
  }

  read(buffer, offset, length, position) {
    const end = Math.min(this.size, position + length);
    for (let at = position; at < end;) {
      const index = Math.floor(at / PIECE);
      const from = at - index * PIECE;
      const count = Math.min(PIECE - from, end - at);
      const piece = this.pieces[index];
      const target = buffer.subarray(offset + (at - position), offset + (at - position) + count);
      if (piece) target.set(piece.subarray(from, from + count));
      else target.fill(0);
      at += count;
    }
    return Math.max(0, end - position);
  }

  write(buffer, offset, length, position) {
    for (let done = 0; done < length;) {
      const at = position + done;
      const index = Math.floor(at / PIECE);
      const from = at - index * PIECE;
      const count = Math.min(PIECE - from, length - done);
      this.piece(index).set(buffer.subarray(offset + done, offset + done + count), from);
      done += count;
    }
    this.size = Math.max(this.size, position + length);
    return length;
  }

  piece(index) {
    if (!this.pieces[index]) {
      try {
        this.pieces[index] = new Uint8Array(PIECE);
      } catch {
        throw new this.FS.ErrnoError(ENOSPC);
      }
    }
    return this.pieces[index];
  }

  // Past the new end, nothing of the old bytes may show again if the file grows.
  truncate(size) {
    if (size < this.size) {
      const kept = Math.ceil(size / PIECE);
      this.pieces.length = Math.min(this.pieces.length, kept);
      if (size % PIECE !== 0 && this.pieces[kept - 1]) this.pieces[kept - 1].fill(0, size % PIECE);
    }
    this.size = size;
  }

  toBlob(type) {
    const parts = [];
    for (let at = 0; at < this.size; at += PIECE) {
      const length = Math.min(PIECE, this.size - at);
      const piece = this.pieces[at / PIECE];
      parts.push(piece ? piece.subarray(0, length) : new Uint8Array(length));
    }
    return new Blob(parts, { type });
  }
}

// Makes the file system type for FS.mount, with two folders: samples/, where
// addSample puts the chosen files, and waves/, where the core writes.
export function createPageFs(FS) {
  const reader = new FileReaderSync();

  function makeNode(parent, name, mode, contents) {
    const node = FS.createNode(parent, name, mode, 0);
    node.node_ops = nodeOps;
    node.stream_ops = streamOps;
    node.contents = contents;
    node.timestamp = Date.now();
    if (parent) parent.contents.set(name, node);
    return node;
  }

  const nodeOps = {
    getattr(node) {
      const isDir = (node.mode & S_IFMT) === S_IFDIR;
      const size = isDir ? 4096 : node.contents.size;
      const time = new Date(node.timestamp);
      return {
        dev: 1, ino: node.id, mode: node.mode, nlink: 1, uid: 0, gid: 0, rdev: 0, size,
        atime: time, mtime: time, ctime: time, blksize: 4096, blocks: Math.ceil(size / 4096),
      };
    },
    setattr(node, attr) {
      if (attr.mode !== undefined) node.mode = attr.mode;
      if (attr.timestamp !== undefined) node.timestamp = attr.timestamp;
      if (attr.size !== undefined) node.contents.truncate(attr.size);
    },
    lookup() {
      throw new FS.ErrnoError(ENOENT);
    },
    mknod(parent, name, mode) {
      if ((mode & S_IFMT) !== S_IFREG) throw new FS.ErrnoError(EPERM);
      return makeNode(parent, name, mode, new WaveContents(FS));
    },
    unlink(parent, name) {
      parent.contents.delete(name);
    },
    readdir(node) {
      return ['.', '..', ...node.contents.keys()];
    },
  };

  const streamOps = {
    read: (stream, buffer, offset, length, position) => stream.node.contents.read(buffer, offset, length, position),
    write(stream, buffer, offset, length, position) {
      const written = stream.node.contents.write(buffer, offset, length, position);
      stream.node.timestamp = Date.now();
      return written;
    },
    llseek(stream, offset, whence) {
      const base = whence === 1 ? stream.position : whence === 2 ? stream.node.contents.size : 0;
      return base + offset;
    },
  };

  return {
    mount() {
      const root = makeNode(null, '/', S_IFDIR | 0o755, new Map());
      makeNode(root, 'samples', S_IFDIR | 0o755, new Map());
      makeNode(root, 'waves', S_IFDIR | 0o755, new Map());
      return root;
    },
    // The sample file, read-only, as folder/name.
    addSample(folder, name, file) {
      return makeNode(FS.lookupPath(folder).node, name, S_IFREG | 0o444, new SampleContents(file, reader, FS));
    },
    waveBlob(path, type) {
      return FS.lookupPath(path).node.contents.toBlob(type);
    },
  };
}
