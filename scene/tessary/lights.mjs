// The floating lights: where each one is at a given moment, and which few
// light the ground and water around the camera.

const TAU = Math.PI * 2;

// base: [{ position: [x, y, z] within the tile, phase }]; tiles: camera-relative
// tile origins [[x, z], ...]; keep(x, y, z): whether a light there is worth
// drawing. Writes x, y, z, strength and phase per kept light into `out`
// (replaced by a larger array when too small) and returns it with the count.
export function placeLights(base, tiles, clock, keep, out) {
  const needed = base.length * tiles.length * 5;
  const data = out && out.length >= needed ? out : new Float32Array(needed);
  let count = 0;
  for (const [ox, oz] of tiles) {
    for (const { position: [bx, by, bz], phase } of base) {
      const x = ox + bx + 0.3 * Math.sin(TAU * (clock / 13 + phase * 3));
      const y = by + 0.35 * Math.sin(TAU * (clock / 7.5 + phase));
      const z = oz + bz + 0.3 * Math.cos(TAU * (clock / 17 + phase * 5));
      if (!keep(x, y, z)) continue;
      data.set([x, y, z, 0.85 + 0.15 * Math.sin(TAU * (clock / 3.7 + phase * 7)), phase], count * 5);
      count++;
    }
  }
  return { data, count };
}

// The `max` lights nearest to `focus`, as a flat [x, y, z, w] array of length
// 4 * max (unused slots are zero). A light's strength fades to nothing as it
// nears the distance of the first light left out, so lights drift in and out
// of the set without a visible jump.
export function nearestLights({ data, count }, focus, max) {
  const order = [];
  for (let i = 0; i < count; i++) {
    const dx = data[5 * i] - focus[0], dy = data[5 * i + 1] - focus[1], dz = data[5 * i + 2] - focus[2];
    order.push([dx * dx + dy * dy + dz * dz, i]);
  }
  order.sort((a, b) => a[0] - b[0]);
  const cutoff = order.length > max ? Math.sqrt(order[max][0]) : Infinity;
  const out = new Float32Array(4 * max);
  order.slice(0, max).forEach(([d2, i], slot) => {
    const fade = Math.min(1, (cutoff - Math.sqrt(d2)) / 4);
    out.set([data[5 * i], data[5 * i + 1], data[5 * i + 2], data[5 * i + 3] * fade], slot * 4);
  });
  return out;
}
