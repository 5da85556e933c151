// Makes the page's service worker, one script from web/page/service_worker/,
// with the files it keeps for use with no connection and their sums written
// in: so a site with any of them changed has a new worker, which the browser
// installs in place of the old one.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { HOST_HEADER_FILES } from './host_headers.mjs';
import { isCompressedCopy } from './precompress.mjs';
import { CHECKSUMS, checksumLines, fileSums, sha256, siteFiles } from './site_checksums.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const SERVICE_WORKER = 'service_worker.js';

// The page's own files, the pages its footer links to as well. Left out: the
// compressed copies (the browser keeps what a file decodes to), the files for
// hosts, the sums, the worker itself, and the PNG icons, which only installing
// the app asks for, and that needs the host.
export const keptOffline = (name) => !isCompressedCopy(name) && !Object.hasOwn(HOST_HEADER_FILES, name) &&
  name !== CHECKSUMS && name !== SERVICE_WORKER && !name.endsWith('.png');

// Writes the service worker into site, for the files there now.
export async function writeServiceWorker(site) {
  const sums = await fileSums(site, (await siteFiles(site)).filter(keptOffline));
  await build({
    absWorkingDir: here,
    entryPoints: [path.join(here, 'page/service_worker/service_worker.js')],
    outfile: path.join(site, SERVICE_WORKER),
    bundle: true,
    // A classic script: the entry exports nothing, so no module syntax is left,
    // and its top-level names stay in the worker's global scope, unshortened,
    // for a look into it from the browser's tools (its downloads, say).
    format: 'esm',
    minifySyntax: true,
    minifyWhitespace: true,
    target: 'es2022',
    logLevel: 'warning',
    define: {
      SITE_FILES: JSON.stringify(sums),
      SITE_VERSION: JSON.stringify(sha256(checksumLines(sums)).slice(0, 16)),
    },
  });
}
