// '#RRGGBB' to the linear light the shaders work in, with gamma 2: the
// square of each sRGB component (close to the sRGB curve, and undone by a
// square root on output).
export function linearFromHex(hex) {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex ?? '');
  if (!m) throw new Error(`not a colour: ${hex}`);
  const v = parseInt(m[1], 16);
  return [v >> 16, (v >> 8) & 255, v & 255].map(c => (c / 255) ** 2);
}
