// Tessary: a slow drift down a river valley at dusk, under floating lights.
//
// Query: view=NAME picks the camera view ("shot" when missing or unknown);
// span=x,y,w,h,W,H draws this screen's part of one picture across screens;
// app=1 means the wallpaper app hosts the page and sets its frame rate
// through window.orvaneRate. Opened any other way the page runs at 60.
import { createPacer } from './pacer.mjs';
import { pickView } from './camera.mjs';
import { readSpan } from './span.mjs';
import { loadJson, loadBytes, loadImage } from './load.mjs';
import { readModel } from './gltf.mjs';
import { paintStill } from './fallback.mjs';
import { createRenderer } from './gl/renderer.mjs';
import { bufferSize, chooseTier, isSoftwareRenderer, softWidest, softWidth, SOFT, SOFTWARE_FRAME_MS } from './quality.mjs';

const params = new URLSearchParams(location.search);
const pacer = createPacer({
  requestFrame: callback => requestAnimationFrame(callback),
  cancelFrame: id => cancelAnimationFrame(id),
});
// Defined before anything loads: the app may set the rate at any moment.
window.orvaneRate = rate => pacer.setRate(rate);
pacer.setRate(params.get('app') === '1' ? 30 : 60);

const canvas = document.getElementById('scene');
const still = document.getElementById('still');
const held = document.getElementById('held');
// The drawing buffer is not kept after it is shown: keeping it costs a copy
// of every frame, which a software renderer feels. A frame that must stay on
// screen is held in a plain canvas instead (see holdFrame).
const CONTEXT = {
  alpha: false, antialias: false, depth: true, stencil: false,
  premultipliedAlpha: false, preserveDrawingBuffer: false, powerPreference: 'low-power',
};

let palette = null;     // from scene.json once read; the still has its own otherwise
let scene = null;       // the running scene's { fit }, while WebGL draws

// Keeps the frame just drawn, which nothing follows (a paused wallpaper):
// painted without compositing, the page is repainted from the canvas whenever
// its window is exposed or mapped, and by then WebGL has cleared its buffer.
// The copy must be taken in the task that drew the frame.
function holdFrame() {
  held.width = canvas.width;
  held.height = canvas.height;
  held.getContext('2d').drawImage(canvas, 0, 0);
  held.style.visibility = 'visible';
}

function releaseFrame() {
  if (held.style.visibility !== 'visible') return;
  held.style.visibility = 'hidden';
  held.width = held.height = 0; // its pixels are not needed until the next pause
}

function showStill(reason) {
  console.warn(`tessary: showing the still picture: ${reason}`);
  pacer.detach();
  scene = null;
  releaseFrame();
  canvas.style.visibility = 'hidden';
  still.style.visibility = 'visible';
  paintStill(still, palette);
}

function hideStill() {
  still.style.visibility = 'hidden';
  canvas.style.visibility = 'visible';
}

// Everything the renderer needs, read once and kept, so that a lost context
// can be rebuilt without reading again.
async function loadAssets() {
  const config = await loadJson('assets/scene.json');
  palette = config.palette;
  const [model, noise] = await Promise.all([
    loadBytes(`assets/${config.assets.model}`).then(readModel),
    loadImage(`assets/${config.assets.noise}`).catch(error => {
      console.warn(`tessary: drawing without the noise texture: ${error.message}`);
      return null;
    }),
  ]);
  return { config, model, noise, view: pickView(config.views, params.get('view')), span: readSpan(params.get('span')) };
}

// The driver's own name for the renderer where the browser tells it.
function rendererName(gl) {
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
}

function startScene(gl, assets) {
  const renderer = createRenderer(gl, assets);
  let tier = null;

  const fit = () => {
    const [width, height] = bufferSize(canvas.clientWidth || innerWidth, canvas.clientHeight || innerHeight, devicePixelRatio, tier);
    canvas.width = width;
    canvas.height = height;
    renderer.configure(width, height, tier.samples, tier.reflection);
  };

  // The first frame at a size also pays for setting it up: not counted.
  const costs = [];
  const frameCost = (candidate, label = candidate.name) => {
    tier = candidate;
    fit();
    const times = [];
    for (let i = 0; i < 4; i++) {
      const start = performance.now();
      renderer.draw(pacer.clock);
      gl.finish();
      times.push(performance.now() - start);
    }
    const cost = Math.min(...times.slice(1));
    costs.push(`${label} ${cost.toFixed(1)}`);
    return cost;
  };
  const softTier = width => ({ ...SOFT, maxWidth: width });
  const softCosts = new Map();
  const softCost = width => {
    if (!softCosts.has(width)) softCosts.set(width, frameCost(softTier(width), `${width} wide`));
    return softCosts.get(width);
  };

  // A software renderer is known from its name or its first frame, before any
  // tier that it could never draw in time is tried.
  const driver = rendererName(gl);
  const cssWidth = canvas.clientWidth || innerWidth;
  const software = isSoftwareRenderer(driver) || softCost(softWidest(cssWidth)) > SOFTWARE_FRAME_MS;
  const chosen = software ? softTier(softWidth(cssWidth, softCost)) : chooseTier(frameCost);
  if (chosen.name !== tier.name || chosen.maxWidth !== tier.maxWidth) {
    tier = chosen;
    fit();
  }
  console.info(`tessary: ${tier.name} quality, ${canvas.width}x${canvas.height} on ${driver} (ms a frame: ${costs.join(', ')})`);
  scene = { fit };
  pacer.attach((clock, stays) => {
    try {
      renderer.draw(clock);
      if (stays) holdFrame();
      else releaseFrame();
    } catch (error) {
      showStill(error.message);
    }
  });
}

function run(gl, assets) {
  try {
    startScene(gl, assets);
  } catch (error) {
    showStill(error.message);
  }
}

async function start() {
  addEventListener('resize', () => {
    if (scene) {
      scene.fit();
      pacer.still();
    } else if (still.style.visibility === 'visible') {
      paintStill(still, palette);
    }
  });
  let assets;
  try {
    assets = await loadAssets();
  } catch (error) {
    showStill(error.message);
    return;
  }
  const gl = canvas.getContext('webgl2', CONTEXT);
  if (!gl) {
    showStill('no WebGL2');
    return;
  }
  canvas.addEventListener('webglcontextlost', event => {
    event.preventDefault(); // asks for the context back
    showStill('WebGL context lost');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    hideStill();
    run(gl, assets);
  });
  run(gl, assets);
}

start();
