// Binary glTF 2.0 writer for the few things the scene needs: indexed triangle
// meshes with float attributes, simple materials and a node tree.

const FLOAT = 5126, UNSIGNED_SHORT = 5123, UNSIGNED_INT = 5125;
const ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963;
const TYPE_BY_SIZE = { 1: 'SCALAR', 2: 'VEC2', 3: 'VEC3', 4: 'VEC4' };

const pad4 = n => (n + 3) & ~3;

export class GltfBuilder {
  constructor(generator) {
    this.json = {
      asset: { version: '2.0', generator },
      scene: 0,
      scenes: [{ nodes: [] }],
      nodes: [], meshes: [], materials: [], accessors: [], bufferViews: [], buffers: [],
    };
    this.chunks = [];
    this.length = 0;
  }

  view(typed, target) {
    const bytes = Buffer.from(typed.buffer, typed.byteOffset, typed.byteLength);
    this.chunks.push(bytes, Buffer.alloc(pad4(bytes.length) - bytes.length));
    this.json.bufferViews.push({ buffer: 0, byteOffset: this.length, byteLength: bytes.length, target });
    this.length += pad4(bytes.length);
    return this.json.bufferViews.length - 1;
  }

  attribute(values, size) {
    const min = new Array(size).fill(Infinity), max = new Array(size).fill(-Infinity);
    for (let i = 0; i < values.length; i++) {
      const c = i % size;
      min[c] = Math.min(min[c], values[i]);
      max[c] = Math.max(max[c], values[i]);
    }
    this.json.accessors.push({
      bufferView: this.view(values, ARRAY_BUFFER), componentType: FLOAT,
      count: values.length / size, type: TYPE_BY_SIZE[size], min: min.map(Math.fround), max: max.map(Math.fround),
    });
    return this.json.accessors.length - 1;
  }

  indices(values) {
    const typed = values.some(v => v > 0xffff) ? Uint32Array.from(values) : Uint16Array.from(values);
    this.json.accessors.push({
      bufferView: this.view(typed, ELEMENT_ARRAY_BUFFER),
      componentType: typed instanceof Uint32Array ? UNSIGNED_INT : UNSIGNED_SHORT,
      count: typed.length, type: 'SCALAR',
    });
    return this.json.accessors.length - 1;
  }

  material(name, pbrMetallicRoughness, extra = {}) {
    this.json.materials.push({ name, pbrMetallicRoughness, ...extra });
    return this.json.materials.length - 1;
  }

  // attributes: { POSITION: [Float32Array, 3], COLOR_0: [Float32Array, 3], ... };
  // parts: one index list per primitive, all sharing the attributes.
  mesh(name, attributes, parts, material) {
    const shared = {};
    for (const [semantic, [values, size]] of Object.entries(attributes)) shared[semantic] = this.attribute(values, size);
    const primitives = parts.map(indices => ({ attributes: shared, indices: this.indices(indices), material, mode: 4 }));
    this.json.meshes.push({ name, primitives });
    return this.json.meshes.length - 1;
  }

  // node: { name, mesh?, translation?, rotation?, scale?, extras? }; parent: a
  // node index, or undefined for a root of the scene. Returns its index.
  node(node, parent) {
    this.json.nodes.push(node);
    const index = this.json.nodes.length - 1;
    if (parent === undefined) this.json.scenes[0].nodes.push(index);
    else (this.json.nodes[parent].children ??= []).push(index);
    return index;
  }

  toGlb() {
    this.json.buffers = [{ byteLength: this.length }];
    const jsonText = Buffer.from(JSON.stringify(this.json), 'utf8');
    const jsonChunk = Buffer.concat([jsonText, Buffer.alloc(pad4(jsonText.length) - jsonText.length, 0x20)]);
    const binChunk = Buffer.concat(this.chunks);
    const header = Buffer.alloc(12);
    const total = 12 + 8 + jsonChunk.length + 8 + binChunk.length;
    header.write('glTF', 0, 'latin1');
    header.writeUInt32LE(2, 4);
    header.writeUInt32LE(total, 8);
    const chunkHeader = (length, type) => {
      const b = Buffer.alloc(8);
      b.writeUInt32LE(length, 0);
      b.write(type, 4, 'latin1');
      return b;
    };
    return Buffer.concat([header, chunkHeader(jsonChunk.length, 'JSON'), jsonChunk, chunkHeader(binChunk.length, 'BIN\0'), binChunk]);
  }
}
