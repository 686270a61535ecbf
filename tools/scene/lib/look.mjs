// Palette and camera views, written to scene.json for the page. Colours are
// sRGB hex; the page converts them to linear light.
export const PALETTE = {
  zenith: '#04141A',
  skyHigh: '#0B242C',      // the wallpaper window's own colour, which the page paints first
  horizon: '#2C5A5D',      // horizon haze away from the sun
  glow: '#D88F6A',         // dusk glow around the sun
  sun: '#FFD9AE',
  hillLow: '#1F5552',
  hillHigh: '#3E7B6C',
  rock: '#55716B',
  shore: '#2F544B',
  water: '#071D23',
  light: '#FFC27E',
  stars: '#CFE6E8',
};

export const SUN = { azimuth: 8, elevation: 1.4 }; // degrees; azimuth 0 looks down -z

export const FOG = { density: 0.0075, mist: 0.02, mistHeight: 3.5 };

// height: above the water; across: sideways from the river's middle;
// pitch and yaw: degrees, yaw relative to the river's direction; fov:
// vertical degrees; speed: world units per second along the river; sway:
// amplitude in units of the slow side-to-side and up-and-down drift.
export const VIEWS = {
  shot: { height: 4.2, across: 0, pitch: -3.5, yaw: 0, fov: 50, speed: 1.2, sway: 0.6 },
  wide: { height: 15, across: 0, pitch: -11, yaw: 0, fov: 60, speed: 1.0, sway: 0.4 },
  low: { height: 1.1, across: 0, pitch: 1.2, yaw: 0, fov: 44, speed: 0.9, sway: 0.15 },
  drift: { height: 7.5, across: -1.5, pitch: -6, yaw: 24, fov: 54, speed: 0.7, sway: 1.1 },
};
