// Draws the scene with WebGL2: the terrain tile repeated around the camera,
// pines, floating lights and their halos, the river with its reflection, and
// the sky behind everything. The terrain comes in chunks at two levels of
// detail; chunks are culled against the view, drawn near to far, and the far
// ones (and all of the reflection) use the coarse level.
import { createProgram } from './program.mjs';
import { programSources, ATTRIBUTES, LOOP_SECONDS, MAX_LIGHTS } from './shaders.mjs';
import { createTargets } from './targets.mjs';
import { createGeometry } from './geometry.mjs';
import { perspective, lookAlong, multiply, frustumPlanes, boxVisible } from '../mat4.mjs';
import { partProjection, spanWindow } from '../span.mjs';
import { cameraAt } from '../camera.mjs';
import { placeLights, nearestLights } from '../lights.mjs';
import { linearFromHex } from '../colour.mjs';

const NEAR = 0.25, FAR = 320;
const TILE_REACH = 3;            // tiles considered each side of the camera's own
const FINE_RANGE = 72;           // chunks nearer than this use the fine terrain
const NEAR_PINE_RANGE = 45;      // and nearer than this the detailed pines
const PINE_RANGE = 120;          // pines beyond are lost in the haze
const MIRROR_RANGE = 180;        // the reflection's terrain; beyond, the haze has it
const MIRROR_PINE_RANGE = 64;    // the reflection's pines, all at the far detail
const LIGHT_RANGE = 170;
const MIRROR = new Float32Array([1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);

const PALETTE_UNIFORMS = {
  zenith: 'uZenith', skyHigh: 'uSkyHigh', horizon: 'uHorizon', glow: 'uGlow', sun: 'uSun',
  hillLow: 'uHillLow', hillHigh: 'uHillHigh', rock: 'uRock', shore: 'uShore', water: 'uWater',
  light: 'uLightColor', stars: 'uStars',
};

const mod = (a, n) => ((a % n) + n) % n;

function noiseTexture(gl, image) {
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  if (image) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, image);
  else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([128, 128, 128, 255]));
  gl.generateMipmap(gl.TEXTURE_2D);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.REPEAT);
  return texture;
}

function buildPrograms(gl) {
  const make = (name, reflection) => createProgram(gl, {
    label: reflection ? `${name} (reflection)` : name, ...programSources(name, reflection), attributes: ATTRIBUTES,
  });
  const programs = { main: {}, mirror: {} };
  for (const name of ['terrain', 'pine', 'core', 'glow']) {
    programs.main[name] = make(name, false);
    programs.mirror[name] = name === 'terrain' || name === 'pine' ? make(name, true) : programs.main[name];
  }
  programs.main.water = make('water', false);
  programs.main.sky = make('sky', false);
  return programs;
}

// config: scene.json; model: readModel() of the glb; noise: an image or null;
// view: the camera view's settings.
export function createRenderer(gl, { config, model, noise, view, span }) {
  const part = spanWindow(span);
  const { world, palette, fog, sun } = config;
  const programs = buildPrograms(gl);
  const geometry = createGeometry(gl, model, world.size, (2 * TILE_REACH + 1) ** 2, FAR);
  const noiseTex = noiseTexture(gl, noise);
  const targets = createTargets(gl);
  let lightData = null;

  const constants = { uNoise: 0, uReflection: 1, uFogDensity: fog.density, uMist: fog.mist, uMistHeight: fog.mistHeight };
  for (const [key, uniform] of Object.entries(PALETTE_UNIFORMS)) constants[uniform] = linearFromHex(palette[key]);
  const az = (sun.azimuth * Math.PI) / 180, el = (sun.elevation * Math.PI) / 180;
  constants.uSunDir = [Math.sin(az) * Math.cos(el), Math.sin(el), -Math.cos(az) * Math.cos(el)];
  // The glow lights faces turned toward the sun's bearing, a little upward.
  const glowLength = Math.hypot(constants.uSunDir[0], 0.35, constants.uSunDir[2]);
  constants.uGlowDir = [constants.uSunDir[0] / glowLength, 0.35 / glowLength, constants.uSunDir[2] / glowLength];

  gl.enable(gl.DEPTH_TEST);
  gl.enable(gl.CULL_FACE);
  gl.disable(gl.BLEND);

  // Chunks of the tiles around the camera that either pass can see, nearest first.
  function visibleChunks(wrapped, planes, mirrorPlanes) {
    const size = world.size, found = [];
    for (let j = -TILE_REACH; j <= TILE_REACH; j++) {
      for (let i = -TILE_REACH; i <= TILE_REACH; i++) {
        const ox = i * size - wrapped[0], oz = j * size - wrapped[1];
        const tile = (j + TILE_REACH) * (2 * TILE_REACH + 1) + i + TILE_REACH;
        const tileDistance = Math.hypot(Math.max(ox, 0, -(ox + size)), Math.max(oz, 0, -(oz + size)));
        if (tileDistance > FAR) continue;
        geometry.chunks.forEach(({ min, max }, index) => {
          const lo = [min[0] + ox, min[1], min[2] + oz], hi = [max[0] + ox, max[1], max[2] + oz];
          const distance = Math.hypot(Math.max(lo[0], 0, -hi[0]), Math.max(lo[2], 0, -hi[2]));
          if (distance > FAR) return;
          const main = boxVisible(planes, lo, hi), mirror = boxVisible(mirrorPlanes, lo, hi);
          const row = Math.floor(index / geometry.chunksPerSide);
          if (main || mirror) found.push({ index, row, tile, tileDistance, offset: [ox, 0, oz], distance, main, mirror });
        });
      }
    }
    return found.sort((a, b) => a.distance - b.distance);
  }

  // Draw calls for chunks: runs of neighbours in one row of one tile at the
  // same level of detail, each drawn at once. Tiles go nearest first, and
  // rows nearest first for a camera looking down the river (toward -z).
  function runsOf(chunks, detail) {
    const ordered = [...chunks].sort((a, b) =>
      a.tileDistance - b.tileDistance || a.tile - b.tile || b.row - a.row || a.index - b.index);
    const runs = [];
    for (const chunk of ordered) {
      const run = runs.at(-1), fine = detail(chunk);
      if (run && run.tile === chunk.tile && run.fine === fine && chunk.index === run.last + 1 && chunk.row === run.row) {
        run.last = chunk.index;
      } else {
        runs.push({ tile: chunk.tile, row: chunk.row, first: chunk.index, last: chunk.index, fine, offset: chunk.offset });
      }
    }
    return runs;
  }

  // Pines first: they stand in front of the ground they grow on, so the
  // ground behind them fails the depth test before it is shaded.
  function drawTerrainAndPines(frame, mirror) {
    const set = mirror ? programs.mirror : programs.main;
    const seen = frame.chunks.filter(c => (mirror ? c.mirror && c.distance < MIRROR_RANGE : c.main));
    set.pine.use({ ...frame.shared, uInstanced: 1 });
    const range = mirror ? MIRROR_PINE_RANGE : PINE_RANGE;
    for (const run of runsOf(seen.filter(c => c.distance <= range), c => !mirror && c.distance < NEAR_PINE_RANGE)) {
      set.pine.set({ uOffset: run.offset });
      geometry.drawPines(run.first, run.last, run.fine);
    }
    set.terrain.use({ ...frame.shared, uInstanced: 0 });
    for (const run of runsOf(seen, c => !mirror && c.distance < FINE_RANGE)) {
      set.terrain.set({ uOffset: run.offset });
      geometry.drawTerrain(run.first, run.last, run.fine);
    }
  }

  function drawLights(frame, set) {
    set.core.use(frame.shared);
    geometry.drawCores(frame.lightCount);
    // Halos face the screen in both passes, so no face culling for them.
    gl.disable(gl.CULL_FACE);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.ONE, gl.ONE, gl.ZERO, gl.ONE);
    gl.depthMask(false);
    set.glow.use({ ...frame.shared, uView: frame.view, uProj: frame.proj, uEyeReal: [0, frame.eyeHeight, 0] });
    geometry.drawGlows(frame.lightCount);
    gl.depthMask(true);
    gl.disable(gl.BLEND);
    gl.enable(gl.CULL_FACE);
  }

  function drawReflection(frame) {
    targets.bindReflection();
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.frontFace(gl.CW);
    const mirrored = { ...frame, shared: { ...frame.shared, uMirror: -1, uEye: [0, -frame.eyeHeight, 0] } };
    drawTerrainAndPines(mirrored, true);
    drawLights(mirrored, programs.mirror);
    gl.frontFace(gl.CCW);
  }

  function drawMain(frame) {
    targets.bindMain();
    gl.clear(gl.DEPTH_BUFFER_BIT);
    drawTerrainAndPines(frame, false);
    const set = programs.main;
    set.water.use({ ...frame.shared, uScreen: targets.size });
    gl.activeTexture(gl.TEXTURE1);
    gl.bindTexture(gl.TEXTURE_2D, targets.reflectionTexture);
    gl.activeTexture(gl.TEXTURE0);
    geometry.drawWater();
    gl.depthFunc(gl.LEQUAL);
    set.sky.use({ ...frame.shared, ...frame.sky });
    geometry.drawSky();
    gl.depthFunc(gl.LESS);
    drawLights(frame, set);
    targets.present();
  }

  function prepare(clock) {
    const camera = cameraAt(view, world, clock);
    const [width, height] = targets.size;
    const [cx, cy, cz] = camera.position;
    const wrapped = [mod(cx, world.size), mod(cz, world.size)];
    // Across screens the field of view is the box's, and each screen shows its part of it.
    const aspect = span ? span.W / span.H : width / height;
    const proj = partProjection(perspective(camera.fov, aspect, NEAR, FAR), part);
    const viewMatrix = lookAlong([0, cy, 0], camera.forward);
    const viewProj = multiply(proj, viewMatrix);
    const chunks = visibleChunks(wrapped, frustumPlanes(viewProj), frustumPlanes(multiply(viewProj, MIRROR)));

    const tiles = [...new Set(chunks.map(c => `${c.offset[0]},${c.offset[2]}`))].map(k => k.split(',').map(Number));
    const [fx, fy, fz] = camera.forward;
    // Lights behind the camera or deep in the haze are not drawn.
    const keep = (x, y, z) => x * fx + (y - cy) * fy + z * fz > -3 && x * x + z * z < LIGHT_RANGE * LIGHT_RANGE;
    const lit = placeLights(geometry.lights, tiles, clock, keep, lightData);
    lightData = lit.data;
    geometry.streamLights(lit);

    const focus = [fx * 12, cy + fy * 12, fz * 12];
    const rl = Math.hypot(fx, fz) || 1, right = [-fz / rl, 0, fx / rl];
    const up = [right[1] * fz - right[2] * fy, right[2] * fx - right[0] * fz, right[0] * fy - right[1] * fx];
    const tanY = Math.tan(camera.fov / 2);
    return {
      chunks, eyeHeight: cy, view: viewMatrix, proj, lightCount: lit.count,
      shared: {
        ...constants, uViewProj: viewProj, uWorldShift: wrapped, uTime: mod(clock, LOOP_SECONDS),
        uLights: nearestLights(lit, focus, MAX_LIGHTS), uMirror: 1, uEye: [0, cy, 0],
      },
      sky: { uForward: camera.forward, uRight: right, uUp: up, uTanHalf: [tanY * aspect, tanY], uSpan: part },
    };
  }

  return {
    // width, height: drawing buffer pixels; samples: multisampling (0 = off);
    // reflectionScale: the reflection's resolution relative to the frame.
    configure(width, height, samples, reflectionScale) {
      targets.configure(width, height, samples, reflectionScale);
    },

    draw(clock) {
      const frame = prepare(clock);
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, noiseTex);
      drawReflection(frame);
      drawMain(frame);
    },
  };
}
