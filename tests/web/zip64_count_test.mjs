// A zip of more entries than the classic end record can count, without a
// browser: unzip reads it whole and counts every entry, at 65,535 and past it;
// and where the zip already has its Zip64 end records (an offset past 4 GiB),
// nothing is added.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { writeZip } from '../../web/page/download_all.js';
import { withZip64Count } from '../../web/page/zip64_count.js';

async function bytesOf(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// count entries of one byte each, named by their number.
function entries(count) {
  return Array.from({ length: count }, (_, i) => ({
    path: `take ${i}.wav`, blob: new Blob([new Uint8Array([i % 251])]), label: `take ${i}.wav`,
  }));
}

for (const count of [65_535, 70_000]) {
  test(`a zip of ${count} entries passes unzip -t and lists every one`, async () => {
    const folder = mkdtempSync(path.join(os.tmpdir(), 'orvatel-zip-'));
    try {
      const zip = path.join(folder, 'all.zip');
      const parts = [];
      await writeZip(entries(count), (chunk) => parts.push(chunk.slice()));
      writeFileSync(zip, Buffer.concat(parts));
      const checked = spawnSync('unzip', ['-tqq', zip], { encoding: 'utf8' });
      assert.equal(checked.status, 0, checked.stdout + checked.stderr);
      const names = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8', maxBuffer: 64 << 20 }).trimEnd().split('\n');
      assert.equal(names.length, count);
      assert.equal(names.at(-1), `take ${count - 1}.wav`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
}

// The end record of a zip whose directory of `size` bytes starts at `offset`,
// counting `count` entries as client-zip does (at most 65,535).
function endRecord(offset, size, count) {
  const view = new DataView(new ArrayBuffer(22));
  view.setUint32(0, 0x06054b50, true);
  view.setUint16(8, Math.min(count, 0xffff), true);
  view.setUint16(10, Math.min(count, 0xffff), true);
  view.setUint32(12, size, true);
  view.setUint32(16, offset, true);
  return new Uint8Array(view.buffer);
}

function streamOf(chunks) {
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(chunk);
      controller.close();
    },
  });
}

test('the Zip64 records say where the directory is, and the end record points to them', async () => {
  const body = new Uint8Array(1000);
  const out = await bytesOf(withZip64Count(streamOf([body, endRecord(900, 100, 70_000)]), 70_000));
  assert.equal(out.length, 1000 + 56 + 20 + 22);
  const view = new DataView(out.buffer, 1000);
  assert.equal(view.getUint32(0, true), 0x06064b50);
  assert.equal(view.getBigUint64(24, true), 70_000n);
  assert.equal(view.getBigUint64(32, true), 70_000n);
  assert.equal(view.getBigUint64(40, true), 100n);
  assert.equal(view.getBigUint64(48, true), 900n);
  assert.equal(view.getUint32(56, true), 0x07064b50);
  assert.equal(view.getBigUint64(64, true), 1000n);
  assert.equal(view.getUint32(76, true), 0x06054b50);
  assert.equal(view.getUint16(76 + 8, true), 0xffff);
});

test('a zip that has its Zip64 records already, or counts few entries, passes unchanged', async () => {
  const zip64 = new Uint8Array(76);
  new DataView(zip64.buffer).setUint32(0, 0x06064b50, true);
  const cases = [
    { chunks: [new Uint8Array(10), zip64, endRecord(0xffffffff, 100, 70_000)], count: 70_000 },
    { chunks: [new Uint8Array(10), endRecord(10, 0, 3)], count: 3 },
  ];
  for (const { chunks, count } of cases) {
    const out = await bytesOf(withZip64Count(streamOf(chunks), count));
    assert.deepEqual(out, new Uint8Array(await new Blob(chunks).arrayBuffer()));
  }
});
