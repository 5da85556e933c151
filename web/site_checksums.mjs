// SHA256SUMS in a built site: one line per file below it, sorted by path, in
// the format that `sha256sum -c SHA256SUMS` checks.
import { createHash } from 'node:crypto';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

export const CHECKSUMS = 'SHA256SUMS';

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Every file below site but SHA256SUMS, by its path with '/', sorted.
export async function siteFiles(site) {
  const entries = await readdir(site, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'))
    .filter((name) => name !== CHECKSUMS)
    .sort();
}

// { name: its SHA-256 in hex } for the files named, in their order.
export async function fileSums(site, names) {
  const sums = await Promise.all(names.map(async (name) => [name, sha256(await readFile(path.join(site, name)))]));
  return Object.fromEntries(sums);
}

// The lines of SHA256SUMS for sums.
export const checksumLines = (sums) => Object.entries(sums).map(([name, sum]) => `${sum}  ${name}\n`).join('');

export async function writeChecksums(site) {
  await writeFile(path.join(site, CHECKSUMS), checksumLines(await fileSums(site, await siteFiles(site))));
}
