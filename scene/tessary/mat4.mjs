// Column-major 4x4 matrices in Float32Array, as WebGL takes them.

export function perspective(fovYRadians, aspect, near, far) {
  const f = 1 / Math.tan(fovYRadians / 2), r = 1 / (near - far);
  return new Float32Array([f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) * r, -1, 0, 0, 2 * far * near * r, 0]);
}

// View matrix of an eye looking along the unit vector `forward` (y is up).
export function lookAlong(eye, forward) {
  const [fx, fy, fz] = forward;
  let rx = -fz, rz = fx;                       // right = forward x up, up = (0, 1, 0)
  const rl = Math.hypot(rx, rz) || 1;
  rx /= rl; rz /= rl;
  const ux = -rz * fy, uy = rz * fx - rx * fz, uz = rx * fy;  // up = right x forward
  const [ex, ey, ez] = eye;
  return new Float32Array([
    rx, ux, -fx, 0,
    0, uy, -fy, 0,
    rz, uz, -fz, 0,
    -(rx * ex + rz * ez), -(ux * ex + uy * ey + uz * ez), fx * ex + fy * ey + fz * ez, 1,
  ]);
}

export function multiply(a, b) {
  const out = new Float32Array(16);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 4; r++) {
      out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] + a[12 + r] * b[c * 4 + 3];
    }
  }
  return out;
}

// The six clip planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside) of a
// view-projection matrix.
export function frustumPlanes(m) {
  const row = r => [m[r], m[4 + r], m[8 + r], m[12 + r]];
  const [x, y, z, w] = [row(0), row(1), row(2), row(3)];
  const planes = [];
  for (const p of [x, y, z]) {
    planes.push(w.map((v, k) => v + p[k]), w.map((v, k) => v - p[k]));
  }
  return planes;
}

// Whether an axis-aligned box [min, max] lies at least partly inside.
export function boxVisible(planes, min, max) {
  return planes.every(([a, b, c, d]) =>
    a * (a > 0 ? max[0] : min[0]) + b * (b > 0 ? max[1] : min[1]) + c * (c > 0 ? max[2] : min[2]) + d >= 0);
}
