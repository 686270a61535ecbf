// Drawing-buffer size and effects for how fast the machine draws. The page
// starts at the first tier and steps down while a timed frame costs more than
// the tier's budget. A software renderer ends at "lean" (the screen's width
// capped to 1920 pixels, one pixel per CSS pixel, no multisampling) or, when
// even that is slow, at "least".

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
