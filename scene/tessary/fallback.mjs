// The still picture shown where WebGL is missing or lost, or the scene's
// files could not be read: the same dusk valley, painted once on a 2D canvas
// in the same palette, faceted like the 3D scene. Nothing here animates or
// schedules anything; a resize paints it again.

// Used only when scene.json could not be read; it normally supplies these.
const DEFAULT_PALETTE = {
  zenith: '#04141A', skyHigh: '#0B242C', horizon: '#2C5A5D', glow: '#D88F6A',
  sun: '#FFD9AE', hillLow: '#1F5552', water: '#071D23', light: '#FFC27E',
};

const SUN_X = 0.56;     // of the width
const HORIZON = 0.58;   // of the height

function rgb(hex) {
  const v = parseInt(hex.slice(1), 16);
  return [v >> 16, (v >> 8) & 255, v & 255];
}

const css = ([r, g, b], a = 1) => `rgba(${Math.round(r)}, ${Math.round(g)}, ${Math.round(b)}, ${a})`;
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const scale = (c, k) => c.map(v => v * k);

// Deterministic value in [0, 1) for a layer and a point index.
function hash(layer, i) {
  const s = Math.sin(layer * 127.1 + i * 311.7) * 43758.5453;
  return s - Math.floor(s);
}

// Where the river runs at a height y (0 = horizon, 1 = bottom): its middle
// as a fraction of the width, and its half width.
function river(t) {
  return { middle: SUN_X + 0.16 * Math.sin(t * 3.2) * t - 0.05 * t, half: 0.004 + 0.22 * t * t };
}

function paintSky(ctx, w, h, c) {
  const horizonY = h * HORIZON;
  const sky = ctx.createLinearGradient(0, 0, 0, horizonY);
  sky.addColorStop(0, css(c.zenith));
  sky.addColorStop(0.5, css(c.skyHigh));
  sky.addColorStop(0.85, css(mix(c.skyHigh, c.horizon, 0.8)));
  sky.addColorStop(1, css(mix(c.horizon, c.glow, 0.35)));
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, w, h);
  // The glow: wide and low, flattened along the horizon.
  ctx.save();
  ctx.translate(w * SUN_X, horizonY);
  ctx.scale(1, 0.35);
  const glow = ctx.createRadialGradient(0, 0, 0, 0, 0, w * 0.5);
  glow.addColorStop(0, css(c.glow, 0.8));
  glow.addColorStop(0.25, css(c.glow, 0.3));
  glow.addColorStop(1, css(c.glow, 0));
  ctx.fillStyle = glow;
  ctx.fillRect(-w, -h * 3, 2 * w, h * 6);
  ctx.restore();
  const r = h * 0.018, sunY = horizonY - h * 0.012;
  const disk = ctx.createRadialGradient(w * SUN_X, sunY, r * 0.6, w * SUN_X, sunY, r * 4);
  disk.addColorStop(0, css(c.sun, 0.9));
  disk.addColorStop(0.25, css(c.sun, 0.25));
  disk.addColorStop(1, css(c.sun, 0));
  ctx.fillStyle = disk;
  ctx.fillRect(0, 0, w, h);
}

// A faceted ridge: straight segments between `points` heights; the valley
// dips where the river passes at this depth.
function ridgeLine(w, h, layer, baseY, amplitude, points) {
  const line = [];
  const at = river((baseY / h - HORIZON) / (1 - HORIZON));
  for (let i = 0; i <= points; i++) {
    const x = (i / points) * w;
    const valley = 1 - 0.8 * Math.exp(-(((x / w - at.middle) / (0.07 + at.half * 1.5)) ** 2));
    const rise = 0.45 + 0.55 * hash(layer, i) + 0.3 * Math.sin(i * 0.9 + layer * 2);
    line.push([x, baseY - amplitude * valley * rise]);
  }
  return line;
}

function fillBelow(ctx, line, w, h, color) {
  ctx.beginPath();
  ctx.moveTo(0, h);
  for (const [x, y] of line) ctx.lineTo(x, y);
  ctx.lineTo(w, h);
  ctx.closePath();
  ctx.fillStyle = color;
  ctx.fill();
}

// Pines along a ridge: thin dark triangles, sparse, away from the river.
function paintPines(ctx, line, size, color, layer) {
  ctx.fillStyle = color;
  for (let i = 0; i < line.length - 1; i++) {
    const [x0, y0] = line[i], [x1, y1] = line[i + 1];
    for (let k = 0; k < 3; k++) {
      if (hash(layer + 17, i * 3 + k) < 0.45) continue;
      const t = (k + hash(layer + 31, i * 3 + k)) / 3;
      const x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
      const s = size * (0.7 + 0.6 * hash(layer + 47, i * 3 + k));
      ctx.beginPath();
      ctx.moveTo(x - s * 0.32, y + s * 0.15);
      ctx.lineTo(x, y - s);
      ctx.lineTo(x + s * 0.32, y + s * 0.15);
      ctx.fill();
    }
  }
}

function paintHills(ctx, w, h, c) {
  const horizonY = h * HORIZON;
  const haze = mix(c.horizon, c.glow, 0.18);
  const layers = [
    { base: 0.005, amplitude: 0.09, points: 22 },
    { base: 0.03, amplitude: 0.08, points: 16 },
    { base: 0.07, amplitude: 0.075, points: 12, pines: 0.012 },
  ];
  layers.forEach((layer, k) => {
    const t = k / (layers.length - 1);
    const line = ridgeLine(w, h, k, horizonY + h * layer.base, h * layer.amplitude, layer.points);
    const color = mix(haze, scale(c.hillLow, 0.75), 0.3 + 0.55 * t);
    fillBelow(ctx, line, w, h, css(color));
    if (layer.pines) paintPines(ctx, line, h * layer.pines, css(scale(color, 0.8)), k);
  });
}

function paintRiver(ctx, w, h, c) {
  const horizonY = h * HORIZON, top = horizonY + h * 0.06;
  const steps = 40, left = [], right = [];
  for (let i = 0; i <= steps; i++) {
    const y = top + ((h - top) * i) / steps;
    const { middle, half } = river((y / h - HORIZON) / (1 - HORIZON));
    left.push([(middle - half) * w, y]);
    right.push([(middle + half) * w, y]);
  }
  ctx.beginPath();
  [...left, ...right.reverse()].forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
  ctx.closePath();
  const water = ctx.createLinearGradient(0, top, 0, h);
  water.addColorStop(0, css(mix(c.horizon, c.glow, 0.7)));
  water.addColorStop(0.3, css(mix(c.water, c.horizon, 0.6)));
  water.addColorStop(1, css(c.water));
  ctx.fillStyle = water;
  ctx.fill();
}

// The nearest hills on either bank, overlapping the river's edges.
function paintBanks(ctx, w, h, c) {
  const horizonY = h * HORIZON;
  const color = scale(c.hillLow, 0.55);
  for (const side of [-1, 1]) {
    const line = [];
    const points = 9;
    for (let i = 0; i <= points; i++) {
      const t = i / points;                       // 0 at the screen edge, 1 at the river
      const y = horizonY + h * (0.1 + 0.3 * t * t) - h * 0.06 * (1 - t) * (0.6 + 0.8 * hash(side + 5, i));
      const edge = river((y / h - HORIZON) / (1 - HORIZON));
      const reach = side < 0 ? edge.middle - edge.half * 0.75 : 1 - (edge.middle + edge.half * 0.75);
      line.push([side < 0 ? reach * t * w : w - reach * t * w, y]);
    }
    ctx.beginPath();
    ctx.moveTo(side < 0 ? 0 : w, h);
    for (const [x, y] of line) ctx.lineTo(x, y);
    const bottom = river(1);
    ctx.lineTo(w * (bottom.middle + side * bottom.half * 0.75), h);
    ctx.closePath();
    ctx.fillStyle = css(color);
    ctx.fill();
    paintPines(ctx, line.slice(0, 6), h * 0.045, css(scale(color, 0.75)), side + 9);
  }
}

function dot(ctx, x, y, r, c, strength) {
  const g = ctx.createRadialGradient(x, y, 0, x, y, r);
  g.addColorStop(0, css(mix(c, [255, 255, 255], 0.5), strength));
  g.addColorStop(0.06, css(c, strength * 0.8));
  g.addColorStop(0.25, css(c, strength * 0.25));
  g.addColorStop(1, css(c, 0));
  ctx.fillStyle = g;
  ctx.fillRect(x - r, y - r, 2 * r, 2 * r);
}

// Floating lights over the valley, and their reflections in the river.
function paintLights(ctx, w, h, c) {
  const horizonY = h * HORIZON;
  const lights = [[0.44, 0.045, 0.7], [0.5, 0.08, 1], [0.61, 0.06, 0.8], [0.66, 0.12, 1.2], [0.36, 0.14, 1.3], [0.53, 0.02, 0.5]];
  for (const [fx, depth, size] of lights) {
    const x = w * fx, y = horizonY + h * depth, r = h * 0.03 * size;
    dot(ctx, x, y - h * 0.06 * size, r, c.light, 0.95);
    const below = river((y / h - HORIZON) / (1 - HORIZON));
    if (Math.abs(fx - below.middle) < below.half) dot(ctx, x, y + h * 0.05 * size, r * 0.7, c.light, 0.35);
  }
}

// A grain of one level up or down breaks the bands dark gradients show.
function dither(ctx, w, h) {
  const image = ctx.getImageData(0, 0, w, h);
  const px = image.data;
  let seed = 12345;
  for (let i = 0; i < px.length; i += 4) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    const d = (seed >>> 30) - 1.5;
    px[i] += d; px[i + 1] += d; px[i + 2] += d;
  }
  ctx.putImageData(image, 0, 0);
}

export function paintStill(canvas, palette) {
  const ratio = Math.min(window.devicePixelRatio || 1, 2);
  const w = Math.max(1, Math.round(canvas.clientWidth * ratio)), h = Math.max(1, Math.round(canvas.clientHeight * ratio));
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  const c = {};
  for (const key of Object.keys(DEFAULT_PALETTE)) c[key] = rgb(palette?.[key] ?? DEFAULT_PALETTE[key]);
  paintSky(ctx, w, h, c);
  paintHills(ctx, w, h, c);
  paintRiver(ctx, w, h, c);
  paintLights(ctx, w, h, c);
  paintBanks(ctx, w, h, c);
  dither(ctx, w, h);
}
