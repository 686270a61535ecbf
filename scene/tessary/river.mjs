// The river's middle line, x as a function of z. The terrain generator carves
// the valley along it and the camera follows it, so both use this one module.
// river: { amplitude, wiggle } in world units; size: the tile's edge.
export function riverCentre(z, size, river) {
  const a = (2 * Math.PI * z) / size;
  return river.amplitude * Math.sin(a) + river.wiggle * Math.sin(2 * a + 1);
}
