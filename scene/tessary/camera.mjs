// Camera views: where the camera is and where it looks at a moment of the
// scene clock. The camera drifts down the river, following its bends.
import { riverCentre } from './river.mjs';

const TAU = Math.PI * 2;
const DEG = Math.PI / 180;
const LOOK_AHEAD = 45; // world units: the heading follows the river this far on, so bends turn it gently

export const DEFAULT_VIEW = 'shot';

// The named view, or the default one for a name the scene does not know.
export function pickView(views, name) {
  return Object.hasOwn(views, name) ? views[name] : views[DEFAULT_VIEW];
}

// Returns { position: [x, y, z] in world units, forward: unit vector, fov }.
export function cameraAt(view, world, clock) {
  const { size, river } = world;
  const z = -view.speed * clock;
  const sway = view.sway;
  const side = sway * Math.sin(TAU * clock / 41);
  const bob = 0.35 * sway * Math.sin(TAU * clock / 29 + 1.3);
  const x = riverCentre(z, size, river) + view.across + side;
  const ahead = riverCentre(z - LOOK_AHEAD, size, river) + view.across;
  const heading = Math.atan2(ahead - x, LOOK_AHEAD) + (view.yaw + 2.5 * sway * Math.sin(TAU * clock / 67)) * DEG;
  const pitch = (view.pitch + 0.6 * sway * Math.sin(TAU * clock / 53)) * DEG;
  return {
    position: [x, view.height + bob, z],
    forward: [Math.sin(heading) * Math.cos(pitch), Math.sin(pitch), -Math.cos(heading) * Math.cos(pitch)],
    fov: view.fov * DEG,
  };
}
