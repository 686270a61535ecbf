// Gradient noise whose lattice wraps, so that a field sampled over [0, 1)^2
// tiles without a seam.
import { hash2 } from './random.mjs';

const fade = t => t * t * t * (t * (t * 6 - 15) + 10);
const mod = (a, n) => ((a % n) + n) % n;

function corner(ix, iy, period, seed, dx, dy) {
  const angle = hash2(mod(ix, period), mod(iy, period), seed) * Math.PI * 2;
  return Math.cos(angle) * dx + Math.sin(angle) * dy;
}

// One octave at `period` lattice cells per unit; result roughly in [-0.7, 0.7].
export function periodicNoise(u, v, period, seed) {
  const x = u * period, y = v * period;
  const ix = Math.floor(x), iy = Math.floor(y);
  const fx = x - ix, fy = y - iy;
  const sx = fade(fx), sy = fade(fy);
  const n00 = corner(ix, iy, period, seed, fx, fy);
  const n10 = corner(ix + 1, iy, period, seed, fx - 1, fy);
  const n01 = corner(ix, iy + 1, period, seed, fx, fy - 1);
  const n11 = corner(ix + 1, iy + 1, period, seed, fx - 1, fy - 1);
  const a = n00 + (n10 - n00) * sx;
  const b = n01 + (n11 - n01) * sx;
  return a + (b - a) * sy;
}

// Fractal sum of octaves, each twice the lattice density of the last, scaled
// to about [-1, 1].
export function periodicFbm(u, v, { period, octaves, seed, gain = 0.5 }) {
  let sum = 0, amplitude = 1, norm = 0;
  for (let o = 0; o < octaves; o++) {
    sum += periodicNoise(u, v, period << o, seed + o * 101) * amplitude;
    norm += amplitude;
    amplitude *= gain;
  }
  return (sum / norm) * 1.6;
}
