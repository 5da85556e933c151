// Debian's Chromium, headless, driven by puppeteer-core, with the built page
// served on 127.0.0.1. Shared by the page's tests and its benchmark.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../web/serve.mjs';

const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

const FLAGS = [
  '--headless=new',
  // Root in a container has no user namespace for the sandbox.
  '--no-sandbox',
  '--disable-gpu',
  '--disable-dev-shm-usage',
  // Chromium's own traffic (updates, safe browsing, field trials) stays off,
  // and no host name but 127.0.0.1 resolves.
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--window-size=900,1000',
];

// Ended from outside (the step is stopped), a test file's process ends at
// once, and puppeteer ends its browsers as it exits. Puppeteer's own handler
// would only close them and leave the process running its tests on.
for (const [signal, code] of [['SIGTERM', 143], ['SIGHUP', 129]]) process.on(signal, () => process.exit(code));

// Serves site on 127.0.0.1 as a plain static host does, with none of the
// page's own headers: Python's http.server. Resolves once it listens.
export async function startPlainServer(site) {
  const child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, PYTHONUNBUFFERED: '1' } });
  // What it says until it listens; after that, only its log of requests.
  let said = '';
  const port = await new Promise((resolve, reject) => {
    child.stderr.on('data', (chunk) => { said += chunk; });
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const found = / port (\d+) /.exec(said);
      if (found) resolve(Number(found[1]));
    });
    child.once('exit', (code) => reject(new Error(`python3 -m http.server ended (${code}): ${said}`)));
  });
  child.stderr.removeAllListeners('data').resume();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) resolve();
      else child.once('exit', resolve).kill();
    }),
  };
}

// A fresh browser, with a profile of its own.
export function launchBrowser() {
  // Chromium turns the paths it is given into the file names on disk by the
  // locale's character set: under the POSIX locale, a name that is not ASCII
  // reaches no file, and its row never comes.
  return puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args: FLAGS, env: { ...process.env, LC_ALL: 'C.UTF-8' },
    handleSIGTERM: false,
    handleSIGHUP: false,
  });
}

// Opens the page in a fresh browser, served by serve (web/serve.mjs unless
// given); close() ends both the browser and the server.
export async function openPage(site, { serve = startServer } = {}) {
  const server = await serve(site);
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 1000 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // Whatever the page's policy stopped it from loading.
  await page.evaluateOnNewDocument(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (event) => window.refused.push(event.blockedURI));
  });
  await page.goto(server.url, { waitUntil: 'load' });
  return {
    browser,
    page,
    server,
    errors,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

// Catches the next file chooser the page opens, in place of the browser's dialog.
// The catch is in force once this returns, before anything is pressed.
export async function expectFileChooser(page) {
  const session = await page.createCDPSession();
  const opened = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the page opened no file chooser')), 30_000);
    session.once('Page.fileChooserOpened', (event) => {
      clearTimeout(timer);
      resolve(event);
    });
  });
  await session.send('Page.enable');
  await session.send('Page.setInterceptFileChooserDialog', { enabled: true });
  return {
    opened,
    async accept(paths) {
      const { backendNodeId } = await opened;
      await session.send('DOM.setFileInputFiles', { files: paths, backendNodeId });
      await session.detach();
    },
  };
}

// Hands files to the page through its "Choose sample files" button, or a
// folder through "Choose a folder" (button '#choose-folder').
export async function chooseFiles(page, paths, button = '#choose-files') {
  const chooser = await expectFileChooser(page);
  await page.click(button);
  await chooser.accept(paths);
}

// Drops files ({ name, bytes }) on the page, as made in the page itself, so
// that a name may be one no file system here would take.
export async function dropFiles(page, files) {
  await page.evaluate((given) => {
    const transfer = new DataTransfer();
    for (const { name, base64 } of given) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name));
    }
    document.querySelector('#drop-zone').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes }) => ({ name, base64: Buffer.from(bytes).toString('base64') })));
}

// Polls check (which may be async) every 50 ms until it holds; fails, naming
// what was awaited, after ms.
export async function waitUntil(check, ms, what) {
  for (const end = Date.now() + ms; !(await check());) {
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Lets the browser save downloads into folder and follows them through the
// browser's own session, which outlives any page. received(name): the bytes the
// download of that name has so far; finished(name, within): its final state
// ("completed" or "canceled"), or "inProgress" if it has none within ms.
export async function watchDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  const names = new Map(); // download id -> file name
  const latest = new Map(); // file name -> the last progress event
  const waiting = new Map(); // file name -> what awaits its end
  session.on('Browser.downloadWillBegin', ({ guid, suggestedFilename }) => names.set(guid, suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    const name = names.get(event.guid);
    latest.set(name, event);
    if (event.state !== 'inProgress') waiting.get(name)?.(event.state);
  });
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  return {
    received: (name) => latest.get(name)?.receivedBytes ?? 0,
    async finished(name, within = 600_000) {
      const state = latest.get(name)?.state;
      if (state && state !== 'inProgress') return state;
      let timer;
      try {
        return await new Promise((resolve) => {
          waiting.set(name, resolve);
          timer = setTimeout(() => resolve('inProgress'), within);
        });
      } finally {
        clearTimeout(timer);
        waiting.delete(name);
      }
    },
  };
}

// Waits until count rows are there and none is waiting or converting any more;
// fails after timeout ms, saying which rows there were.
export async function waitForRows(page, count, timeout = 120_000) {
  try {
    await page.waitForFunction(
      (wanted) => {
        const rows = document.querySelectorAll('#results .result');
        return rows.length === wanted && [...rows].every((row) => /\b(done|failed)\b/.test(row.className));
      },
      { timeout, polling: 50 },
      count,
    );
  } catch (error) {
    const rows = await page.$$eval('#results .result', (all) => all.map((row) => row.className)).catch(() => []);
    throw new Error(`${count} rows, each done or failed, not within ${timeout / 1000} s: `
      + `${rows.length} rows (${rows.join('; ')})`, { cause: error });
  }
}

// The resident memory of the page's renderer processes (the page, its workers
// and its service worker; not the browser's own process, which writes
// downloads to disk, nor its other helpers), in bytes.
function pageMemory(browser) {
  const children = new Map();
  for (const pid of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      children.set(parent, [...(children.get(parent) ?? []), pid]);
    } catch {
      // The process ended meanwhile.
    }
  }
  let total = 0;
  for (const pending = [String(browser.process().pid)]; pending.length > 0;) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) ?? []));
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      total += Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0) * 1024;
    } catch {
      // The process ended meanwhile.
    }
  }
  return total;
}

// Runs action while the page's memory is sampled every 100 ms: the memory
// before, and how far the highest sample rose above it, in bytes.
export async function memoryGrowthDuring(browser, action) {
  const before = pageMemory(browser);
  let peak = before;
  const sampler = setInterval(() => {
    peak = Math.max(peak, pageMemory(browser));
  }, 100);
  try {
    await action();
    peak = Math.max(peak, pageMemory(browser));
  } finally {
    clearInterval(sampler);
  }
  return { before, growth: peak - before };
}
