import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { buildAssets } from '../lib/assets.mjs';
import { encodePng, crc32 } from '../lib/png.mjs';
import { readModel, parseGlb } from '../../../scene/tessary/gltf.mjs';

const assets = buildAssets();
const arrayBuffer = bytes => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);

// A PNG is compared by its pixels: each release's zlib compresses them to other bytes.
test('the committed assets are what the generators write', () => {
  for (const [name, bytes] of Object.entries(assets)) {
    const committed = readFileSync(new URL(`../../../scene/tessary/assets/${name}`, import.meta.url));
    const stale = `${name} is stale: run node tools/scene/generate.mjs`;
    if (name.endsWith('.png')) assert.deepEqual(decodePng(committed), decodePng(bytes), stale);
    else assert.ok(committed.equals(bytes), stale);
  }
});

test('the model reads back with every mesh and placement the page needs', () => {
  const { meshes, instances } = readModel(arrayBuffer(assets['tessary.glb']));
  assert.deepEqual(Object.keys(meshes).sort(), ['light', 'pine', 'pine-far', 'terrain', 'terrain-far']);
  assert.equal(meshes.terrain.parts.length, 16);
  assert.equal(meshes['terrain-far'].parts.length, 16);
  for (const [name, mesh] of Object.entries(meshes)) {
    const vertices = mesh.attributes.POSITION.array.length / 3;
    for (const part of mesh.parts) {
      assert.equal(part.length % 3, 0, name);
      assert.ok(part.every(i => i < vertices), `${name} indexes past its vertices`);
    }
  }
  assert.equal(instances.terrain.length, 1);
  assert.ok(instances.pine.length > 200);
  assert.ok(instances.light.length >= 10);
  assert.equal(instances['pine-far'].length, 0, 'far levels are not placed by nodes');
  const json = JSON.parse(assets['scene.json']);
  for (const { matrix, extras } of instances.light) {
    assert.ok(matrix[12] >= 0 && matrix[12] < json.world.size && matrix[14] >= 0 && matrix[14] < json.world.size);
    assert.ok(extras.phase >= 0 && extras.phase < 1);
  }
});

test('malformed model files are refused, not misread', () => {
  const good = assets['tessary.glb'];
  const cases = {
    'bad magic': Buffer.concat([Buffer.from('gltf'), good.subarray(4)]),
    truncated: good.subarray(0, good.length - 100),
    'glTF 1': (() => { const b = Buffer.from(good); b.writeUInt32LE(1, 4); return b; })(),
    empty: Buffer.alloc(0),
  };
  for (const [name, bytes] of Object.entries(cases)) {
    assert.throws(() => readModel(arrayBuffer(bytes)), Error, name);
  }
  // An accessor pointing past the binary chunk.
  const { json } = parseGlb(arrayBuffer(good));
  json.accessors[0].count *= 100;
  const text = Buffer.from(JSON.stringify(json));
  const padded = Buffer.concat([text, Buffer.alloc((4 - (text.length % 4)) % 4, 0x20)]);
  const jsonLength = good.readUInt32LE(12);
  const bin = good.subarray(20 + jsonLength);
  const header = Buffer.alloc(20);
  header.write('glTF', 0, 'latin1');
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(20 + padded.length + bin.length, 8);
  header.writeUInt32LE(padded.length, 12);
  header.write('JSON', 16, 'latin1');
  assert.throws(() => readModel(arrayBuffer(Buffer.concat([header, padded, bin]))), /outside its buffer/);
});

// Enough of a PNG decoder for what the encoder writes.
function decodePng(png) {
  assert.ok(png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])));
  let at = 8, width, height;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), crc32(png.subarray(at + 4, at + 8 + length)), `${type} CRC`);
    if (type === 'IHDR') [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 3, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    assert.ok(filter === 0 || filter === 2, `filter ${filter}`);
    for (let x = 0; x < stride; x++) {
      const above = filter === 2 && y > 0 ? out[(y - 1) * stride + x] : 0;
      out[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + above) & 0xff;
    }
  }
  return { width, height, pixels: out };
}

test('PNG encoding round-trips exactly', () => {
  const width = 5, height = 3;
  const pixels = Buffer.from(Array.from({ length: width * height * 3 }, (_, i) => (i * 53 + 7) & 0xff));
  assert.deepEqual(decodePng(encodePng(width, height, pixels)), { width, height, pixels });
  assert.throws(() => encodePng(4, 4, Buffer.alloc(10)));
});

test('the noise texture tiles: each edge runs on into the opposite one', () => {
  const { width, height, pixels } = decodePng(assets['noise.png']);
  assert.equal(width, height);
  const at = (x, y, c) => pixels[(y * width + x) * 3 + c];
  for (let c = 0; c < 3; c++) {
    let seam = 0, inner = 0;
    for (let k = 0; k < width; k++) {
      seam += Math.abs(at(width - 1, k, c) - at(0, k, c)) + Math.abs(at(k, height - 1, c) - at(k, 0, c));
      inner += Math.abs(at(width / 2, k, c) - at(width / 2 + 1, k, c)) + Math.abs(at(k, height / 2, c) - at(k, height / 2 + 1, c));
    }
    assert.ok(seam < inner * 1.5, `channel ${c}: seam ${seam} against ${inner}`);
  }
});
