// The scene's vertex data on the GPU and the draw calls over it: terrain
// chunks at two levels of detail, pines grouped by the chunk they stand in,
// the floating lights (refilled every frame), the water plane and the sky.
import { ATTRIBUTES } from './shaders.mjs';

const CHUNKS_PER_SIDE = 4;
const PINE_REACH = [1.6, 4]; // how far a pine pokes out of its chunk: sideways, up

function buffer(gl, target, data, usage = gl.STATIC_DRAW) {
  const b = gl.createBuffer();
  gl.bindBuffer(target, b);
  gl.bufferData(target, data, usage);
  return b;
}

function attribute(gl, location, glBuffer, size, { divisor = 0, stride = 0, offset = 0 } = {}) {
  gl.bindBuffer(gl.ARRAY_BUFFER, glBuffer);
  gl.enableVertexAttribArray(location);
  gl.vertexAttribPointer(location, size, gl.FLOAT, false, stride, offset);
  gl.vertexAttribDivisor(location, divisor);
}

function vertexArray(gl, setup) {
  const vao = gl.createVertexArray();
  gl.bindVertexArray(vao);
  setup();
  gl.bindVertexArray(null);
  return vao;
}

// All parts of a mesh in one index buffer; returns where each part starts.
function partsBuffer(gl, parts) {
  const wide = parts.some(p => p instanceof Uint32Array);
  const Type = wide ? Uint32Array : Uint16Array;
  const all = new Type(parts.reduce((n, p) => n + p.length, 0));
  const ranges = [];
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    ranges.push({ offset: at * Type.BYTES_PER_ELEMENT, count: part.length });
    at += part.length;
  }
  buffer(gl, gl.ELEMENT_ARRAY_BUFFER, all);
  return { ranges, type: wide ? gl.UNSIGNED_INT : gl.UNSIGNED_SHORT };
}

function partBounds(positions, part) {
  const min = [Infinity, Infinity, Infinity], max = [-Infinity, -Infinity, -Infinity];
  for (const v of part) {
    for (let c = 0; c < 3; c++) {
      min[c] = Math.min(min[c], positions[3 * v + c]);
      max[c] = Math.max(max[c], positions[3 * v + c]);
    }
  }
  return { min, max };
}

// A square grid of `cells` cells reaching `extent` each side of the origin,
// its lines closer together near the middle, counter-clockwise from above.
function waterGrid(cells, extent) {
  const line = k => {
    const t = (2 * k) / cells - 1;
    return Math.sign(t) * t * t * extent;
  };
  const positions = [], indices = [];
  for (let j = 0; j <= cells; j++) {
    for (let i = 0; i <= cells; i++) positions.push(line(i), 0, line(j));
  }
  for (let j = 0; j < cells; j++) {
    for (let i = 0; i < cells; i++) {
      const a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
      indices.push(a, c, b, b, c, d);
    }
  }
  return { positions: new Float32Array(positions), indices: new Uint16Array(indices) };
}

// Clip-space grid over the whole screen (x, y in -1..1), front facing.
function screenGrid(columns, rows) {
  const positions = [], indices = [];
  for (let j = 0; j <= rows; j++) {
    for (let i = 0; i <= columns; i++) positions.push((2 * i) / columns - 1, (2 * j) / rows - 1, 0);
  }
  for (let j = 0; j < rows; j++) {
    for (let i = 0; i < columns; i++) {
      const a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
      indices.push(a, b, c, b, d, c);
    }
  }
  return { positions: new Float32Array(positions), indices: new Uint16Array(indices) };
}

function chunkOf(x, z, tileSize) {
  const side = tileSize / CHUNKS_PER_SIDE;
  const clamp = v => Math.min(CHUNKS_PER_SIDE - 1, Math.max(0, Math.floor(v / side)));
  return clamp(z) * CHUNKS_PER_SIDE + clamp(x);
}

// tileSlots: how many tile copies of the lights a frame may draw;
// waterExtent: how far the water reaches from the camera.
export function createGeometry(gl, model, tileSize, tileSlots, waterExtent) {
  const { terrain, pine, light } = model.meshes;
  const far = model.meshes['terrain-far'], farPine = model.meshes['pine-far'];
  if (!far || !farPine || terrain.parts.length !== CHUNKS_PER_SIDE ** 2 || far.parts.length !== terrain.parts.length) {
    throw new Error('the model lacks the terrain in chunks or the far levels of detail');
  }

  let fineParts, coarseParts;
  const fineVao = vertexArray(gl, () => {
    attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, terrain.attributes.POSITION.array), 3);
    fineParts = partsBuffer(gl, terrain.parts);
  });
  const coarseVao = vertexArray(gl, () => {
    attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, far.attributes.POSITION.array), 3);
    coarseParts = partsBuffer(gl, far.parts);
  });
  const chunks = terrain.parts.map(part => partBounds(terrain.attributes.POSITION.array, part));

  // Pines sorted by chunk, so one chunk's pines are one run of instances.
  const pines = model.instances.pine
    .map(({ matrix }) => ({ matrix, chunk: chunkOf(matrix[12], matrix[14], tileSize) }))
    .sort((a, b) => a.chunk - b.chunk);
  // Where each chunk's pines start, empty chunks included, so that the pines
  // of neighbouring chunks are one run of instances.
  const pineRuns = chunks.map((_, chunk) => ({ first: pines.findIndex(p => p.chunk >= chunk), count: 0 }))
    .map(run => ({ ...run, first: run.first < 0 ? pines.length : run.first }));
  pines.forEach(({ matrix, chunk }) => {
    pineRuns[chunk].count++;
    const bounds = chunks[chunk];
    for (const c of [0, 2]) {
      bounds.min[c] = Math.min(bounds.min[c], matrix[12 + c] - PINE_REACH[0]);
      bounds.max[c] = Math.max(bounds.max[c], matrix[12 + c] + PINE_REACH[0]);
    }
    bounds.max[1] = Math.max(bounds.max[1], matrix[13] + PINE_REACH[1]);
  });
  const pineMatrices = new Float32Array(pines.length * 16);
  pines.forEach(({ matrix }, i) => pineMatrices.set(matrix, i * 16));
  const pineInstances = buffer(gl, gl.ARRAY_BUFFER, pineMatrices);
  const pineLevel = mesh => {
    let parts;
    const vao = vertexArray(gl, () => {
      attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, mesh.attributes.POSITION.array), 3);
      attribute(gl, ATTRIBUTES.aColor, buffer(gl, gl.ARRAY_BUFFER, mesh.attributes.COLOR_0.array), 3);
      parts = partsBuffer(gl, mesh.parts);
    });
    return { vao, parts };
  };
  const pineLevels = { near: pineLevel(pine), far: pineLevel(farPine) };

  // One stream of lights (x, y, z, strength, phase), refilled each frame,
  // feeds both the crystals and the halos.
  const lights = model.instances.light.map(({ matrix, extras }) => ({
    position: [matrix[12], matrix[13], matrix[14]], phase: extras.phase ?? 0,
  }));
  const streamCapacity = lights.length * tileSlots;
  const lightStream = buffer(gl, gl.ARRAY_BUFFER, streamCapacity * 20, gl.DYNAMIC_DRAW);
  let coreParts;
  const coreVao = vertexArray(gl, () => {
    attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, light.attributes.POSITION.array), 3);
    attribute(gl, ATTRIBUTES.aLight, lightStream, 4, { divisor: 1, stride: 20 });
    attribute(gl, ATTRIBUTES.aPhase, lightStream, 1, { divisor: 1, stride: 20, offset: 16 });
    coreParts = partsBuffer(gl, light.parts);
  });
  const glowVao = vertexArray(gl, () => {
    attribute(gl, ATTRIBUTES.aCorner, buffer(gl, gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1])), 2);
    attribute(gl, ATTRIBUTES.aLight, lightStream, 4, { divisor: 1, stride: 20 });
  });
  let waterParts;
  const waterVao = vertexArray(gl, () => {
    const grid = waterGrid(32, waterExtent);
    attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, grid.positions), 3);
    waterParts = partsBuffer(gl, [grid.indices]);
  });
  let skyParts;
  const skyVao = vertexArray(gl, () => {
    const grid = screenGrid(24, 16);
    attribute(gl, ATTRIBUTES.aPosition, buffer(gl, gl.ARRAY_BUFFER, grid.positions), 3);
    skyParts = partsBuffer(gl, [grid.indices]);
  });

  // Parts first..last (inclusive) lie next to one another in the buffer.
  const drawParts = (parts, first, last, instances) => {
    const { offset } = parts.ranges[first];
    const end = parts.ranges[last].offset + parts.ranges[last].count * (parts.type === gl.UNSIGNED_INT ? 4 : 2);
    const count = (end - offset) / (parts.type === gl.UNSIGNED_INT ? 4 : 2);
    if (instances === undefined) gl.drawElements(gl.TRIANGLES, count, parts.type, offset);
    else gl.drawElementsInstanced(gl.TRIANGLES, count, parts.type, offset, instances);
  };
  const drawPart = (parts, index, instances) => drawParts(parts, index, index, instances);

  return {
    chunks,   // per chunk { min, max } within the tile, pines included; row by row
    chunksPerSide: CHUNKS_PER_SIDE,
    lights,   // [{ position, phase }] within the tile

    // Chunks first..last of one tile, at one level of detail.
    drawTerrain(first, last, fine) {
      gl.bindVertexArray(fine ? fineVao : coarseVao);
      drawParts(fine ? fineParts : coarseParts, first, last);
    },

    drawPines(firstChunk, lastChunk, near) {
      const first = pineRuns[firstChunk].first;
      const count = pineRuns[lastChunk].first + pineRuns[lastChunk].count - first;
      if (count === 0) return;
      const level = near ? pineLevels.near : pineLevels.far;
      gl.bindVertexArray(level.vao);
      // WebGL2 has no base instance: point the instance attributes at the run.
      gl.bindBuffer(gl.ARRAY_BUFFER, pineInstances);
      for (let column = 0; column < 4; column++) {
        const location = ATTRIBUTES.aInstance + column;
        gl.enableVertexAttribArray(location);
        gl.vertexAttribPointer(location, 4, gl.FLOAT, false, 64, first * 64 + column * 16);
        gl.vertexAttribDivisor(location, 1);
      }
      drawPart(level.parts, 0, count);
    },

    streamLights({ data, count }) {
      gl.bindBuffer(gl.ARRAY_BUFFER, lightStream);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, data, 0, Math.min(count, streamCapacity) * 5);
    },

    drawCores(count) {
      gl.bindVertexArray(coreVao);
      drawPart(coreParts, 0, count);
    },

    drawGlows(count) {
      gl.bindVertexArray(glowVao);
      gl.drawArraysInstanced(gl.TRIANGLE_STRIP, 0, 4, count);
    },

    drawWater() {
      gl.bindVertexArray(waterVao);
      drawPart(waterParts, 0);
    },

    drawSky() {
      gl.bindVertexArray(skyVao);
      drawPart(skyParts, 0);
    },
  };
}
