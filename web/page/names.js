// Names of the WAVE files the page offers, and their paths inside the zip.

// "bloop.iff" gives "bloop.wav"; a name without an extension keeps its whole self.
export function waveName(sampleName) {
  const dot = sampleName.lastIndexOf('.');
  const stem = dot > 0 ? sampleName.slice(0, dot) : sampleName;
  return `${stem || 'sample'}.wav`;
}

// Control characters (C0, DEL, C1), the backslash, and what Windows forbids in a name.
const UNSAFE = /[\u0000-\u001f\u007f-\u009f\\<>:"|?*]/g;
// Names Windows keeps for devices, with any extension.
const DEVICE = /^(con|prn|aux|nul|com[0-9¹²³]|lpt[0-9¹²³])(\.|$)/i;

// One folder or file name as every unzipper writes it where it belongs: unsafe
// characters become "_", trailing dots and blanks go (Windows drops them), and a
// device name gets a "_" in front. Empty when nothing is left ("", ".", "..").
function cleanSegment(segment) {
  const cleaned = segment.replace(UNSAFE, '_').replace(/[. ]+$/, '');
  return DEVICE.test(cleaned) ? `_${cleaned}` : cleaned;
}

// A path inside the zip that stays inside the folder it is unzipped into: "/"
// alone separates folders, and empty, "." and ".." folders are dropped.
export function cleanPath(path) {
  const segments = path.split('/').map(cleanSegment).filter((segment) => segment !== '');
  return segments.length > 0 ? segments.join('/') : '_';
}

// Where the " (2)" goes: before the extension of the last name, if it has one.
function numbered(path, n) {
  const dot = path.lastIndexOf('.');
  const at = dot > path.lastIndexOf('/') + 1 ? dot : path.length;
  return `${path.slice(0, at)} (${n})${path.slice(at)}`;
}

// The path of each WAVE file inside the zip: a number where two files would
// otherwise share one path, or a file would share its path with a folder.
// Paths are compared as Windows and macOS do, without regard to case.
export function uniquePaths(paths) {
  const taken = new Set();
  for (const path of paths) {
    const segments = path.split('/');
    for (let end = 1; end < segments.length; end += 1) taken.add(segments.slice(0, end).join('/').toLowerCase());
  }
  return paths.map((path) => {
    let unique = path;
    for (let n = 2; taken.has(unique.toLowerCase()); n += 1) unique = numbered(path, n);
    taken.add(unique.toLowerCase());
    return unique;
  });
}
