// Reads the binary glTF files the scene generator writes: indexed triangle
// meshes with float attributes, and a node tree whose nodes place meshes.

const COMPONENTS = { SCALAR: 1, VEC2: 2, VEC3: 3, VEC4: 4, MAT4: 16 };
const ARRAYS = { 5126: Float32Array, 5125: Uint32Array, 5123: Uint16Array, 5121: Uint8Array };
const GLB_MAGIC = 0x46546c67, JSON_CHUNK = 0x4e4f534a, BIN_CHUNK = 0x004e4942;

export function parseGlb(arrayBuffer) {
  const data = new DataView(arrayBuffer);
  if (data.byteLength < 20 || data.getUint32(0, true) !== GLB_MAGIC || data.getUint32(4, true) !== 2) {
    throw new Error('not a glTF 2.0 binary');
  }
  let json = null, bin = null;
  for (let at = 12; at + 8 <= data.byteLength;) {
    const length = data.getUint32(at, true), type = data.getUint32(at + 4, true);
    if (at + 8 + length > data.byteLength) throw new Error('glTF chunk runs past the end');
    const body = new Uint8Array(arrayBuffer, at + 8, length);
    if (type === JSON_CHUNK) json = JSON.parse(new TextDecoder().decode(body));
    else if (type === BIN_CHUNK) bin = body;
    at += 8 + length;
  }
  if (!json || !bin) throw new Error('glTF binary without JSON or BIN chunk');
  return { json, bin };
}

function readAccessor({ json, bin }, index) {
  const accessor = json.accessors[index];
  const view = json.bufferViews[accessor.bufferView];
  const Type = ARRAYS[accessor.componentType];
  const size = COMPONENTS[accessor.type];
  if (!Type || !size || view.byteStride) throw new Error(`unsupported accessor ${index}`);
  const offset = bin.byteOffset + (view.byteOffset ?? 0) + (accessor.byteOffset ?? 0);
  const count = accessor.count * size;
  if (offset % Type.BYTES_PER_ELEMENT || (view.byteOffset ?? 0) + (accessor.byteOffset ?? 0) + count * Type.BYTES_PER_ELEMENT > bin.byteLength) {
    throw new Error(`accessor ${index} lies outside its buffer`);
  }
  return { array: new Type(bin.buffer, offset, count), size };
}

// Node transform as a column-major matrix from translation, rotation (x, y, z,
// w quaternion) and scale.
function localMatrix(node) {
  if (node.matrix) return Float32Array.from(node.matrix);
  const [tx, ty, tz] = node.translation ?? [0, 0, 0];
  const [x, y, z, w] = node.rotation ?? [0, 0, 0, 1];
  const [sx, sy, sz] = node.scale ?? [1, 1, 1];
  return new Float32Array([
    (1 - 2 * (y * y + z * z)) * sx, 2 * (x * y + z * w) * sx, 2 * (x * z - y * w) * sx, 0,
    2 * (x * y - z * w) * sy, (1 - 2 * (x * x + z * z)) * sy, 2 * (y * z + x * w) * sy, 0,
    2 * (x * z + y * w) * sz, 2 * (y * z - x * w) * sz, (1 - 2 * (x * x + y * y)) * sz, 0,
    tx, ty, tz, 1,
  ]);
}

function compose(a, b) {
  const out = new Float32Array(16);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 4; r++) {
      let s = 0;
      for (let k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
  }
  return out;
}

// { meshes: { name: { attributes: { POSITION: {array, size}, ... }, parts } },
//   instances: { meshName: [{ matrix, extras }] } }: every mesh, and where the
// default scene's nodes place them. parts holds the index array of each
// primitive; a mesh's primitives share one set of attributes.
export function readModel(arrayBuffer) {
  const glb = parseGlb(arrayBuffer);
  const { json } = glb;
  const meshes = {}, instances = {};
  json.meshes.forEach(mesh => {
    const first = JSON.stringify(mesh.primitives[0].attributes);
    const parts = mesh.primitives.map(primitive => {
      if ((primitive.mode ?? 4) !== 4 || primitive.indices === undefined || JSON.stringify(primitive.attributes) !== first) {
        throw new Error(`mesh ${mesh.name}: expected indexed triangles sharing one set of attributes`);
      }
      return readAccessor(glb, primitive.indices).array;
    });
    const attributes = {};
    for (const [semantic, index] of Object.entries(mesh.primitives[0].attributes)) attributes[semantic] = readAccessor(glb, index);
    meshes[mesh.name] = { attributes, parts };
    instances[mesh.name] = [];
  });
  const visit = (index, parent, depth) => {
    if (depth > 32) throw new Error('glTF node tree too deep');
    const node = json.nodes[index];
    const matrix = parent ? compose(parent, localMatrix(node)) : localMatrix(node);
    if (node.mesh !== undefined) instances[json.meshes[node.mesh].name].push({ matrix, extras: node.extras ?? {} });
    for (const child of node.children ?? []) visit(child, matrix, depth + 1);
  };
  for (const root of json.scenes[json.scene ?? 0].nodes) visit(root, null, 0);
  return { meshes, instances };
}
