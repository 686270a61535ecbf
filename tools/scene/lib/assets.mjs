// Builds the scene's generated files in memory, by name below
// scene/tessary/assets/:
//   tessary.glb  terrain tile (near and far detail), pines (near and far), the
//                floating light's crystal, and where pines and lights stand
//   noise.png    tileable noise for ripples, detail, clouds and dithering
//   scene.json   world size, river, sun, fog, palette and camera views
import { GltfBuilder } from './glb.mjs';
import { encodePng } from './png.mjs';
import { noiseTexture } from './texture.mjs';
import { terrainMeshes } from './terrain.mjs';
import { pineMesh, farPineMesh, lanternMesh, scatterPines, scatterLights } from './props.mjs';
import { WORLD } from './world.mjs';
import { PALETTE, SUN, FOG, VIEWS } from './look.mjs';

const TEXTURE_SIZE = 128;

const round = (v, digits = 4) => Number(v.toFixed(digits));

function buildGlb() {
  const g = new GltfBuilder('Velmo scene generator');
  const matte = (name, rgb) => g.material(name, { baseColorFactor: [...rgb, 1], metallicFactor: 0, roughnessFactor: 0.9 });
  const coloured = (name, mesh, material) =>
    g.mesh(name, { POSITION: [mesh.positions, 3], COLOR_0: [mesh.colors, 3] }, [mesh.indices], material);

  // A mesh "NAME-far" is the lower level of detail of mesh NAME: not placed
  // by a node, the page swaps it in with distance. The terrain has one
  // primitive per chunk, so the page can cull and pick detail per chunk.
  const hills = matte('hills', [0.11, 0.3, 0.29]);
  const { fine, coarse } = terrainMeshes();
  g.node({ name: 'terrain', mesh: g.mesh('terrain', { POSITION: [fine.positions, 3] }, fine.chunks, hills) });
  g.mesh('terrain-far', { POSITION: [coarse.positions, 3] }, coarse.chunks, hills);

  const pineMaterial = matte('pine', [1, 1, 1]);
  const pine = coloured('pine', pineMesh(), pineMaterial);
  coloured('pine-far', farPineMesh(), pineMaterial);
  const pines = g.node({ name: 'pines' });
  scatterPines().forEach((p, k) => g.node({
    name: `pine.${k}`, mesh: pine,
    translation: p.translation.map(v => round(v)),
    rotation: [0, round(Math.sin(p.yaw / 2), 6), 0, round(Math.cos(p.yaw / 2), 6)],
    scale: [round(p.scale, 3), round(p.scale, 3), round(p.scale, 3)],
  }, pines));

  const glow = g.material('light', { baseColorFactor: [1, 0.8, 0.55, 1], metallicFactor: 0, roughnessFactor: 1 }, { emissiveFactor: [1, 0.76, 0.49] });
  const light = coloured('light', lanternMesh(), glow);
  const lights = g.node({ name: 'lights' });
  scatterLights().forEach((l, k) => g.node({
    name: `light.${k}`, mesh: light,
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

export function buildAssets() {
  return {
    'tessary.glb': buildGlb(),
    'noise.png': encodePng(TEXTURE_SIZE, TEXTURE_SIZE, noiseTexture(TEXTURE_SIZE, WORLD.seed + 300)),
    'scene.json': Buffer.from(`${JSON.stringify(buildJson(), null, 2)}\n`),
  };
}
