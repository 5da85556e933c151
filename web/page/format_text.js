// How the page writes sizes, durations and a format record for people.

export function bytesText(count) {
  const units = ['bytes', 'KiB', 'MiB', 'GiB'];
  let value = count;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return unit === 0 ? `${count} ${count === 1 ? 'byte' : 'bytes'}` : `${value.toFixed(1)} ${units[unit]}`;
}

function durationText(seconds) {
  if (seconds < 60) return `${seconds.toFixed(2)} s`;
  const minutes = Math.floor(seconds / 60);
  return `${minutes} min ${(seconds - minutes * 60).toFixed(1)} s`;
}

// "2 channels, 44100 Hz, 16 bits per sample, 1.50 s"
export function formatText({ channels, sampleRate, bitsPerSample, byteRate, sampleBytes }) {
  const parts = [
    `${channels} ${channels === 1 ? 'channel' : 'channels'}`,
    `${sampleRate} Hz`,
    `${bitsPerSample} bits per sample`,
  ];
  if (byteRate > 0) parts.push(durationText(sampleBytes / byteRate));
  return parts.join(', ');
}
