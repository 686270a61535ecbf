// Fetches the scene's files, relative to the page.

// A page opened from files (during development) gets status 0 for files
// that were read.
const fromFiles = location.protocol === 'file:';

async function fetchOk(url) {
  const response = await fetch(url);
  if (!response.ok && !(fromFiles && response.status === 0)) throw new Error(`${url}: HTTP ${response.status}`);
  return response;
}

export async function loadJson(url) {
  return (await fetchOk(url)).json();
}

export async function loadBytes(url) {
  return (await fetchOk(url)).arrayBuffer();
}

// Decoded as stored: no premultiplied alpha, no colour management; the
// texture holds data, not a picture.
export async function loadImage(url) {
  const blob = await (await fetchOk(url)).blob();
  return createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
}
