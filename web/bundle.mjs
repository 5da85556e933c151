// Puts the page together in one folder of static files: the page's own files,
// its script with the zip library bundled in, the service worker that answers
// its zip downloads, the WebAssembly core, the page's headers for common static
// hosts, the license with the licenses of the npm packages bundled in, the
// text files' compressed copies (precompress.mjs), and the SHA-256 sums of all
// of them, the copies too, since a host serves them as it does the files.
//   node web/bundle.mjs <folder of the core's build> <site folder>
import { cp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { HOST_HEADER_FILES } from './host_headers.mjs';
import { PAGE_POLICY } from './page_policy.mjs';
import { writeCompressedCopies } from './precompress.mjs';
import { writeChecksums } from './site_checksums.mjs';
import { thirdPartyNotices } from './third_party_notices.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
if (process.argv.length !== 4) {
  console.error('usage: node web/bundle.mjs <core folder> <site folder>');
  process.exit(2);
}
// esbuild works in this folder, so that no path of the checkout's enters the
// bundle; the folders given are taken from where the command runs.
const [coreFolder, site] = process.argv.slice(2).map((folder) => path.resolve(folder));

await rm(site, { recursive: true, force: true });
await mkdir(site, { recursive: true });
const bundled = await build({
  absWorkingDir: here,
  entryPoints: [path.join(here, 'page/main.js')],
  outfile: path.join(site, 'app.js'),
  bundle: true,
  format: 'esm',
  minify: true,
  target: 'es2022',
  legalComments: 'eof',
  logLevel: 'warning',
  metafile: true,
});
const page = await readFile(path.join(here, 'page/index.html'), 'utf8');
if (!page.includes('%PAGE_POLICY%')) throw new Error('web/page/index.html has no place for the page\'s policy');
await writeFile(path.join(site, 'index.html'), page.replace('%PAGE_POLICY%', PAGE_POLICY));
for (const [file, text] of Object.entries(HOST_HEADER_FILES)) await writeFile(path.join(site, file), text);
for (const file of ['style.css', 'worker.js', 'page_files.js', 'download_service_worker.js']) {
  await cp(path.join(here, 'page', file), path.join(site, file));
}
await cp(path.join(here, '../packaging/orvatel.svg'), path.join(site, 'orvatel.svg'));
for (const file of ['orvatel_core.js', 'orvatel_core.wasm']) {
  await cp(path.join(coreFolder, file), path.join(site, file));
}
await cp(path.join(here, '../LICENSE'), path.join(site, 'LICENSE.txt'));
const bundledFiles = Object.keys(bundled.metafile.inputs).map((input) => path.join(here, input));
await writeFile(path.join(site, 'THIRD-PARTY-NOTICES.txt'), await thirdPartyNotices(bundledFiles));
await writeCompressedCopies(site);
await writeChecksums(site);
console.log(`page built in ${site}`);
