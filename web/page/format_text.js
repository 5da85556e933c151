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

export function durationText(seconds) {
  if (seconds < 60) return `${seconds.toFixed(2)} s`;
  const minutes = Math.floor(seconds / 60);
  return `${minutes} min ${(seconds - minutes * 60).toFixed(1)} s`;
}

// The sound's length as the format record gives it, or null without a byte rate.
export function durationOf({ byteRate, sampleBytes }) {
  return byteRate > 0 ? sampleBytes / byteRate : null;
}

// "2 channels, 44100 Hz, 16 bits per sample", then ", 1.50 s" unless withoutDuration.
export function formatText(format, withoutDuration = false) {
  const { channels, sampleRate, bitsPerSample } = format;
  const parts = [
    `${channels} ${channels === 1 ? 'channel' : 'channels'}`,
    `${sampleRate} Hz`,
    `${bitsPerSample} bits per sample`,
  ];
  const duration = durationOf(format);
  if (duration !== null && !withoutDuration) parts.push(durationText(duration));
  return parts.join(', ');
}

// A player's clock: "0:01.5", "12:04.0", "3:22:53".
export function clockText(seconds) {
  const whole = Math.floor(seconds);
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  if (hours > 0) return `${hours}:${String(minutes).padStart(2, '0')}:${String(whole % 60).padStart(2, '0')}`;
  const tenths = Math.floor((seconds - minutes * 60) * 10) / 10;
  return `${minutes}:${tenths.toFixed(1).padStart(4, '0')}`;
}

// A peak level (1 at full scale, above 0) relative to full scale: "-6.0 dBFS".
export function peakText(peak) {
  const decibels = 20 * Math.log10(peak);
  // Rounding to tenths would leave "-0.0".
  return `${decibels > -0.05 ? '0.0' : decibels.toFixed(1)} dBFS`;
}
