// The sample files the page's tests convert: the fixtures made byte by byte by
// orvatel_web_fixtures, and sparse ones of gigabytes that take no disk.
import { execFileSync } from 'node:child_process';
import { readFileSync, truncateSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const fixtureWriter = path.resolve(process.env.ORVATEL_WEB_FIXTURES ?? 'build/tests/web/orvatel_web_fixtures');

// Writes every fixture into folder.
export function writeFixtures(folder) {
  execFileSync(fixtureWriter, [folder]);
}

// A sparse sample file of `size` bytes among the fixtures in folder: the header
// and first bytes of a small fixture (16-bit stereo, 44100 Hz), then zeros. Its
// DATA chunk declares the fixture's 4000 bytes, or with declaresAll every byte
// to the end, as the WAVE file's data length then does.
export function sparseSample(folder, name, size, { declaresAll = false } = {}) {
  const file = path.join(folder, name);
  const bytes = readFileSync(path.join(folder, 'format first.iff'));
  const lengthAt = bytes.indexOf('DATA') + 4;
  if (declaresAll) bytes.writeUInt32BE(size - lengthAt - 4, lengthAt);
  writeFileSync(file, bytes);
  truncateSync(file, size);
  return file;
}
