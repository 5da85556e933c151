// Names of the WAVE files the page offers, and their paths inside the zip.

// "bloop.iff" gives "bloop.wav"; a name without an extension keeps its whole self.
export function waveName(sampleName) {
  const dot = sampleName.lastIndexOf('.');
  const stem = dot > 0 ? sampleName.slice(0, dot) : sampleName;
  return `${stem || 'sample'}.wav`;
}

// Control characters (C0, DEL, C1), the backslash, and what Windows forbids in a name.
const UNSAFE = /[\u0000-\u001f\u007f-\u009f\\<>:"|?*]/g;
// Signs drawn like a slash, which would let a name look like a path.
const SLASHES = /[\uff0f\u2215\u2044\u29f8]/g;
// Marks and controls that change the direction text is shown in, so that a
// name can show another extension than its own ("a\u202egpj.wav").
const DIRECTION = /[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;
// Names Windows keeps for devices, with any extension, and with blanks before it.
const DEVICE = /^(con|prn|aux|nul|com[0-9¹²³]|lpt[0-9¹²³]|conin\$|conout\$) *(\.|$)/i;
// The longest name Windows and most file systems take, in UTF-16 units.
const LONGEST = 255;

// name with mark put before its extension, cut so that the whole is no longer
// than LONGEST: the cut falls in the stem and never splits a character. An
// extension too long to keep whole is cut with the rest.
function fitted(name, mark = '') {
  const dot = name.lastIndexOf('.');
  let [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
  if (extension.length + mark.length >= LONGEST) [stem, extension] = [name, ''];
  let room = LONGEST - mark.length - extension.length;
  if (stem.length > room && /[\ud800-\udbff]/.test(stem[room - 1])) room -= 1;
  return `${stem.slice(0, room)}${mark}${extension}`;
}

// Without the dots and blanks at its end, which Windows drops.
const trimmed = (name) => name.replace(/[. ]+$/, '');

// One folder or file name as every unzipper writes it where it belongs: unsafe
// characters and lookalike slashes become "_", direction controls go, trailing
// dots and blanks go (also where a cut leaves some), a long name is cut, and a
// device name gets a "_" in front. Empty when nothing is left ("", ".", "..").
function cleanSegment(segment) {
  const cleaned = trimmed(fitted(trimmed(segment.replace(DIRECTION, '').replace(UNSAFE, '_').replace(SLASHES, '_'))));
  return DEVICE.test(cleaned) ? `_${cleaned}` : cleaned;
}

// A path inside the zip that stays inside the folder it is unzipped into: "/"
// alone separates folders, and empty, "." and ".." folders are dropped.
export function cleanPath(path) {
  const segments = path.split('/').map(cleanSegment).filter((segment) => segment !== '');
  return segments.length > 0 ? segments.join('/') : '_';
}

// Where the " (2)" goes: before the extension of the last name, if it has one,
// which is cut to make room where it would grow too long.
function numbered(path, n) {
  const last = path.lastIndexOf('/') + 1;
  return `${path.slice(0, last)}${fitted(path.slice(last), ` (${n})`)}`;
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
