// A zip of 65,535 entries or more needs the Zip64 end records for its count
// alone: the classic end record holds at most 65,534, and 65,535 there means
// "see the Zip64 record". client-zip 2.5.1 writes those records only when a
// size or an offset passes 4 GiB, so past that many entries without one the
// zip holds a count that no reader can trust. This writes them in that case,
// as client-zip writes them otherwise, from what its end record says.

const END = 0x06054b50; // the end of central directory record, 22 bytes
const ZIP64_END = 0x06064b50; // the Zip64 end of central directory record, 56 bytes
const ZIP64_LOCATOR = 0x07064b50; // where that record is, 20 bytes
const MOST_ENTRIES = 0xfffe;

const signature = (chunk) => chunk.length >= 4 && new DataView(chunk.buffer, chunk.byteOffset, 4).getUint32(0, true);

// The records for `count` entries before the end record `end` (which they
// replace, with its count set to "see the Zip64 record").
function zip64End(end, count) {
  const view = new DataView(end.buffer, end.byteOffset, end.length);
  const directorySize = BigInt(view.getUint32(12, true));
  const directoryOffset = BigInt(view.getUint32(16, true));
  const records = new DataView(new ArrayBuffer(56 + 20 + 22));
  records.setUint32(0, ZIP64_END, true);
  records.setBigUint64(4, 44n, true); // the record's size after this field
  records.setUint16(12, 45, true); // made by, and needed: version 4.5, for Zip64
  records.setUint16(14, 45, true);
  records.setBigUint64(24, BigInt(count), true); // entries on this disk, and in all
  records.setBigUint64(32, BigInt(count), true);
  records.setBigUint64(40, directorySize, true);
  records.setBigUint64(48, directoryOffset, true);
  records.setUint32(56, ZIP64_LOCATOR, true);
  records.setBigUint64(64, directoryOffset + directorySize, true);
  records.setUint32(72, 1, true); // disks in all
  const bytes = new Uint8Array(records.buffer);
  bytes.set(end, 76);
  new DataView(records.buffer, 76).setUint16(8, 0xffff, true);
  new DataView(records.buffer, 76).setUint16(10, 0xffff, true);
  return bytes;
}

// The zip stream with the Zip64 end records its count needs. Each chunk is held
// back until the next one comes, so that the last one is known.
export function withZip64Count(zip, count) {
  if (count <= MOST_ENTRIES) return zip;
  let held = null;
  let before = null;
  return zip.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      if (held) controller.enqueue(held);
      before = held;
      held = chunk;
    },
    flush(controller) {
      const hasZip64End = before !== null && before.length === 76 && signature(before) === ZIP64_END;
      if (held && held.length === 22 && signature(held) === END && !hasZip64End) held = zip64End(held, count);
      if (held) controller.enqueue(held);
    },
  }));
}
