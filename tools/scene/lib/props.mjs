// The meshes placed on the terrain (pines, floating lights) and where they go.
import { seeded, hash2 } from './random.mjs';
import { periodicFbm } from './noise.mjs';
import { WORLD, height, slope, riverCentre, acrossRiver } from './world.mjs';

// Builder for small meshes made of rings: positions, colours, indices.
function meshBuilder() {
  const positions = [], colors = [], indices = [];
  return {
    vertex(x, y, z, [r, g, b]) {
      positions.push(x, y, z);
      colors.push(r, g, b);
      return positions.length / 3 - 1;
    },
    triangle(a, b, c) { indices.push(a, b, c); },
    done: () => ({ positions: Float32Array.from(positions), colors: Float32Array.from(colors), indices }),
  };
}

// A ring of `sides` vertices at height y, turned by `turn` of a side.
function ring(m, sides, radius, y, color, turn = 0) {
  return Array.from({ length: sides }, (_, k) => {
    const a = ((k + turn) / sides) * Math.PI * 2;
    return m.vertex(Math.cos(a) * radius, y, Math.sin(a) * radius, color);
  });
}

// Sides seen from outside are counter-clockwise when `lower` lies below `upper`.
function wall(m, lower, upper) {
  const n = lower.length;
  for (let k = 0; k < n; k++) {
    const k1 = (k + 1) % n;
    if (Array.isArray(upper)) {
      m.triangle(lower[k], upper[k], lower[k1]);
      m.triangle(lower[k1], upper[k], upper[k1]);
    } else {
      m.triangle(lower[k], upper, lower[k1]);
    }
  }
}

function cap(m, around, centre) {
  const n = around.length;
  for (let k = 0; k < n; k++) m.triangle(around[(k + 1) % n], centre, around[k]);
}

// A low-poly pine about 3 units tall: a short trunk and three stacked cones.
export function pineMesh() {
  const m = meshBuilder();
  const bark = [0.16, 0.12, 0.1];
  const trunkBottom = ring(m, 4, 0.16, -0.4, bark);
  const trunkTop = ring(m, 4, 0.12, 0.5, bark);
  wall(m, trunkBottom, trunkTop);
  const tiers = [
    { y: 0.35, top: 1.75, radius: 1.0, shade: 0.55 },
    { y: 1.1, top: 2.45, radius: 0.78, shade: 0.75 },
    { y: 1.8, top: 3.1, radius: 0.52, shade: 1.0 },
  ];
  tiers.forEach((t, index) => {
    const low = [0.09 * t.shade, 0.25 * t.shade, 0.24 * t.shade];
    const high = [0.16 * t.shade, 0.37 * t.shade, 0.33 * t.shade];
    const base = ring(m, 7, t.radius, t.y, low, index * 0.37);
    const apex = m.vertex(0, t.top, 0, high);
    wall(m, base, apex);
    // Only the lowest tier's underside shows from below often enough to close.
    if (index === 0) cap(m, base, m.vertex(0, t.y + 0.15, 0, low));
  });
  return m.done();
}

// The same pine for far away, where it is a few pixels tall: one cone.
export function farPineMesh() {
  const m = meshBuilder();
  const base = ring(m, 6, 0.85, 0.2, [0.09 * 0.7, 0.25 * 0.7, 0.24 * 0.7]);
  wall(m, base, m.vertex(0, 3.1, 0, [0.16 * 0.85, 0.37 * 0.85, 0.33 * 0.85]));
  return m.done();
}

// A floating light: a slim six-sided crystal, 0.6 units tall.
export function lanternMesh() {
  const m = meshBuilder();
  const glow = [1, 0.86, 0.66];
  const waist = ring(m, 6, 0.16, 0, glow);
  wall(m, waist, m.vertex(0, 0.38, 0, glow));
  cap(m, waist, m.vertex(0, -0.24, 0, glow));
  return m.done();
}

const wrap = (a, n) => ((a % n) + n) % n;

// Pines on the gentler slopes above the banks, in clumps, never closer than
// `spacing` to one another (also across the tile's edges).
export function scatterPines(world = WORLD, count = 340, spacing = 2.2) {
  const rng = seeded(world.seed * 977 + 1);
  const placed = [];
  const cell = spacing, grid = new Map();
  const key = (gx, gz) => `${wrap(gx, Math.ceil(world.size / cell))},${wrap(gz, Math.ceil(world.size / cell))}`;
  const tooClose = (x, z) => {
    const gx = Math.floor(x / cell), gz = Math.floor(z / cell);
    for (let dz = -1; dz <= 1; dz++) {
      for (let dx = -1; dx <= 1; dx++) {
        for (const [px, pz] of grid.get(key(gx + dx, gz + dz)) ?? []) {
          const ex = acrossTile(px - x, world.size), ez = acrossTile(pz - z, world.size);
          if (ex * ex + ez * ez < spacing * spacing) return true;
        }
      }
    }
    return false;
  };
  for (let tries = 0; tries < count * 60 && placed.length < count; tries++) {
    const x = rng() * world.size, z = rng() * world.size;
    const y = height(x, z, world);
    if (y < 0.9 || y > 24 || slope(x, z, world) > 0.85) continue;
    const clump = periodicFbm(x / world.size, z / world.size, { period: 5, octaves: 2, seed: world.seed + 21 });
    if (rng() > 0.08 + 0.9 * Math.min(1, Math.max(0, (clump + 0.15) * 1.6))) continue;
    if (tooClose(x, z)) continue;
    const k = key(Math.floor(x / cell), Math.floor(z / cell));
    grid.set(k, [...(grid.get(k) ?? []), [x, z]]);
    const scale = 0.7 + rng() * 0.6;
    placed.push({ translation: [x, y - 0.3 * scale, z], yaw: rng() * Math.PI * 2, scale });
  }
  return placed;
}

function acrossTile(d, size) {
  return d - size * Math.round(d / size);
}

// Lights hovering along the river, with a few further out over the hills.
// Each carries a phase (0..1) that staggers its bobbing in the page.
export function scatterLights(world = WORLD) {
  const rng = seeded(world.seed * 131 + 5);
  const lights = [];
  const add = (z, minAcross, maxAcross, lift) => {
    const side = rng() < 0.5 ? -1 : 1;
    const x = riverCentre(z, world) + side * (minAcross + rng() * (maxAcross - minAcross));
    const ground = Math.max(0, height(x, z, world));
    const y = ground + lift[0] + rng() * (lift[1] - lift[0]);
    lights.push({ translation: [wrap(x, world.size), y, z], phase: hash2(lights.length, 3, world.seed) });
  };
  const nearCount = 11, farCount = 7;
  for (let k = 0; k < nearCount; k++) add(((k + rng() * 0.8) / nearCount) * world.size, 3, 9, [1.6, 5.5]);
  for (let k = 0; k < farCount; k++) add(((k + rng() * 0.8) / farCount) * world.size, 14, 34, [3, 7]);
  // Keep the ones over the river clear of the camera's path in the middle.
  return lights.filter(l => Math.abs(acrossRiver(l.translation[0], l.translation[2], world)) >= 2.5);
}
