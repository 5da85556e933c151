// Names of the WAVE files the page offers.

// "bloop.iff" gives "bloop.wav"; a name without an extension keeps its whole self.
export function waveName(sampleName) {
  const dot = sampleName.lastIndexOf('.');
  const stem = dot > 0 ? sampleName.slice(0, dot) : sampleName;
  return `${stem || 'sample'}.wav`;
}

// The path of each WAVE file inside the zip: the folder it came from, if any, and
// a number where two files would otherwise share one path.
export function uniquePaths(paths) {
  const taken = new Set();
  return paths.map((path) => {
    let unique = path;
    const dot = path.lastIndexOf('.');
    for (let n = 2; taken.has(unique.toLowerCase()); n += 1) {
      unique = `${path.slice(0, dot)} (${n})${path.slice(dot)}`;
    }
    taken.add(unique.toLowerCase());
    return unique;
  });
}
