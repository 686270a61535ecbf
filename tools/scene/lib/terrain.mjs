// The terrain tile as indexed triangle grids in square chunks, at two levels
// of detail: `fine` for near the camera and `coarse` (every third vertex of
// the fine grid) further out and in the reflection. Vertices are jittered and
// cell diagonals flipped at random for the hand-cut low-poly look; both depend
// only on the fine vertex index modulo the grid, so opposite edges of the tile
// match and neighbouring tiles meet without cracks. Coarse chunks hang short
// skirts from their edges to hide the slits where they meet fine ones. No
// normals are stored: the faces are meant to be flat shaded.
import { hash2 } from './random.mjs';
import { WORLD, height } from './world.mjs';

export const CHUNKS_PER_SIDE = 4;
export const COARSE_STEP = 3;
const SKIRT_DEPTH = 2.5;

function vertexAt(i, j, world) {
  const n = world.cells, step = world.size / n, s = world.seed;
  const wi = i % n, wj = j % n;
  const x = (i + (hash2(wi, wj, s + 11) - 0.5) * 0.6) * step;
  const z = (j + (hash2(wi, wj, s + 12) - 0.5) * 0.6) * step;
  return [x, height(x, z, world), z];
}

// stride: fine cells per grid cell (1 or COARSE_STEP).
function grid(world, stride, skirts) {
  const n = world.cells / stride, s = world.seed;
  const positions = [];
  for (let j = 0; j <= n; j++) {
    for (let i = 0; i <= n; i++) positions.push(...vertexAt(i * stride, j * stride, world));
  }
  const at = (i, j) => j * (n + 1) + i;
  const perChunk = n / CHUNKS_PER_SIDE;
  const chunks = [];
  for (let cj = 0; cj < CHUNKS_PER_SIDE; cj++) {
    for (let ci = 0; ci < CHUNKS_PER_SIDE; ci++) {
      const indices = [];
      for (let j = cj * perChunk; j < (cj + 1) * perChunk; j++) {
        for (let i = ci * perChunk; i < (ci + 1) * perChunk; i++) {
          const a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
          // Counter-clockwise seen from above (+y), the glTF front face.
          if (hash2(i * stride, j * stride, s + 13 + stride) < 0.5) indices.push(a, c, b, b, c, d);
          else indices.push(a, c, d, a, d, b);
        }
      }
      if (skirts) addSkirt(positions, indices, chunkBorder(ci * perChunk, cj * perChunk, perChunk, at));
      chunks.push(indices);
    }
  }
  return { positions: Float32Array.from(positions), chunks };
}

// Vertex indices around a chunk's edge, in order.
function chunkBorder(i0, j0, size, at) {
  const ring = [];
  for (let k = 0; k < size; k++) ring.push(at(i0 + k, j0));
  for (let k = 0; k < size; k++) ring.push(at(i0 + size, j0 + k));
  for (let k = size; k > 0; k--) ring.push(at(i0 + k, j0 + size));
  for (let k = size; k > 0; k--) ring.push(at(i0, j0 + k));
  return ring;
}

// A wall below each edge segment, facing out of the chunk: coarse chunks lie
// beyond the fine ones, so the slits between them are seen from outside.
function addSkirt(positions, indices, ring) {
  const lowered = ring.map(v => {
    positions.push(positions[3 * v], positions[3 * v + 1] - SKIRT_DEPTH, positions[3 * v + 2]);
    return positions.length / 3 - 1;
  });
  for (let k = 0; k < ring.length; k++) {
    const k1 = (k + 1) % ring.length;
    const [a, b, c, d] = [ring[k], ring[k1], lowered[k], lowered[k1]];
    indices.push(a, c, b, b, c, d);
  }
}

export function terrainMeshes(world = WORLD) {
  return { fine: grid(world, 1, false), coarse: grid(world, COARSE_STEP, true) };
}
