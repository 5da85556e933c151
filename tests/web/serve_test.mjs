// The page's local server (web/serve.mjs), asked as a hostile page or client
// would: raw requests on 127.0.0.1 with the exact path and Host header written
// out, against a scratch site with hidden files, links out of it and to hidden
// files in it, and a file that cannot be read; and clients that hold on to
// their connections or open too many. The server runs in a child process so
// that a crash shows as a refused connection and its open files can be read
// from /proc.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  chmod, copyFile, mkdir, mkdtemp, readdir, readFile, readlink, realpath, rm, symlink, truncate, utimes,
  writeFile,
} from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { LIMITS } from '../../web/serve.mjs';
import { keptOffline, SERVICE_WORKER } from '../../web/service_worker_build.mjs';

const SERVE = fileURLToPath(new URL('../../web/serve.mjs', import.meta.url));
const GiB = 2 ** 30;

// The unprivileged user a root test run serves as, so that file modes hold.
const NOBODY = 65534;
const asRoot = process.getuid?.() === 0;

// Starts the server (program: web/serve.mjs or a copy of it) on site with a
// free port, with its own limits or those given; resolves once it listens.
async function serve(site, { program = SERVE, limits, ...options } = {}) {
  const started = `import { startServer } from ${JSON.stringify(pathToFileURL(program).href)};
    const { url } = await startServer(process.argv[1], 0, ${JSON.stringify(limits)});
    console.log(\`serving at \${url}\`);`;
  const args = limits ? ['--input-type=module', '-e', started, site] : [program, site, '0'];
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const port = await new Promise((resolve, reject) => {
    child.stdout.on('data', () => {
      const found = / at http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) resolve(Number(found[1]));
    });
    child.once('exit', (code) => reject(new Error(`the server ended (${code}) before it listened:\n${output}`)));
  });
  return {
    port,
    child,
    output: () => output,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) resolve();
      else child.once('exit', resolve).kill();
    }),
  };
}

// Sends one request as written, with the headers given, and reads the whole
// answer: its status, headers and body (as text, and as bytes). host null
// sends no Host header. A server that never answers fails the request after
// 20 s rather than hanging the run.
function ask(port, target, { method = 'GET', host = `127.0.0.1:${port}`, headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(20_000, () => socket.destroy(new Error(`no answer to ${method} ${target}`)));
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('end', () => {
      const raw = Buffer.concat(chunks);
      const split = raw.indexOf('\r\n\r\n');
      if (split < 0) {
        reject(new Error(`no complete answer to ${method} ${target}: ${JSON.stringify(raw.toString('latin1'))}`));
        return;
      }
      const [statusLine, ...lines] = raw.subarray(0, split).toString('latin1').split('\r\n');
      const fields = Object.fromEntries(lines.map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      const bytes = raw.subarray(split + 4);
      resolve({ status: Number(statusLine.split(' ')[1]), headers: fields, body: bytes.toString('latin1'), bytes });
    });
    const lines = [`${method} ${target} HTTP/1.1`, ...(host === null ? [] : [`Host: ${host}`]),
      ...Object.entries(headers).map(([name, value]) => `${name}: ${value}`), 'Connection: close'];
    socket.write(`${lines.join('\r\n')}\r\n\r\n`);
  });
}

// What each of the server's open descriptors points at.
async function descriptorLinks(pid) {
  const folder = `/proc/${pid}/fd`;
  return Promise.all((await readdir(folder)).map((fd) => readlink(path.join(folder, fd)).catch(() => '')));
}

// The server's open descriptors that point at file.
async function openDescriptors(pid, file) {
  return (await descriptorLinks(pid)).filter((link) => link === file).length;
}

// The server's open sockets: the one it listens on, one per connection, and
// those its standard streams are made of.
async function openSockets(pid) {
  return (await descriptorLinks(pid)).filter((link) => link.startsWith('socket:')).length;
}

// Waits (ten seconds at most) until count() is wanted, and returns its last value.
async function settled(count, wanted = 0) {
  let now = await count();
  for (let tries = 0; now !== wanted && tries < 200; tries += 1) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    now = await count();
  }
  return now;
}

// Waits (ten seconds at most) for the server to close its descriptors on file,
// and returns how many are still open.
const settledDescriptors = (pid, file) => settled(() => openDescriptors(pid, file));

// A connection that has not said anything yet, from localAddress if given.
function connected(port, localAddress) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ port, host: '127.0.0.1', localAddress }, () => resolve(socket));
    socket.once('error', reject);
  });
}

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The bytes a body in each Content-Encoding stands for.
const DECODE = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (bytes) => bytes };

// A client that keeps one connection alive, asking HEAD /index.html on it at
// once and then every `every` ms: answers holds the head of each answer, and
// closed resolves once the connection is closed.
function askingNowAndThen(port, every) {
  const socket = net.connect(port, '127.0.0.1');
  const client = { socket, answers: [] };
  let received = '';
  socket.on('error', () => {});
  socket.on('data', (chunk) => {
    received += chunk.toString('latin1');
    for (let split = received.indexOf('\r\n\r\n'); split >= 0; split = received.indexOf('\r\n\r\n')) {
      client.answers.push(received.slice(0, split + 2));
      received = received.slice(split + 4);
    }
  });
  const request = () => socket.write(`HEAD /index.html HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
  request();
  const timer = setInterval(request, every);
  client.closed = new Promise((resolve) => socket.once('close', () => { clearInterval(timer); resolve(); }));
  return client;
}

// Asks until the server answers (ten seconds at most), and resolves to the answer.
async function settledAnswer(port, target) {
  for (let tries = 0; ; tries += 1) {
    try {
      return await ask(port, target);
    } catch (error) {
      if (tries === 100) throw error;
      await delay(100);
    }
  }
}

// Starts downloading target, reads the status line and some of the body, and
// leaves the socket open and paused; abort() cuts the connection off as a closed
// tab would.
function startDownload(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let received = Buffer.alloc(0);
    socket.on('error', reject);
    socket.on('end', () => reject(new Error(`the server ended ${target} early`)));
    socket.on('data', (chunk) => {
      received = Buffer.concat([received, chunk]);
      const split = received.indexOf('\r\n\r\n');
      if (split >= 0 && received.length > split + 4 + 65536) {
        socket.pause();
        socket.removeAllListeners('data');
        resolve({
          head: received.subarray(0, split).toString('latin1'),
          bodyRead: received.length - split - 4,
          socket,
          abort: () => socket.destroy(),
        });
      }
    });
    socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
  });
}

let scratch;
before(async () => {
  scratch = await realpath(await mkdtemp(path.join(os.tmpdir(), 'orvatel-serve-')));
  // Readable to the unprivileged user a root run serves as.
  await chmod(scratch, 0o755);
});
after(async () => {
  await rm(scratch, { recursive: true, force: true });
});

describe('requests to the server', () => {
  let site;
  let server;
  const files = {
    'index.html': '<!doctype html><title>orvatel</title>\n',
    'app.js': 'console.log("app");\n',
    'x': 'x inside the site\n',
    'sub/page.txt': 'a page below\n',
    'sub/.hidden': 'hidden\n',
    '.git/config': '[core]\n',
    '.hidden/x': 'in a hidden folder\n',
    'a/b.txt': 'b\n',
  };

  before(async () => {
    site = path.join(scratch, 'site');
    const outside = path.join(scratch, 'outside');
    for (const [name, text] of Object.entries(files)) {
      await mkdir(path.dirname(path.join(site, name)), { recursive: true });
      await writeFile(path.join(site, name), text);
    }
    await mkdir(outside);
    await writeFile(path.join(outside, 'secret.txt'), 'outside the site\n');
    await writeFile(path.join(scratch, 'x'), 'x outside the site\n');
    // Links out of the site, to a folder and to a file, and one that stays inside.
    await symlink(outside, path.join(site, 'out'));
    await symlink(path.join(outside, 'secret.txt'), path.join(site, 'secret.txt'));
    await symlink('sub', path.join(site, 'alias'));
    // Links inside the site to what is hidden there.
    await symlink('.hidden/x', path.join(site, 'tohidden.txt'));
    await symlink('.hidden', path.join(site, 'tohiddenfolder'));
    await symlink('sub/.hidden', path.join(site, 'hidden.txt'));
    // A FIFO named like a script: opening it for reading must not wait for a writer.
    execFileSync('mkfifo', [path.join(site, 'fifo.js')]);
    server = await serve(site);
  });
  after(async () => {
    await server?.stop();
  });

  // Each request and the status it must get; file, where given, is the one it
  // serves. PORT in a Host header stands for the server's port; host null sends none.
  const cases = [
    { name: 'a script', target: '/app.js', status: 200, file: 'app.js', type: 'text/javascript; charset=utf-8' },
    { name: 'index.html for /', target: '/', status: 200, file: 'index.html', type: 'text/html; charset=utf-8' },
    { name: 'a file in a folder', target: '/sub/page.txt', status: 200, file: 'sub/page.txt' },
    { name: 'a query string', target: '/app.js?v=2', status: 200, file: 'app.js' },
    { name: 'HEAD', method: 'HEAD', target: '/app.js', status: 200, file: 'app.js' },
    { name: 'a link that stays inside', target: '/alias/page.txt', status: 200, file: 'sub/page.txt' },
    { name: 'Host localhost', target: '/x', host: 'localhost:PORT', status: 200, file: 'x' },
    { name: '.. out of the site', target: '/../x', status: 404 },
    { name: '%2e%2e out of the site', target: '/%2e%2e/x', status: 404 },
    { name: 'two %2e%2e from a folder', target: '/a/%2e%2e/%2e%2e/x', status: 404 },
    { name: '%2e%2e that stays inside', target: '/a/%2e%2e/x', status: 404 },
    { name: '.. behind %2f', target: '/sub%2f..%2fx', status: 404 },
    { name: 'a hidden folder', target: '/.git/config', status: 404 },
    { name: 'a hidden folder as %2e', target: '/%2egit/config', status: 404 },
    { name: 'a hidden file', target: '/sub/.hidden', status: 404 },
    { name: 'a backslash', target: '/sub%5cpage.txt', status: 404 },
    { name: 'a NUL', target: '/x%00', status: 404 },
    { name: 'a bad escape', target: '/%zz', status: 404 },
    { name: 'an absolute URL', target: 'http://127.0.0.1/x', status: 404 },
    { name: 'a link to a folder outside', target: '/out/secret.txt', status: 404 },
    { name: 'a link to a file outside', target: '/secret.txt', status: 404 },
    { name: 'a link to a file in a hidden folder', target: '/tohidden.txt', status: 404 },
    { name: 'a link to a hidden folder', target: '/tohiddenfolder/x', status: 404 },
    { name: 'a link to a hidden file', target: '/hidden.txt', status: 404 },
    { name: 'a missing file', target: '/missing.html', status: 404 },
    { name: 'a folder', target: '/sub', status: 404 },
    { name: 'a FIFO', target: '/fifo.js', status: 404 },
    { name: 'another host', target: '/app.js', host: 'evil.example', status: 421 },
    { name: 'another host at the port', target: '/app.js', host: 'evil.example:PORT', status: 421 },
    { name: 'no port', target: '/app.js', host: '127.0.0.1', status: 421 },
    { name: 'no Host', target: '/app.js', host: null, status: 421 },
    { name: 'POST', method: 'POST', target: '/app.js', status: 405 },
  ];

  for (const { name, method = 'GET', target, host = '127.0.0.1:PORT', status, file, type } of cases) {
    test(`${name}: ${method} ${target} with Host ${host} is ${status}`, async () => {
      const answer = await ask(server.port, target, { method, host: host?.replace('PORT', server.port) ?? null });
      assert.equal(answer.status, status, answer.body);
      if (status === 405) assert.equal(answer.headers.allow, 'GET, HEAD');
      if (file === undefined) return;
      assert.equal(answer.body, method === 'HEAD' ? '' : files[file]);
      assert.equal(answer.headers['content-length'], String(Buffer.byteLength(files[file])));
      if (type !== undefined) assert.equal(answer.headers['content-type'], type);
      const policy = answer.headers['content-security-policy'];
      assert.match(policy, /(^|; )frame-ancestors 'none'(;|$)/);
      assert.match(policy, /(^|; )default-src 'none'(;|$)/);
      assert.match(policy, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff');
      assert.equal(answer.headers['referrer-policy'], 'no-referrer');
    });
  }
});

describe('compressed copies and revalidation', () => {
  let site;
  let server;
  const JS = 'text/javascript; charset=utf-8';
  // Text that shrinks well, so that each copy is far shorter than its file.
  const text = (what) => Array.from({ length: 200 }, (_, i) => `export const ${what}${i} = ${i};\n`).join('');
  const files = {
    'page.js': text('page'),
    'only-gz.css': `body { color: black; }\n${'p { margin: 0; }\n'.repeat(100)}`,
    'plain.js': text('plain'),
    'stale.js': text('stale'),
    'linked.js': text('linked'),
    'tohidden.js': text('tohidden'),
    'fifo.js': text('fifo'),
    'folder.js': text('folder'),
    '.hidden.js': text('hidden'),
  };
  const gzip = (name) => zlib.gzipSync(files[name]);
  const br = (name) => zlib.brotliCompressSync(files[name]);
  const past = new Date(Date.now() - 3600_000);

  before(async () => {
    site = path.join(scratch, 'coded-site');
    const outside = path.join(scratch, 'coded-outside');
    await mkdir(site);
    await mkdir(outside);
    for (const [name, content] of Object.entries(files)) await writeFile(path.join(site, name), content);
    for (const name of ['page.js', '.hidden.js']) {
      await writeFile(path.join(site, `${name}.gz`), gzip(name));
      await writeFile(path.join(site, `${name}.br`), br(name));
    }
    await writeFile(path.join(site, 'only-gz.css.gz'), gzip('only-gz.css'));
    // A copy of what the file held before it changed: older than the file.
    await writeFile(path.join(site, 'stale.js.gz'), zlib.gzipSync('export const before = 1;\n'));
    await utimes(path.join(site, 'stale.js.gz'), past, past);
    // A copy with no file of its own; a name for a copy; copies that are links
    // out of the site and to a hidden file in it, a FIFO, a folder.
    await writeFile(path.join(site, 'ghost.js.gz'), gzip('page.js'));
    await symlink('page.js.gz', path.join(site, 'alias.js'));
    await writeFile(path.join(outside, 'secret.gz'), zlib.gzipSync('outside the site\n'));
    await symlink(path.join(outside, 'secret.gz'), path.join(site, 'linked.js.gz'));
    await writeFile(path.join(site, '.secret.br'), zlib.brotliCompressSync('hidden\n'));
    await symlink('.secret.br', path.join(site, 'tohidden.js.br'));
    execFileSync('mkfifo', [path.join(site, 'fifo.js.gz')]);
    await mkdir(path.join(site, 'folder.js.gz'));
    server = await serve(site);
  });
  after(async () => {
    await server?.stop();
  });

  const get = (target, headers = {}, method = 'GET') => ask(server.port, target, { method, headers });
  const accepting = (encoding) => (encoding === undefined ? {} : { 'Accept-Encoding': encoding });

  // Each Accept-Encoding and the coding the file goes out in.
  const CODING_CASES = [
    { accept: undefined, coding: 'identity' },
    { accept: 'br', coding: 'br' },
    { accept: 'gzip', coding: 'gzip' },
    { accept: 'br, gzip', coding: 'br' },
    { accept: 'gzip, deflate, br', coding: 'br' },
    { accept: 'gzip;q=1, br;q=0.5', coding: 'gzip' },
    { accept: 'br;q=0, gzip', coding: 'gzip' },
    { accept: 'gzip;q=0, br;q=0', coding: 'identity' },
    { accept: 'GZIP ; Q=0.3, Br;q=0.2', coding: 'gzip' },
    { accept: 'x-gzip', coding: 'gzip' },
    { accept: '*', coding: 'br' },
    { accept: '*, br;q=0', coding: 'gzip' },
    { accept: '*;q=0', coding: 'identity' },
    { accept: 'identity', coding: 'identity' },
    { accept: 'br;q=0.1, identity', coding: 'identity' },
    { accept: 'deflate, compress', coding: 'identity' },
    { accept: 'br;q=2, gzip;q=0.5', coding: 'gzip' },
    { accept: '', coding: 'identity' },
    { file: 'only-gz.css', accept: 'br, gzip', coding: 'gzip', type: 'text/css; charset=utf-8' },
    { file: 'only-gz.css', accept: 'br', coding: 'identity', type: 'text/css; charset=utf-8' },
  ];
  for (const { file = 'page.js', accept, coding, type = JS } of CODING_CASES) {
    test(`/${file} with Accept-Encoding ${JSON.stringify(accept) ?? 'absent'} goes out as ${coding}`, async () => {
      const answer = await get(`/${file}`, accepting(accept));
      assert.equal(answer.status, 200, answer.body);
      assert.equal(answer.headers['content-encoding'], coding === 'identity' ? undefined : coding);
      assert.equal(answer.headers['content-type'], type);
      assert.equal(answer.headers.vary, 'Accept-Encoding');
      assert.equal(answer.headers['content-length'], String(answer.bytes.length));
      assert.equal(DECODE[coding](answer.bytes).toString(), files[file]);
      assert.match(answer.headers['content-security-policy'], /(^|; )default-src 'none'(;|$)/);
      assert.equal(answer.headers['cache-control'], 'no-cache');
    });
  }

  test('HEAD announces the length and coding of the copy a GET would send', async () => {
    const head = await get('/page.js', accepting('br, gzip'), 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.bytes.length, 0);
    assert.equal(head.headers['content-encoding'], 'br');
    assert.equal(head.headers['content-length'], String(br('page.js').length));
    assert.equal(head.headers.etag, (await get('/page.js', accepting('br'))).headers.etag);
  });

  test('each coding has its own strong tag, the same on each request', async () => {
    const tags = [];
    for (const accept of [undefined, 'gzip', 'br']) {
      const [first, again] = [await get('/page.js', accepting(accept)), await get('/page.js', accepting(accept))];
      assert.match(first.headers.etag, /^"[^"]+"$/);
      assert.equal(again.headers.etag, first.headers.etag);
      assert.ok(!Number.isNaN(Date.parse(first.headers['last-modified'])), first.headers['last-modified']);
      tags.push(first.headers.etag);
    }
    assert.equal(new Set(tags).size, 3, tags.join(' '));
  });

  test('a tag changes when the file changes, and not when the same bytes are written again', async () => {
    const name = path.join(site, 'changing.js');
    const write = async (content) => {
      await writeFile(name, content);
      await writeFile(`${name}.gz`, zlib.gzipSync(content));
      await writeFile(`${name}.br`, zlib.brotliCompressSync(content));
    };
    const tags = async () => Promise.all([undefined, 'gzip', 'br'].map(async (accept) => {
      const answer = await get('/changing.js', accepting(accept));
      assert.equal(answer.headers['content-encoding'], accept);
      return answer.headers.etag;
    }));
    await write(text('one'));
    const before = await tags();
    await write(text('two'));
    const changed = await tags();
    for (const [i, tag] of changed.entries()) assert.notEqual(tag, before[i]);
    await delay(20);
    await write(text('two'));
    assert.deepEqual(await tags(), changed);
  });

  // Conditional requests for /page.js, given the tags and the time the
  // answers above carried, and whether each still holds (304).
  const CONDITIONAL_CASES = [
    { name: 'its tag', headers: ({ br }) => ({ 'If-None-Match': br }), held: true },
    { name: 'its tag in a HEAD', method: 'HEAD', headers: ({ br }) => ({ 'If-None-Match': br }), held: true },
    { name: 'its tag among others', headers: ({ br }) => ({ 'If-None-Match': `"other", ${br}` }), held: true },
    { name: 'its tag as weak', headers: ({ br }) => ({ 'If-None-Match': `W/${br}` }), held: true },
    { name: 'any tag', headers: () => ({ 'If-None-Match': '*' }), held: true },
    { name: 'another tag', headers: () => ({ 'If-None-Match': '"other"' }), held: false },
    { name: 'the tag of the file as it is', headers: ({ plain }) => ({ 'If-None-Match': plain }), held: false },
    { name: 'the time it changed', headers: ({ modified }) => ({ 'If-Modified-Since': modified }), held: true },
    {
      name: 'a later time',
      headers: ({ modified }) => ({ 'If-Modified-Since': new Date(Date.parse(modified) + 3600_000).toUTCString() }),
      held: true,
    },
    {
      name: 'an earlier time',
      headers: ({ modified }) => ({ 'If-Modified-Since': new Date(Date.parse(modified) - 1000).toUTCString() }),
      held: false,
    },
    { name: 'a time that is none', headers: () => ({ 'If-Modified-Since': 'yesterday-ish' }), held: false },
    {
      name: 'another tag with the time it changed',
      headers: ({ modified }) => ({ 'If-None-Match': '"other"', 'If-Modified-Since': modified }),
      held: false,
    },
  ];
  for (const { name, method = 'GET', headers, held } of CONDITIONAL_CASES) {
    test(`a ${method} for the br copy with ${name} is ${held ? 304 : 200}`, async () => {
      const brAnswer = await get('/page.js', accepting('br'));
      const known = {
        br: brAnswer.headers.etag,
        plain: (await get('/page.js')).headers.etag,
        modified: brAnswer.headers['last-modified'],
      };
      const answer = await get('/page.js', { ...accepting('br'), ...headers(known) }, method);
      assert.equal(answer.status, held ? 304 : 200);
      assert.equal(answer.headers.etag, known.br);
      assert.equal(answer.headers.vary, 'Accept-Encoding');
      assert.equal(answer.headers['cache-control'], 'no-cache');
      if (held) {
        // The browser's copy keeps the page's headers; a 304 need not repeat them.
        assert.equal(answer.headers['content-security-policy'], undefined);
        assert.equal(answer.bytes.length, 0);
        assert.equal(answer.headers['content-length'], undefined);
        assert.equal(answer.headers['content-encoding'], undefined);
      } else {
        assert.match(answer.headers['content-security-policy'], /(^|; )default-src 'none'(;|$)/);
        if (method === 'GET') assert.equal(zlib.brotliDecompressSync(answer.bytes).toString(), files['page.js']);
      }
    });
  }

  // Copies that must not go out in place of their file: the file goes as it is.
  const UNSENT_COPIES = [
    { name: 'older than its file', file: 'stale.js', accept: 'gzip' },
    { name: 'a link out of the site', file: 'linked.js', accept: 'gzip' },
    { name: 'a link to a hidden file in the site', file: 'tohidden.js', accept: 'br' },
    { name: 'a FIFO', file: 'fifo.js', accept: 'gzip' },
    { name: 'a folder', file: 'folder.js', accept: 'gzip' },
  ];
  for (const { name, file, accept } of UNSENT_COPIES) {
    test(`a copy that is ${name} is not sent: /${file} goes as it is`, async () => {
      const answer = await get(`/${file}`, accepting(accept));
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], undefined);
      assert.equal(answer.body, files[file]);
    });
  }

  test('a stale copy is sent again once it is no older than its file', async () => {
    await utimes(path.join(site, 'stale.js.gz'), new Date(), new Date());
    const answer = await get('/stale.js', accepting('gzip'));
    assert.equal(answer.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(answer.bytes).toString(), 'export const before = 1;\n');
  });

  // Requests that name a copy, or a file that only a copy or a hidden name has.
  const REFUSED = [
    { name: 'a gzip copy by its own name', target: '/page.js.gz' },
    { name: 'a brotli copy by its own name', target: '/page.js.br' },
    { name: 'the copy of a file that has none', target: '/plain.js.gz' },
    { name: 'the brotli copy of a file with a gzip one only', target: '/only-gz.css.br' },
    { name: 'a file that only its copy has', target: '/ghost.js' },
    { name: 'a link to a copy', target: '/alias.js' },
    { name: 'a hidden file with copies', target: '/.hidden.js' },
    { name: 'the copy of a hidden file, as %2e', target: '/%2ehidden.js.gz' },
    { name: 'a hidden file that a copy links to', target: '/.secret.br' },
  ];
  for (const { name, target } of REFUSED) {
    test(`${name}: ${target} is 404 to a browser that takes either coding`, async () => {
      const answer = await get(target, accepting('br, gzip'));
      assert.equal(answer.status, 404, answer.body);
    });
  }
});

describe('a file the server cannot read', () => {
  test('is refused, and the server answers the next request', async (t) => {
    const site = path.join(scratch, 'locked-site');
    await mkdir(site);
    await writeFile(path.join(site, 'index.html'), 'still here\n');
    await writeFile(path.join(site, 'locked.js'), 'nobody may read this\n');
    await chmod(site, 0o755);
    await chmod(path.join(site, 'index.html'), 0o644);
    await chmod(path.join(site, 'locked.js'), 0o000);
    // Root reads any file whatever its mode; the server then runs as nobody,
    // from a copy in the scratch folder, since the checkout may lie in a
    // folder nobody cannot enter.
    let asNobody = {};
    if (asRoot) {
      // The server with the modules it imports.
      for (const file of ['serve.mjs', 'page_policy.mjs', 'precompress.mjs']) {
        await copyFile(path.join(path.dirname(SERVE), file), path.join(scratch, file));
        await chmod(path.join(scratch, file), 0o644);
      }
      asNobody = { program: path.join(scratch, 'serve.mjs'), uid: NOBODY, gid: NOBODY };
    }
    const server = await serve(site, asNobody);
    t.after(() => server.stop());

    const refused = await ask(server.port, '/locked.js').catch((error) => error);
    assert.equal(refused.status, 403, String(refused));
    const next = await ask(server.port, '/index.html').catch((error) => error);
    assert.equal(next.status, 200, `${next}\n${server.output()}`);
    assert.equal(next.body, 'still here\n');
    assert.equal(server.child.exitCode, null);
  });
});

describe('downloads cut off by the client', () => {
  let big;
  before(async () => {
    const site = path.join(scratch, 'big-site');
    big = path.join(site, 'big.bin');
    await mkdir(site);
    // 1 GiB with no blocks behind it: far more than the socket buffers hold.
    await writeFile(big, '');
    await truncate(big, GiB);
  });

  for (const count of [1, 20]) {
    test(`${count} at once leave the file closed, and the server still serves it`, async (t) => {
      const server = await serve(path.dirname(big));
      t.after(() => server.stop());
      const downloads = await Promise.all(Array.from({ length: count }, () => startDownload(server.port, '/big.bin')));
      for (const { head } of downloads) assert.match(head, /^HTTP\/1\.1 200 /);
      // Each is open while it streams, so the count after the aborts means something.
      assert.equal(await openDescriptors(server.child.pid, big), count);
      for (const download of downloads) download.abort();
      assert.equal(await settledDescriptors(server.child.pid, big), 0);
      const head = await ask(server.port, '/big.bin', { method: 'HEAD' });
      assert.equal(head.status, 200);
      assert.equal(head.headers['content-length'], String(GiB));
    });
  }
});

describe('a file that shrinks while it streams', () => {
  test('cuts the connection off, so the download shows as short', async (t) => {
    const site = path.join(scratch, 'shrinking-site');
    const file = path.join(site, 'shrinking.bin');
    await mkdir(site);
    await writeFile(file, '');
    await truncate(file, GiB);
    const server = await serve(site);
    t.after(() => server.stop());

    const { head, bodyRead, socket } = await startDownload(server.port, '/shrinking.bin');
    assert.match(head, /\r\ncontent-length: 1073741824\r\n/i);
    await truncate(file, 1 << 20);
    // A second request on the same connection: a server that ends the short
    // response as if whole answers it, its status line landing where the client
    // still expects the file's bytes (all zeros here).
    socket.write(`HEAD /shrinking.bin HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n\r\n`);
    const rest = await new Promise((resolve) => {
      let length = bodyRead;
      let other = false;
      socket.setTimeout(20_000, () => socket.destroy());
      socket.removeAllListeners('end').removeAllListeners('error').on('error', () => {});
      socket.on('data', (chunk) => {
        length += chunk.length;
        other ||= chunk.some((byte) => byte !== 0);
      });
      socket.on('close', () => resolve({ length, other }));
      socket.resume();
    });
    assert.equal(rest.other, false, 'the connection went on after the short response');
    assert.ok(rest.length < GiB, `${rest.length} bytes`);
  });
});

describe('clients that hold on to the server', () => {
  let site;
  let big;
  before(async () => {
    site = path.join(scratch, 'holding-site');
    big = path.join(site, 'big.bin');
    await mkdir(site);
    await writeFile(path.join(site, 'index.html'), 'served\n');
    await writeFile(big, '');
    await truncate(big, GiB);
  });

  // Ways to hold a connection without letting its request finish; each
  // resolves to the client's socket.
  const HOLDS = [
    { name: 'stops reading a download', hold: async (port) => (await startDownload(port, '/big.bin')).socket },
    { name: 'connects and says nothing', hold: connected },
    {
      name: 'stops halfway through its request',
      hold: async (port) => {
        const socket = await connected(port);
        socket.write('GET /big.bin HTTP/1.1\r\nHo');
        return socket;
      },
    },
    {
      name: 'sends a header a byte at a time without end',
      hold: async (port) => {
        const socket = await connected(port);
        socket.write(`GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nX-Long: `);
        const trickle = setInterval(() => socket.write('x'), 100);
        socket.once('close', () => clearInterval(trickle));
        return socket;
      },
    },
  ];

  // The server closes a connection once nothing has moved for a second here.
  for (const { name, hold } of HOLDS) {
    test(`a client that ${name} is cut off, and the file it asked for is closed`, async (t) => {
      const server = await serve(site, { limits: { idleFor: 1000 } });
      t.after(() => server.stop());
      const listening = await openSockets(server.child.pid);
      const socket = await hold(server.port);
      t.after(() => socket.destroy());
      socket.on('error', () => {});
      const sockets = () => openSockets(server.child.pid);
      assert.equal(await settled(sockets, listening + 1), listening + 1);
      assert.equal(await settled(sockets, listening), listening);
      assert.equal(await settledDescriptors(server.child.pid, big), 0);
    });
  }

  // Clients that hold connections without a request in progress; each resolves
  // to the client's socket.
  const IDLE_HOLDS = [
    { name: 'connect and say nothing', hold: (port) => connected(port).then((socket) => ({ socket })) },
    { name: 'keep their connection alive with a HEAD now and then', hold: (port) => askingNowAndThen(port, 300) },
  ];
  for (const { name, hold } of IDLE_HOLDS) {
    test(`past its bound of clients that ${name}, a newcomer is served at once, and the bound holds`, async (t) => {
      const limits = { connections: 8, perClient: 8 };
      const server = await serve(site, { limits });
      t.after(() => server.stop());
      const listening = await openSockets(server.child.pid);
      const held = [];
      t.after(() => held.forEach(({ socket }) => socket.destroy()));
      for (let i = 0; i < limits.connections + 4; i += 1) {
        const client = await hold(server.port);
        client.socket.on('error', () => {});
        held.push(client);
      }
      assert.equal(await settled(() => openSockets(server.child.pid), listening + limits.connections),
        listening + limits.connections);
      const next = await ask(server.port, '/index.html');
      assert.equal(next.status, 200);
      assert.equal(next.body, 'served\n');
    });
  }

  test('past its bound of connections that are all mid-download, a newcomer is closed unanswered, and served once one ends', async (t) => {
    const server = await serve(site, { limits: { connections: 4 } });
    t.after(() => server.stop());
    const downloads = [];
    t.after(() => downloads.forEach(({ socket }) => socket.destroy()));
    for (let i = 0; i < 4; i += 1) downloads.push(await startDownload(server.port, '/big.bin'));
    await assert.rejects(ask(server.port, '/index.html'));
    downloads[0].abort();
    const next = await settledAnswer(server.port, '/index.html');
    assert.equal(next.status, 200);
  });

  test('one client past its own bound gives up its own idle connections, not those of others', async (t) => {
    const server = await serve(site, { limits: { connections: 8, perClient: 3 } });
    t.after(() => server.stop());
    const sockets = [];
    t.after(() => sockets.forEach(({ socket }) => socket.destroy()));
    // A connection from localAddress; whether the server closed it (resolves
    // to true) within ms (else false).
    const open = async (localAddress) => {
      const socket = await connected(server.port, localAddress);
      socket.on('error', () => {});
      const closed = new Promise((resolve) => socket.once('close', () => resolve(true)));
      const client = { socket, closedWithin: (ms) => Promise.race([closed, delay(ms).then(() => false)]) };
      sockets.push(client);
      return client;
    };
    const others = [await open('127.0.0.1'), await open('127.0.0.1'), await open('127.0.0.1')];
    const greedy = [];
    for (let i = 0; i < 5; i += 1) greedy.push(await open('127.0.0.2'));
    assert.deepEqual(await Promise.all(greedy.map((client) => client.closedWithin(5000))),
      [true, true, false, false, false]);
    assert.deepEqual(await Promise.all(others.map((client) => client.closedWithin(0))), [false, false, false]);
  });

  test('a connection kept alive past its lifetime is closed by the server after an answer', async (t) => {
    const server = await serve(site, { limits: { lifetime: 1000 } });
    t.after(() => server.stop());
    const client = askingNowAndThen(server.port, 200);
    t.after(() => client.socket.destroy());
    const closed = await Promise.race([client.closed.then(() => true), delay(10_000).then(() => false)]);
    assert.ok(closed, `still open after ${client.answers.length} answers`);
    assert.ok(client.answers.length >= 2, 'closed before it was kept alive at all');
    assert.match(client.answers.at(-1), /\r\nConnection: close\r\n/i);
  });
});

// Asks for each of targets in turn on one connection kept alive, as a browser
// does, with the headers headersFor(target) gives; resolves to each answer's
// status, headers, body and the bytes its head took on the wire.
function askInTurn(port, targets, headersFor) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const answers = [];
    let received = Buffer.alloc(0);
    const next = () => {
      const lines = [`GET ${targets[answers.length]} HTTP/1.1`, `Host: 127.0.0.1:${port}`,
        ...Object.entries(headersFor(targets[answers.length])).map(([name, value]) => `${name}: ${value}`)];
      socket.write(`${lines.join('\r\n')}\r\n\r\n`);
    };
    socket.setTimeout(20_000, () => socket.destroy(new Error(`no answer to ${targets[answers.length]}`)));
    socket.on('error', reject);
    socket.on('close', () => reject(new Error(`closed after ${answers.length} answers`)));
    socket.on('data', (chunk) => {
      received = Buffer.concat([received, chunk]);
      for (let split = received.indexOf('\r\n\r\n'); split >= 0; split = received.indexOf('\r\n\r\n')) {
        const [statusLine, ...lines] = received.subarray(0, split).toString('latin1').split('\r\n');
        const headers = Object.fromEntries(lines.map((line) => {
          const colon = line.indexOf(':');
          return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
        }));
        const status = Number(statusLine.split(' ')[1]);
        const length = status === 304 ? 0 : Number(headers['content-length']);
        if (received.length < split + 4 + length) return;
        answers.push({ status, headers, headBytes: split + 4, body: received.subarray(split + 4, split + 4 + length) });
        received = received.subarray(split + 4 + length);
        if (answers.length === targets.length) {
          socket.removeAllListeners('close');
          socket.destroy();
          resolve(answers);
          return;
        }
        next();
      }
    });
    next();
  });
}

// The wire's targets for the built page: a first visit in at most 80 KiB of
// bodies, a second one, revalidating each file, in at most 5 KiB of answers
// with no body at all. What a visit loads is every file that the page's
// service worker keeps (the page, its scripts, style, picture, WebAssembly,
// manifest and the texts its footer links to), and the worker itself; the PNG
// icons are asked for only when the page is installed.
describe('the built page on the wire', () => {
  const site = process.env.ORVATEL_SITE;
  const skip = site === undefined && 'ORVATEL_SITE is not set: build the page (web/build) and set it to build-web/site';

  test('a first visit takes at most 80 KiB, a second one at most 5 KiB, all 304', { skip }, async (t) => {
    const names = (await readdir(site)).filter((name) => keptOffline(name) || name === SERVICE_WORKER).sort();
    for (const name of ['index.html', 'app.js', 'style.css', 'orvatel.svg', 'worker.js', 'page_files.js',
      'orvatel_core.js', 'orvatel_core.wasm', 'manifest.webmanifest', SERVICE_WORKER]) {
      assert.ok(names.includes(name), `${name} is not in ${site}: ${names.join(' ')}`);
    }
    const targets = names.map((name) => (name === 'index.html' ? '/' : `/${name}`));
    const server = await serve(site);
    t.after(() => server.stop());
    const accept = { 'Accept-Encoding': 'br, gzip' };

    const first = await askInTurn(server.port, targets, () => accept);
    const sizes = [];
    for (const [i, { status, headers, body }] of first.entries()) {
      assert.equal(status, 200, targets[i]);
      const decoded = DECODE[headers['content-encoding'] ?? 'identity'](body);
      assert.deepEqual(decoded, await readFile(path.join(site, names[i])), names[i]);
      sizes.push(`${names[i]} ${body.length} (${headers['content-encoding'] ?? 'identity'})`);
    }
    const firstBodies = first.reduce((sum, { body }) => sum + body.length, 0);
    t.diagnostic(`first visit: ${firstBodies} bytes of bodies: ${sizes.join(', ')}`);
    assert.ok(firstBodies <= 80 * 1024, `${firstBodies} bytes: ${sizes.join(', ')}`);

    const tags = new Map(first.map(({ headers }, i) => [targets[i], headers.etag]));
    const second = await askInTurn(server.port, targets, (target) => ({ ...accept, 'If-None-Match': tags.get(target) }));
    for (const [i, { status, body }] of second.entries()) {
      assert.equal(status, 304, targets[i]);
      assert.equal(body.length, 0, targets[i]);
    }
    const secondBytes = second.reduce((sum, { headBytes, body }) => sum + headBytes + body.length, 0);
    t.diagnostic(`second visit: ${secondBytes} bytes of answers for ${targets.length} files`);
    assert.ok(secondBytes <= 5 * 1024, `${secondBytes} bytes`);
  });
});
