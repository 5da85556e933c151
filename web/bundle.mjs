// Puts the page together in one folder of static files: the page's own files,
// its script with the zip library bundled in, its manifest and icons as an app,
// the WebAssembly core, the page's headers for common static hosts, the license
// with the licenses of the npm packages bundled in, the service worker that
// keeps all these for use with no connection and answers the zip downloads,
// the text files' compressed copies (precompress.mjs), and the SHA-256 sums of
// all of them, the copies too, since a host serves them as it does the files.
//   node web/bundle.mjs <folder of the core's build> <site folder>
import { cp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { appManifest, headLines, ICONS, MANIFEST } from './app_manifest.mjs';
import { HOST_HEADER_FILES } from './host_headers.mjs';
import { writeIcons } from './icons.mjs';
import { PAGE_POLICY } from './page_policy.mjs';
import { sealSite } from './site_seal.mjs';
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
for (const place of ['%PAGE_POLICY%', '%HEAD%']) {
  if (!page.includes(place)) throw new Error(`web/page/index.html has no place for ${place}`);
}
await writeFile(path.join(site, 'index.html'), page.replace('%PAGE_POLICY%', PAGE_POLICY).replace('%HEAD%', headLines()));
await writeFile(path.join(site, MANIFEST), `${JSON.stringify(appManifest(), null, 2)}\n`);
for (const [file, text] of Object.entries(HOST_HEADER_FILES)) await writeFile(path.join(site, file), text);
for (const file of ['style.css', 'worker.js', 'page_files.js']) {
  await cp(path.join(here, 'page', file), path.join(site, file));
}
await writeIcons(path.join(here, '../packaging/orvatel.svg'), ICONS, site);
for (const file of ['orvatel_core.js', 'orvatel_core.wasm']) {
  await cp(path.join(coreFolder, file), path.join(site, file));
}
await cp(path.join(here, '../LICENSE'), path.join(site, 'LICENSE.txt'));
const bundledFiles = Object.keys(bundled.metafile.inputs).map((input) => path.join(here, input));
await writeFile(path.join(site, 'THIRD-PARTY-NOTICES.txt'), await thirdPartyNotices(bundledFiles));
await sealSite(site);
console.log(`page built in ${site}`);
