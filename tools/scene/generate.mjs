#!/usr/bin/env node
// Writes the scene's generated assets into scene/tessary/assets/:
//   tessary.glb  terrain tile, pine and light meshes, and where the props stand
//   noise.png    tileable noise for ripples, detail and dithering
//   scene.json   world size, river, sun, fog, palette and camera views
// Run: node tools/scene/generate.mjs [output folder]
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { GltfBuilder } from './lib/glb.mjs';
import { encodePng } from './lib/png.mjs';
import { noiseTexture } from './lib/texture.mjs';
import { terrainMeshes } from './lib/terrain.mjs';
import { pineMesh, farPineMesh, lanternMesh, scatterPines, scatterLights } from './lib/props.mjs';
import { WORLD } from './lib/world.mjs';
import { PALETTE, SUN, FOG, VIEWS } from './lib/look.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? join(here, '..', '..', 'scene', 'tessary', 'assets'));
const TEXTURE_SIZE = 128;

const round = (v, digits = 4) => Number(v.toFixed(digits));

function buildGlb() {
  const g = new GltfBuilder('Velmo scene generator');
  const matte = (name, rgb) => g.material(name, { baseColorFactor: [...rgb, 1], metallicFactor: 0, roughnessFactor: 0.9 });

  // A mesh "NAME-far" is the lower level of detail of mesh NAME: not placed
  // by a node, the page swaps it in with distance. The terrain has one
  // primitive per chunk, so the page can cull and pick detail per chunk.
  const hills = matte('hills', [0.11, 0.3, 0.29]);
  const { fine, coarse } = terrainMeshes();
  g.node({ name: 'terrain', mesh: g.mesh('terrain', { POSITION: [fine.positions, 3] }, fine.chunks, hills) });
  g.mesh('terrain-far', { POSITION: [coarse.positions, 3] }, coarse.chunks, hills);

  const pine = pineMesh();
  const pineMaterial = matte('pine', [1, 1, 1]);
  const pineIndex = g.mesh('pine', { POSITION: [pine.positions, 3], COLOR_0: [pine.colors, 3] }, [pine.indices], pineMaterial);
  const farPine = farPineMesh();
  const farPineIndex = g.mesh('pine-far', { POSITION: [farPine.positions, 3], COLOR_0: [farPine.colors, 3] }, [farPine.indices], pineMaterial);
  const pines = g.node({ name: 'pines' });
  scatterPines().forEach((p, k) => g.node({
    name: `pine.${k}`, mesh: pineIndex,
    translation: p.translation.map(v => round(v)),
    rotation: [0, round(Math.sin(p.yaw / 2), 6), 0, round(Math.cos(p.yaw / 2), 6)],
    scale: [round(p.scale, 3), round(p.scale, 3), round(p.scale, 3)],
  }, pines));

  const lantern = lanternMesh();
  const glow = g.material('light', { baseColorFactor: [1, 0.8, 0.55, 1], metallicFactor: 0, roughnessFactor: 1 }, { emissiveFactor: [1, 0.76, 0.49] });
  const lanternIndex = g.mesh('light', { POSITION: [lantern.positions, 3], COLOR_0: [lantern.colors, 3] }, [lantern.indices], glow);
  const lights = g.node({ name: 'lights' });
  scatterLights().forEach((l, k) => g.node({
    name: `light.${k}`, mesh: lanternIndex,
    translation: l.translation.map(v => round(v)), extras: { phase: round(l.phase) },
  }, lights));

  return g.toGlb();
}

function buildJson() {
  return {
    world: { size: WORLD.size, river: WORLD.river },
    sun: SUN, fog: FOG, palette: PALETTE, views: VIEWS,
    assets: { model: 'tessary.glb', noise: 'noise.png' },
  };
}

mkdirSync(out, { recursive: true });
const files = {
  'tessary.glb': buildGlb(),
  'noise.png': encodePng(TEXTURE_SIZE, TEXTURE_SIZE, noiseTexture(TEXTURE_SIZE, WORLD.seed + 300)),
  'scene.json': `${JSON.stringify(buildJson(), null, 2)}\n`,
};
for (const [name, bytes] of Object.entries(files)) {
  writeFileSync(join(out, name), bytes);
  console.log(`${join(out, name)}: ${bytes.length} bytes`);
}
