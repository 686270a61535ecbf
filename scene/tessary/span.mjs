// One picture across several screens: each screen's page draws the part of
// it that its screen shows. The query's span=x,y,w,h,W,H is the screen's
// rectangle within the box around every screen, in layout pixels.

// The part and its box, or null for a missing or malformed span (the page
// then draws its usual picture).
export function readSpan(text) {
  const numbers = (text ?? '').split(',').map(Number);
  if (numbers.length !== 6 || !numbers.every(Number.isFinite)) return null;
  const [x, y, w, h, W, H] = numbers;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > W || y + h > H) return null;
  return { x, y, w, h, W, H };
}

// Where the part lies in the box's normalised device coordinates (y up):
// its centre and half extent, [cx, cy, hx, hy]; the whole box without a span.
export function spanWindow(span) {
  if (!span) return [0, 0, 1, 1];
  const left = (2 * span.x) / span.W - 1, right = (2 * (span.x + span.w)) / span.W - 1;
  const top = 1 - (2 * span.y) / span.H, bottom = 1 - (2 * (span.y + span.h)) / span.H;
  return [(left + right) / 2, (top + bottom) / 2, (right - left) / 2, (top - bottom) / 2];
}

// The off-axis projection of the part: the box's projection, then the part's
// window stretched over the whole drawing buffer.
export function partProjection(boxProjection, [cx, cy, hx, hy]) {
  const out = new Float32Array(16);
  for (let column = 0; column < 4; column++) {
    const at = column * 4, w = boxProjection[at + 3];
    out[at] = (boxProjection[at] - cx * w) / hx;
    out[at + 1] = (boxProjection[at + 1] - cy * w) / hy;
    out[at + 2] = boxProjection[at + 2];
    out[at + 3] = w;
  }
  return out;
}
