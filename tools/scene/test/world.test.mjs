import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { terrainMeshes, COARSE_STEP, CHUNKS_PER_SIDE } from '../lib/terrain.mjs';
import { WORLD, height } from '../lib/world.mjs';
import { scatterPines } from '../lib/props.mjs';
import { cameraAt, pickView } from '../../../scene/tessary/camera.mjs';

const config = JSON.parse(readFileSync(new URL('../../../scene/tessary/assets/scene.json', import.meta.url)));
const { fine, coarse } = terrainMeshes();
const n = WORLD.cells;
const vertex = (positions, i) => [positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]];

test('opposite edges of the tile match, so repeated tiles meet without cracks', () => {
  for (let k = 0; k <= n; k++) {
    const [x0, y0, z0] = vertex(fine.positions, k * (n + 1));          // i = 0
    const [x1, y1, z1] = vertex(fine.positions, k * (n + 1) + n);      // i = n
    assert.ok(Math.abs(x1 - x0 - WORLD.size) < 1e-3 && Math.abs(y1 - y0) < 1e-4 && Math.abs(z1 - z0) < 1e-4, `row ${k}`);
    const [a, b, c] = vertex(fine.positions, k);                       // j = 0
    const [d, e, f] = vertex(fine.positions, n * (n + 1) + k);         // j = n
    assert.ok(Math.abs(f - c - WORLD.size) < 1e-3 && Math.abs(e - b) < 1e-4 && Math.abs(d - a) < 1e-4, `column ${k}`);
  }
});

test('coarse vertices sit exactly on fine ones, so the levels of detail share their corners', () => {
  const m = n / COARSE_STEP;
  for (let j = 0; j <= m; j++) {
    for (let i = 0; i <= m; i++) {
      const fineIndex = j * COARSE_STEP * (n + 1) + i * COARSE_STEP;
      assert.deepEqual(vertex(coarse.positions, j * (m + 1) + i), vertex(fine.positions, fineIndex));
    }
  }
});

test('every terrain triangle faces up and each chunk covers its own square', () => {
  const side = WORLD.size / CHUNKS_PER_SIDE;
  fine.chunks.forEach((indices, chunk) => {
    const cx = chunk % CHUNKS_PER_SIDE, cz = Math.floor(chunk / CHUNKS_PER_SIDE);
    for (let t = 0; t < indices.length; t += 3) {
      const [a, b, c] = [0, 1, 2].map(k => vertex(fine.positions, indices[t + k]));
      const ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
      assert.ok(ny > 0, `chunk ${chunk} triangle ${t / 3} faces down`);
      const mx = (a[0] + b[0] + c[0]) / 3, mz = (a[2] + b[2] + c[2]) / 3;
      assert.ok(Math.floor(mx / side) === cx && Math.floor(mz / side) === cz, `chunk ${chunk} strays`);
    }
  });
});

test('pines stand on land, above the water', () => {
  for (const { translation: [x, y, z], scale } of scatterPines()) {
    assert.ok(height(x, z) > 0.5, `pine at ${x}, ${z} stands in the river`);
    assert.ok(Math.abs(y + 0.3 * scale - height(x, z)) < 1e-6);
  }
});

test('every view keeps the camera clear of the ground over a whole tile of drift', () => {
  for (const [name, view] of Object.entries(config.views)) {
    const seconds = config.world.size / view.speed;
    for (let t = 0; t <= seconds; t += 0.5) {
      const { position: [x, y, z], forward } = cameraAt(view, config.world, t);
      assert.ok(y - Math.max(0, height(x, z)) > 0.8, `${name} at ${t} s: ${y} over ${height(x, z)}`);
      assert.ok(Math.abs(Math.hypot(...forward) - 1) < 1e-9);
    }
  }
});

test('an unknown or missing view name falls back to "shot"', () => {
  for (const name of ['nonsense', '', null, 'toString', '__proto__']) {
    assert.equal(pickView(config.views, name), config.views.shot, String(name));
  }
  for (const name of ['shot', 'wide', 'low', 'drift']) assert.equal(pickView(config.views, name), config.views[name]);
});
