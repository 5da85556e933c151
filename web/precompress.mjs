// Compressed copies of a built site's text files, next to them: NAME.br
// (brotli, quality 11) and NAME.gz (gzip, level 9), each only where it is
// smaller than NAME. A server sends one in place of NAME to a browser that
// takes that coding (web/serve.mjs; the hosts' files of host_headers.mjs), so
// nothing is compressed as it is asked for. The same files give the same
// copies at every build: zlib writes no time and no name into a gzip header.
import { readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// The kinds of file that shrink: text, and WebAssembly, whose code does too.
export const COMPRESSED_TYPES = ['.html', '.js', '.css', '.svg', '.txt', '.json', '.webmanifest', '.wasm'];

// Each coding a copy is made in, best first, as Accept-Encoding names it, and
// the suffix its copy adds to the file's name.
export const CODINGS = [
  {
    coding: 'br',
    suffix: '.br',
    compress: (bytes, name) => brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_MODE]: name.endsWith('.wasm') ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  },
  { coding: 'gzip', suffix: '.gz', compress: (bytes) => gzipSync(bytes, { level: 9 }) },
];

// Whether a file's name is that of a compressed copy.
export const isCompressedCopy = (name) => CODINGS.some(({ suffix }) => name.endsWith(suffix));

// Writes the copies of every file of those kinds below site, hidden ones
// aside, and removes any copy that would not be smaller; returns the paths
// of the copies written, relative to site.
export async function writeCompressedCopies(site) {
  const entries = await readdir(site, { recursive: true, withFileTypes: true });
  const files = entries
    .filter((entry) => entry.isFile() && COMPRESSED_TYPES.includes(path.extname(entry.name)))
    .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)))
    .filter((name) => !name.split(path.sep).some((part) => part.startsWith('.')))
    .sort();
  const written = [];
  for (const name of files) {
    const bytes = await readFile(path.join(site, name));
    for (const { suffix, compress } of CODINGS) {
      const copy = compress(bytes, name);
      if (copy.length < bytes.length) {
        await writeFile(path.join(site, name + suffix), copy);
        written.push(name.split(path.sep).join('/') + suffix);
      } else {
        await rm(path.join(site, name + suffix), { force: true });
      }
    }
  }
  return written;
}
