// The scene's noise texture, square and tileable. Red and green hold two
// independent smooth noise fields (water ripples, surface detail); blue holds
// high-pass noise with a flat histogram, used to dither gradients so that the
// dark sky shows no bands.
import { periodicFbm } from './noise.mjs';
import { seeded } from './random.mjs';

function smoothField(size, seed) {
  const out = new Float32Array(size * size);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      out[y * size + x] = periodicFbm(x / size, y / size, { period: 8, octaves: 4, seed });
    }
  }
  return out;
}

// White noise minus its local (wrapped 5x5) average, then ranked so every
// level is equally common: most of its energy sits at high frequencies.
function ditherField(size, seed) {
  const rng = seeded(seed);
  const white = Float32Array.from({ length: size * size }, rng);
  const high = new Float32Array(size * size);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let sum = 0;
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) {
          sum += white[((y + dy + size) % size) * size + ((x + dx + size) % size)];
        }
      }
      high[y * size + x] = white[y * size + x] - sum / 25;
    }
  }
  const order = Array.from(high.keys()).sort((a, b) => high[a] - high[b]);
  const ranked = new Float32Array(size * size);
  order.forEach((pixel, rank) => { ranked[pixel] = rank / (size * size - 1); });
  return ranked;
}

const toByte = v => Math.max(0, Math.min(255, Math.round(v * 255)));

export function noiseTexture(size, seed) {
  const red = smoothField(size, seed), green = smoothField(size, seed + 50), blue = ditherField(size, seed + 99);
  const rgb = Buffer.alloc(size * size * 3);
  for (let i = 0; i < size * size; i++) {
    rgb[3 * i] = toByte(0.5 + 0.5 * red[i]);
    rgb[3 * i + 1] = toByte(0.5 + 0.5 * green[i]);
    rgb[3 * i + 2] = toByte(blue[i]);
  }
  return rgb;
}
