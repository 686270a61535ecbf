// The scene's noise texture, square and tileable: three independent smooth
// noise fields. The page uses red and green as water ripple slopes, red for
// variation across the ground and blue for the clouds.
import { periodicFbm } from './noise.mjs';

const toByte = v => Math.max(0, Math.min(255, Math.round((0.5 + 0.5 * v) * 255)));

export function noiseTexture(size, seed) {
  const rgb = Buffer.alloc(size * size * 3);
  for (let c = 0; c < 3; c++) {
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        rgb[(y * size + x) * 3 + c] = toByte(periodicFbm(x / size, y / size, { period: 8, octaves: 4, seed: seed + 50 * c }));
      }
    }
  }
  return rgb;
}
