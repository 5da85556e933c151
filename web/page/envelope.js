// The envelope of a sound for its picture: the lowest and highest sample of each
// pixel column, per lane (one per channel up to two, one lane of all channels
// mixed beyond), from the PCM bytes of a WAVE file as its format record gives
// them: 8-bit unsigned, or 16-, 24- or 32-bit signed, little-endian, each
// sample in whole bytes. The sound is as long as the header's data length says
// (or the bytes the file holds, if fewer): a WAVE file here holds everything
// after the sample's data chunk header, so an odd length's pad byte and any
// chunk after the data follow the sound, and a pad byte 0 would read as full
// scale at 8 bits.

// The WAVE file's own bytes before the sound, which it reads from the sample.
export const WAVE_HEADER_SIZE = 44;

// Up to this much sound is read whole and drawn exactly; a larger one is
// sketched from evenly spaced slices of SKETCH_BYTES in all.
export const EXACT_LIMIT = 8 << 20;
export const SKETCH_BYTES = 2 << 20;
// The sound read whole is read in steps of this size, decoded between reads.
const STEP_BYTES = 1 << 20;

// Where the header's data length lies in it, little-endian.
const DATA_LENGTH_OFFSET = 40;

// The data length the header declares, from its WAVE_HEADER_SIZE bytes.
export function declaredDataLength(header) {
  return new DataView(header.buffer, header.byteOffset, header.byteLength).getUint32(DATA_LENGTH_OFFSET, true);
}

// How the bytes of a sound lie, or null where the picture cannot be drawn: of
// the format's sampleBytes (all the file holds after the header), the first
// dataLength, the header's, once it is known.
export function sampleLayout({ channels, bitsPerSample, sampleBytes }, dataLength = sampleBytes) {
  const bytesPerSample = Math.ceil(bitsPerSample / 8);
  if (channels < 1 || bytesPerSample < 1 || bytesPerSample > 4) return null;
  const frameBytes = channels * bytesPerSample;
  return {
    channels,
    bytesPerSample,
    frameBytes,
    frames: Math.floor(Math.min(sampleBytes, dataLength) / frameBytes),
    lanes: channels <= 2 ? channels : 1,
  };
}

// The spans of the sound to read, { frame, frames }, and whether they make a
// sketch. A sketch reads one slice in the middle of each column, or of fewer
// columns evenly spaced where frames are so large that a frame for each would
// pass its bytes: SKETCH_BYTES with the header, read first for the data length.
export function readingPlan(layout, columns) {
  const { frames, frameBytes } = layout;
  const sketchBytes = SKETCH_BYTES - WAVE_HEADER_SIZE;
  if (frames * frameBytes <= EXACT_LIMIT) {
    const stepFrames = Math.max(1, Math.floor(STEP_BYTES / frameBytes));
    const spans = [];
    for (let frame = 0; frame < frames; frame += stepFrames) {
      spans.push({ frame, frames: Math.min(stepFrames, frames - frame) });
    }
    return { sketch: false, spans };
  }
  const slices = Math.max(1, Math.min(columns, Math.floor(sketchBytes / frameBytes)));
  const sliceFrames = Math.max(1, Math.floor(sketchBytes / slices / frameBytes));
  const spans = [];
  for (let slice = 0; slice < slices; slice += 1) {
    const middle = Math.floor(((slice + 0.5) * frames) / slices);
    const frame = Math.min(frames - sliceFrames, Math.max(0, middle - Math.floor(sliceFrames / 2)));
    spans.push({ frame, frames: sliceFrames });
  }
  return { sketch: true, spans };
}

// Full scale of each sample size: a sample of -scale reads as -1.
const SCALES = [0, 128, 32768, 8388608, 2147483648];

function sampleReader(bytesPerSample) {
  switch (bytesPerSample) {
    case 1:
      return (view, at) => view.getUint8(at) - 128;
    case 2:
      return (view, at) => view.getInt16(at, true);
    case 3:
      return (view, at) => ((view.getInt8(at + 2) << 16) | view.getUint16(at, true));
    default:
      return (view, at) => view.getInt32(at, true);
  }
}

export class Envelope {
  constructor(layout, columns) {
    this.layout = layout;
    this.columns = columns;
    this.low = Array.from({ length: layout.lanes }, () => new Float32Array(columns).fill(Infinity));
    this.high = Array.from({ length: layout.lanes }, () => new Float32Array(columns).fill(-Infinity));
    // The largest magnitude of any one sample, 1 at full scale.
    this.peak = 0;
    this.readSample = sampleReader(layout.bytesPerSample);
    this.scale = SCALES[layout.bytesPerSample];
  }

  // Takes in bytes, whole frames, that start at frame `first` of the sound.
  add(bytes, first) {
    const { channels, bytesPerSample, frameBytes, frames: total, lanes } = this.layout;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const count = Math.floor(bytes.byteLength / frameBytes);
    const { readSample, scale, columns } = this;
    let peak = this.peak * scale;
    for (let index = 0; index < count; index += 1) {
      const column = Math.min(columns - 1, Math.floor(((first + index) * columns) / total));
      const at = index * frameBytes;
      let sum = 0;
      for (let channel = 0; channel < channels; channel += 1) {
        const value = readSample(view, at + channel * bytesPerSample);
        peak = Math.max(peak, Math.abs(value));
        if (lanes > 1) this.take(channel, column, value / scale);
        else sum += value;
      }
      if (lanes === 1) this.take(0, column, sum / channels / scale);
    }
    this.peak = peak / scale;
  }

  take(lane, column, value) {
    if (value < this.low[lane][column]) this.low[lane][column] = value;
    if (value > this.high[lane][column]) this.high[lane][column] = value;
  }

  // A sound of fewer frames than columns leaves columns between its frames
  // empty: each shows the frame before it.
  fillGaps() {
    for (let lane = 0; lane < this.layout.lanes; lane += 1) {
      for (let column = 1; column < this.columns; column += 1) {
        if (this.low[lane][column] === Infinity) {
          this.low[lane][column] = this.low[lane][column - 1];
          this.high[lane][column] = this.high[lane][column - 1];
        }
      }
    }
  }
}
