// SHA256SUMS in a built site: one line per file below it, sorted by path, in
// the format that `sha256sum -c SHA256SUMS` checks.
import { createHash } from 'node:crypto';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

export const CHECKSUMS = 'SHA256SUMS';

export async function writeChecksums(site) {
  const entries = await readdir(site, { recursive: true, withFileTypes: true });
  const files = entries
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'))
    .filter((name) => name !== CHECKSUMS)
    .sort();
  const lines = await Promise.all(files.map(async (name) =>
    `${createHash('sha256').update(await readFile(path.join(site, name))).digest('hex')}  ${name}\n`));
  await writeFile(path.join(site, CHECKSUMS), lines.join(''));
}
