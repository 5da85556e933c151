// The files of a drop, folders included: each with the path it had below the
// dropped folder, so that the zip can keep the folders.

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

function fileOf(entry) {
  return new Promise((resolve, reject) => entry.file(resolve, reject));
}

// A folder hands out its entries in batches until an empty one.
async function* walk(entry) {
  if (entry.isFile) {
    yield { file: await fileOf(entry), path: entry.fullPath.replace(/^\//, ''), fromFolder: false };
    return;
  }
  const reader = entry.createReader();
  for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader)) {
    for (const child of batch) {
      for await (const found of walk(child)) yield { ...found, fromFolder: true };
    }
  }
}

export async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items]
    .filter((item) => item.kind === 'file')
    .map((item) => item.webkitGetAsEntry?.())
    .filter(Boolean);
  if (entries.length === 0) {
    return [...dataTransfer.files].map((file) => ({ file, path: file.name, fromFolder: false }));
  }
  const found = [];
  for (const entry of entries) {
    for await (const item of walk(entry)) found.push(item);
  }
  return found;
}

// From a folder, only the sample files are taken (by their ".iff" ending); a
// file chosen on its own is always converted.
export function isWanted({ path, fromFolder }) {
  return !fromFolder || /\.iff$/i.test(path);
}
