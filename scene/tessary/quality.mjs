// Drawing-buffer size and effects for how fast the machine draws. On a GPU the
// page starts at the first tier and steps down while a timed frame costs more
// than the tier's budget. A software renderer (named by the driver, so known
// before any frame is drawn) goes straight to "soft", whose width follows from
// two timed frames; the browser scales the canvas up to the screen.

export const TIERS = [
  { name: 'full', maxWidth: 3840, maxPixelRatio: 2, samples: 4, reflection: 0.5, budgetMs: 6 },
  { name: 'sharp', maxWidth: 3840, maxPixelRatio: 2, samples: 0, reflection: 0.5, budgetMs: 6 },
  { name: 'lean', maxWidth: 1920, maxPixelRatio: 1, samples: 0, reflection: 0.34, budgetMs: 10 },
  { name: 'least', maxWidth: 1280, maxPixelRatio: 1, samples: 0, reflection: 0.3, budgetMs: Infinity },
];

export function bufferSize(cssWidth, cssHeight, pixelRatio, tier) {
  let scale = Math.min(pixelRatio || 1, tier.maxPixelRatio);
  if (cssWidth * scale > tier.maxWidth) scale = tier.maxWidth / cssWidth;
  return [Math.max(1, Math.round(cssWidth * scale)), Math.max(1, Math.round(cssHeight * scale))];
}

// The first tier whose frame cost, as measured by `cost(tier)` in
// milliseconds, fits its budget.
export function chooseTier(cost) {
  for (const tier of TIERS) {
    if (cost(tier) <= tier.budgetMs) return tier;
  }
  return TIERS[TIERS.length - 1];
}

// Renderers that draw on the CPU, as WEBGL_debug_renderer_info names them
// where the browser does not mask the name.
export function isSoftwareRenderer(name) {
  return /llvmpipe|softpipe|swiftshader/i.test(name || '');
}

// A software renderer pays for every pixel, and a frame's cost is a fixed part
// (vertices, set-up) plus a part that grows with the area. The buffer is at
// most 1280 pixels wide and never less than half the screen's width, so the
// upscale stays within 2x, where the soft, hazy scene keeps its look.
export const SOFT = { name: 'soft', maxPixelRatio: 1, samples: 0, reflection: 0.3, budgetMs: 9, widest: 1280 };

// A frame at SOFT's widest that costs more than this was not drawn by a GPU
// (even a weak one draws it in about a millisecond): the browser may hide the
// renderer's name, the cost it cannot hide.
export const SOFTWARE_FRAME_MS = 4;

export const softWidest = cssWidth => Math.max(1, Math.min(Math.round(cssWidth), SOFT.widest));

// The widest drawing-buffer width whose frame fits SOFT's budget, from
// `cost(width)` in milliseconds measured at the widest and the narrowest
// allowed widths (only the widest when it fits). Widths are multiples of 16.
export function softWidth(cssWidth, cost) {
  const widest = softWidest(cssWidth);
  const atWidest = cost(widest);
  const narrowest = Math.min(widest, Math.ceil(cssWidth / 2));
  if (atWidest <= SOFT.budgetMs || narrowest === widest) return widest;
  const atNarrowest = cost(narrowest);
  const perArea = (atWidest - atNarrowest) / (widest * widest - narrowest * narrowest);
  if (!(perArea > 0)) return narrowest;
  const fixed = atNarrowest - perArea * narrowest * narrowest;
  const fitting = Math.sqrt(Math.max(0, SOFT.budgetMs - fixed) / perArea);
  return Math.min(widest, Math.max(narrowest, Math.floor(fitting / 16) * 16));
}
