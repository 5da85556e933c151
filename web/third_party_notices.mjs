// The notice for the npm packages bundled into the page: for each, its name,
// version and declared license, then the license files it ships, read from
// node_modules at each build so that the notice follows the lockfile.
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

const LICENSE_FILE = /^(licen[cs]e|copying|notice)([.-].*)?$/i;

// The folder of the npm package that holds a bundled file, or null for the
// page's own files: node_modules/NAME or node_modules/@SCOPE/NAME, the last one
// in the path (a package's own dependencies nest below it).
function packageFolder(file) {
  const parts = file.split(path.sep);
  const at = parts.lastIndexOf('node_modules');
  if (at < 0 || at + 1 >= parts.length) return null;
  const length = parts[at + 1].startsWith('@') ? at + 3 : at + 2;
  return parts.slice(0, length).join(path.sep);
}

async function packageNotice(folder) {
  const manifest = JSON.parse(await readFile(path.join(folder, 'package.json'), 'utf8'));
  const names = (await readdir(folder)).filter((name) => LICENSE_FILE.test(name)).sort();
  if (names.length === 0) {
    throw new Error(`the bundled package ${manifest.name} ships no license file in ${folder}`);
  }
  const texts = await Promise.all(names.map((name) => readFile(path.join(folder, name), 'utf8')));
  const heading = `${manifest.name} ${manifest.version} (${manifest.license ?? 'license not declared'})`;
  return [heading, '='.repeat(heading.length), '', ...texts.map((text) => text.trimEnd() + '\n')].join('\n');
}

// The whole notice for the bundle made of these files (absolute paths).
export async function thirdPartyNotices(bundledFiles) {
  const folders = [...new Set(bundledFiles.map(packageFolder).filter((folder) => folder !== null))].sort();
  const notices = await Promise.all(folders.map(packageNotice));
  return ['The page (app.js) bundles the following npm packages, under the licenses below.', '', ...notices]
    .join('\n');
}
