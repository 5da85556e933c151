// A small static server for the built page, on this machine only (127.0.0.1).
//   node web/serve.mjs [site folder] [port]
// It answers only requests addressed to it by name (so a page elsewhere whose
// name now resolves to 127.0.0.1 reads nothing), serves only regular files whose
// real path lies in the site folder and is not hidden, a file it fails to read
// ends that one response, never the server, and no client can hold on to it
// for long nor keep others out by opening connections without end. A text file
// goes out compressed where the browser takes it and the build left a fresh
// copy next to it (precompress.mjs), and every answer carries the validators
// that let a browser's next visit get 304 Not Modified in place of the file.
import { createHash } from 'node:crypto';
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';
import { PAGE_HEADERS } from './page_policy.mjs';
import { CODINGS, isCompressedCopy } from './precompress.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// The page's own headers, with its policy for the service worker, which
// the page's <meta> policy does not cover. no-cache: a browser may keep what it
// got, but asks each time whether it still holds, so a new build is seen at once.
const HEADERS = { ...PAGE_HEADERS, 'Cache-Control': 'no-cache' };

// Files up to this size get an entity tag from a hash of their bytes, so that a
// rebuild that gives the same bytes keeps the browser's copy good; a larger one
// (none in the page) is tagged by its identity, size and time instead, which
// hashing would take seconds to better.
const HASHED_UP_TO = 16 * 2 ** 20;

// Read only; no link followed in the last step (the name is already a real
// path); and a FIFO opens at once instead of waiting for a writer, to be refused
// below as not a regular file.
const READ = constants.O_RDONLY | (constants.O_NOFOLLOW ?? 0) | (constants.O_NONBLOCK ?? 0);

// How many request paths the log for the tests keeps, the latest.
const KEPT = 1000;

// How long a connection may go without a byte moving either way (a client
// that never says anything; one that stopped reading gets up to twice that, as
// Node lets a write in progress wait one more period) or take to send its
// request; how many may be open at once, and from one client (one address:
// every browser on this machine comes from 127.0.0.1, but the 127.0.0.0/8 has
// many); and how long one connection may be kept alive, after which its next
// response closes it. Past a bound of connections, the one that has waited
// longest with no request in progress is closed to make room for the newcomer,
// so that idle clients, or clients that ask a little now and then, can neither
// hold the server's descriptors and memory nor keep anyone else out.
export const LIMITS = { idleFor: 30_000, connections: 64, perClient: 32, lifetime: 60_000 };

// The names below the site that a request path asks for, or null. The path is
// decoded first, so %2e and %2f hide no dot or slash; then any name that starts
// with a dot (hidden files, and . and ..) or holds a backslash or NUL is refused.
function namesIn(target) {
  if (!target.startsWith('/')) return null;
  let wanted;
  try {
    wanted = decodeURIComponent(target.split('?')[0]);
  } catch {
    return null;
  }
  if (wanted.endsWith('/')) wanted += 'index.html';
  const names = wanted.split('/').filter((name) => name !== '');
  return names.some((name) => name.startsWith('.') || /[\\\0]/.test(name)) ? null : names;
}

// The codings of CODINGS that an Accept-Encoding header takes, best first: by
// their q (a coding not named takes that of *, if any; q=0 refuses it, and an
// entry whose q cannot be read counts as absent), br before gzip where the q is
// the same, and none that the header ranks below identity. Empty: send the file
// as it is.
function codingsTaken(header = '') {
  const weights = new Map();
  for (const entry of header.split(',')) {
    const [name, ...parameters] = entry.split(';').map((part) => part.trim().toLowerCase());
    const q = parameters.map((parameter) => /^q\s*=\s*(.*)$/.exec(parameter)).find(Boolean);
    const weight = q ? (/^(0(\.\d{0,3})?|1(\.0{0,3})?)$/.test(q[1]) ? Number(q[1]) : NaN) : 1;
    if (name !== '' && !Number.isNaN(weight)) weights.set(name === 'x-gzip' ? 'gzip' : name, weight);
  }
  const weightOf = (coding) => weights.get(coding) ?? weights.get('*') ?? 0;
  const floor = weights.get('identity') ?? 0;
  return CODINGS
    .filter(({ coding }) => weightOf(coding) > 0 && weightOf(coding) >= floor)
    .sort((a, b) => weightOf(b.coding) - weightOf(a.coding));
}

// The entity tags of the files served, by the state of the file they were
// worked out from, so that each is hashed once until it changes.
class EntityTags {
  #known = new Map(); // file's device, inode, size, times and coding -> Promise of its tag
  static #kept = 1000;

  // A strong tag for the representation that handle (stats: its bigint stat)
  // holds in coding (null: the file as it is); null where it changed while it
  // was hashed or could not be read.
  of(handle, stats, coding) {
    const name = coding ?? 'identity';
    if (stats.size > HASHED_UP_TO) {
      return Promise.resolve(`"${[stats.ino, stats.size, stats.mtimeNs].map((n) => n.toString(36)).join('-')}-${name}"`);
    }
    const key = [stats.dev, stats.ino, stats.size, stats.mtimeNs, stats.ctimeNs, name].join(':');
    let tag = this.#known.get(key);
    if (tag === undefined) {
      tag = EntityTags.#hash(handle, stats, name).catch(() => null);
      tag.then((found) => { if (found === null) this.#known.delete(key); });
      this.#known.set(key, tag);
      if (this.#known.size > EntityTags.#kept) this.#known.delete(this.#known.keys().next().value);
    }
    return tag;
  }

  // The coding's name and the bytes, hashed: copies in two codings never share a
  // tag, even should their bytes be the same.
  static async #hash(handle, stats, name) {
    const hash = createHash('sha256').update(`${name}\n`);
    const buffer = Buffer.allocUnsafe(64 * 1024);
    for (let at = 0; at < stats.size;) {
      const { bytesRead } = await handle.read(buffer, 0, buffer.length, at);
      if (bytesRead === 0) break;
      hash.update(buffer.subarray(0, bytesRead));
      at += bytesRead;
    }
    const after = await handle.stat({ bigint: true });
    const same = ['size', 'mtimeNs', 'ctimeNs'].every((field) => after[field] === stats[field]);
    return same ? `"${hash.digest('base64url').slice(0, 22)}"` : null;
  }
}

// The first of codings whose copy of file (a real path; stats: its bigint stat)
// is a regular file no older than file, opened: { handle, stats, coding }, or
// null. A copy is never a link (READ follows none), so it is file's own.
async function freshCopy(file, stats, codings) {
  for (const { coding, suffix } of codings) {
    let handle;
    try {
      handle = await open(file + suffix, READ);
      const copy = await handle.stat({ bigint: true });
      if (copy.isFile() && copy.mtimeNs >= stats.mtimeNs) return { handle, stats: copy, coding };
    } catch {
      // No copy in this coding, or not one to send: the next, or the file.
    }
    await handle?.close();
  }
  return null;
}

// Opens what a request path names below site (a real path), as the regular
// file there or its fresh copy in the best of codings: returns { handle, size,
// type, coding (null for none), modified (ms), tag (null for none) }, or the
// status to refuse it with. Compressed copies are sent only in place of their
// file, never by their own name.
async function openFile(site, target, codings, tags) {
  const names = namesIn(target);
  if (!names || isCompressedCopy(names.at(-1))) return 404;
  let handle;
  let status = 404;
  try {
    // Links may point anywhere; what they lead to must still lie in the site,
    // and be neither hidden nor in a hidden folder there, nor a copy.
    const file = await realpath(path.join(site, ...names));
    const below = path.relative(site, file).split(path.sep);
    if (!file.startsWith(site + path.sep) || below.some((name) => name.startsWith('.'))) return 404;
    if (isCompressedCopy(file)) return 404;
    handle = await open(file, READ);
    const found = await handle.stat({ bigint: true });
    if (found.isFile()) {
      const type = TYPES[path.extname(names.at(-1))] ?? 'application/octet-stream';
      const copy = await freshCopy(file, found, codings);
      if (copy) {
        await handle.close();
        handle = copy.handle;
      }
      const sent = copy ?? { handle, stats: found, coding: null };
      const tag = await tags.of(handle, sent.stats, sent.coding);
      return { handle, size: Number(sent.stats.size), type, coding: sent.coding, modified: Number(sent.stats.mtimeMs), tag };
    }
  } catch (error) {
    if (error.code === 'EACCES' || error.code === 'EPERM') status = 403;
  }
  await handle?.close();
  return status;
}

// Whether the browser's copy of found still holds: If-None-Match names its tag
// (compared weakly, as RFC 9110 says for it) or is *, or, where there is no
// If-None-Match, If-Modified-Since is no earlier than the second it changed in.
function stillHeld(headers, found) {
  const wanted = headers['if-none-match'];
  if (wanted !== undefined) {
    return wanted.trim() === '*'
      || (found.tag !== null && wanted.split(',').some((tag) => tag.trim().replace(/^W\//, '') === found.tag));
  }
  const since = Date.parse(headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(found.modified / 1000) <= Math.floor(since / 1000);
}

// Answers with status alone, in a line of plain text.
function refuse(response, status, extra = {}) {
  response.writeHead(status, { ...HEADERS, ...extra, 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(`${status}\n`);
}

// The open connections, and for each whether a request is in progress and
// since when it has waited for one.
class Connections {
  #all = new Map(); // socket -> { client, opened, busy, idleSince }
  #closedSent = 0; // bytes sent on the connections closed since

  add(socket) {
    const now = Date.now();
    this.#all.set(socket, { client: socket.remoteAddress, opened: now, busy: 0, idleSince: now });
    socket.once('close', () => {
      this.#all.delete(socket);
      this.#closedSent += socket.bytesWritten;
    });
  }

  // Every byte sent, headers and bodies, on every connection so far.
  get sent() {
    return [...this.#all.keys()].reduce((sum, socket) => sum + socket.bytesWritten, this.#closedSent);
  }

  began(socket) {
    const state = this.#all.get(socket);
    if (state) state.busy += 1;
  }

  ended(socket) {
    const state = this.#all.get(socket);
    if (!state) return;
    state.busy -= 1;
    state.idleSince = Date.now();
  }

  age(socket) {
    const state = this.#all.get(socket);
    return state ? Date.now() - state.opened : 0;
  }

  // The open connections of client, or of all clients.
  of(client) {
    return [...this.#all].filter(([socket, state]) => !socket.destroyed && (client === undefined || state.client === client));
  }

  // Makes room for socket, just connected, within the bounds: where its client
  // is past perClient, or all are past connections, the connection there that
  // has waited longest with no request in progress is closed; where every one
  // is in the middle of a request, the newcomer is.
  makeRoom(socket, { connections, perClient }) {
    for (const [group, bound] of [[this.of(socket.remoteAddress), perClient], [this.of(), connections]]) {
      if (group.length <= bound) continue;
      const idle = group.filter(([other, state]) => other !== socket && state.busy === 0);
      if (idle.length === 0) {
        socket.destroy();
      } else {
        idle.reduce((oldest, next) => (next[1].idleSince < oldest[1].idleSince ? next : oldest))[0].destroy();
      }
      return;
    }
  }
}

// Serves root; requests lists the paths asked for (the latest KEPT), for the
// tests, and bytesSent() counts the bytes sent, for the benchmark. limits may
// set any of LIMITS (times in ms) in their place.
export async function startServer(root, port = 0, limits = {}) {
  const { idleFor, connections, perClient, lifetime } = { ...LIMITS, ...limits };
  const site = await realpath(root);
  const requests = [];
  const tags = new EntityTags();
  let hosts = [];

  async function answer(request, response) {
    requests.push(request.url);
    if (requests.length > KEPT) requests.shift();
    if (!hosts.includes(request.headers.host?.toLowerCase())) return refuse(response, 421);
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(response, 405, { Allow: 'GET, HEAD' });
    // The file is open before the status line goes out, so a file that cannot be
    // read is refused rather than promised.
    const found = await openFile(site, request.url, codingsTaken(request.headers['accept-encoding']), tags);
    if (typeof found === 'number') return refuse(response, found);
    const tag = found.tag === null ? {} : { ETag: found.tag };
    const modified = { 'Last-Modified': new Date(found.modified).toUTCString() };
    // A 304 carries only what a cache updates its copy's headers with: the tag,
    // or the time where there is none, and how to keep it. The page's own
    // headers are the same for every answer, so the copy holds them already.
    if (stillHeld(request.headers, found)) {
      response.writeHead(304, {
        'Cache-Control': HEADERS['Cache-Control'], ...(found.tag === null ? modified : tag), Vary: 'Accept-Encoding',
      });
      response.end();
      return found.handle.close();
    }
    response.writeHead(200, {
      ...HEADERS,
      'Content-Type': found.type,
      'Content-Length': found.size,
      ...(found.coding === null ? {} : { 'Content-Encoding': found.coding }),
      ...tag,
      ...modified,
      Vary: 'Accept-Encoding',
    });
    if (request.method === 'HEAD' || found.size === 0) {
      response.end();
      return found.handle.close();
    }
    // No more than the length announced, should the file grow meanwhile. Should
    // it shrink, the connection is cut before the response could end as if
    // whole, as it is when a read fails, so the client sees a short download.
    // pipeline closes the file however the response ends, also when the client
    // drops it.
    const file = found.handle.createReadStream({ end: found.size - 1 });
    file.once('end', () => {
      if (file.bytesRead < found.size) response.destroy();
    });
    pipeline(file, response, () => {});
  }

  // The Host header is checked here, not by Node, so a missing one gets 421 too.
  const live = new Connections();
  const server = createServer({
    requireHostHeader: false,
    headersTimeout: idleFor,
    requestTimeout: idleFor,
    connectionsCheckingInterval: Math.ceil(idleFor / 4),
  }, (request, response) => {
    const { socket } = request;
    live.began(socket);
    response.once('close', () => live.ended(socket));
    if (live.age(socket) >= lifetime) response.setHeader('Connection', 'close');
    answer(request, response).catch(() => response.destroy());
  });
  // With no listener for 'timeout', an idle connection is destroyed, and a
  // file it was reading is closed with it.
  server.setTimeout(idleFor);
  server.on('connection', (socket) => {
    live.add(socket);
    live.makeRoom(socket, { connections, perClient });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const { port: actual } = server.address();
  hosts = [`127.0.0.1:${actual}`, `localhost:${actual}`];
  const url = `http://127.0.0.1:${actual}/`;
  return { url, requests, bytesSent: () => live.sent, close: () => new Promise((resolve) => server.close(resolve)) };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const root = process.argv[2] ?? path.join(here, '../build-web/site');
  const { url } = await startServer(root, Number(process.argv[3] ?? 8080));
  console.log(`serving ${root} at ${url} (Ctrl+C stops)`);
}
