// The landscape: one square tile of `size` world units that repeats in x and
// z. A river meanders along z through a valley; hills rise beside it and
// ridges further out. The water surface is y = 0.
import { periodicFbm } from './noise.mjs';
import { riverCentre as pageRiverCentre } from '../../../scene/tessary/river.mjs';

export const WORLD = {
  size: 128,       // tile edge in world units
  cells: 72,       // terrain grid cells along one edge
  seed: 7,
  river: { amplitude: 12, wiggle: 4, halfWidth: 5.5, bank: 13 },
};

const smoothstep = (a, b, x) => {
  const t = Math.min(1, Math.max(0, (x - a) / (b - a)));
  return t * t * (3 - 2 * t);
};

export function riverCentre(z, world = WORLD) {
  return pageRiverCentre(z, world.size, world.river);
}

// Signed distance across the valley from the river's middle, wrapped to the
// nearest repeat of the valley.
export function acrossRiver(x, z, world = WORLD) {
  const d = x - riverCentre(z, world);
  return d - world.size * Math.round(d / world.size);
}

export function height(x, z, world = WORLD) {
  const u = x / world.size, v = z / world.size, s = world.seed;
  const across = Math.abs(acrossRiver(x, z, world));
  const wobble = periodicFbm(u, v, { period: 3, octaves: 2, seed: s + 1 });
  const riverHalf = world.river.halfWidth * (1 + 0.35 * wobble);
  const bank = smoothstep(riverHalf, riverHalf + world.river.bank, across);
  const hills = 0.5 + 0.5 * periodicFbm(u, v, { period: 6, octaves: 4, seed: s + 2 });
  const ridge = 1 - Math.abs(periodicFbm(u + 0.37, v, { period: 3, octaves: 4, seed: s + 3 }));
  const far = smoothstep(18, 58, across);
  const valley = -1.6 + (2.6 + 7 * hills) * bank;
  return valley + far * (8 + 20 * ridge * ridge * hills);
}

// Steepness as the length of the height gradient.
export function slope(x, z, world = WORLD) {
  const e = 0.25;
  const dx = (height(x + e, z, world) - height(x - e, z, world)) / (2 * e);
  const dz = (height(x, z + e, world) - height(x, z - e, world)) / (2 * e);
  return Math.hypot(dx, dz);
}
