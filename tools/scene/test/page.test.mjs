import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nearestLights, placeLights } from '../../../scene/tessary/lights.mjs';
import { bufferSize, chooseTier, isSoftwareRenderer, softWidth, SOFT, TIERS } from '../../../scene/tessary/quality.mjs';
import { linearFromHex } from '../../../scene/tessary/colour.mjs';

test('the lights nearest the focus fade out before they leave the set', () => {
  const positions = [1, 2, 3, 4, 5, 6].map(d => [d * 3, 0, 0]);
  const lights = { data: new Float32Array(positions.flatMap(p => [...p, 1, 0])), count: positions.length };
  const near = nearestLights(lights, [0, 0, 0], 4);
  const strengths = [0, 1, 2, 3].map(slot => near[slot * 4 + 3]);
  assert.deepEqual([0, 1, 2, 3].map(slot => near[slot * 4]), [3, 6, 9, 12]);
  assert.ok(strengths[0] === 1 && strengths[3] < 1, `strengths ${strengths}`);
  // Moving the focus so the 4th and 5th swap passes through equal distance:
  // the light changing places is nearly dark at that moment.
  const swap = nearestLights(lights, [13.5, 0, 0], 4);
  const at = x => [0, 1, 2, 3].find(slot => swap[slot * 4] === x);
  assert.ok(at(3) === undefined || swap[at(3) * 4 + 3] < 0.01);
  // Fewer lights than slots: the rest are zero.
  const few = nearestLights({ data: lights.data, count: 2 }, [0, 0, 0], 4);
  assert.deepEqual([...few.slice(8)], new Array(8).fill(0));
});

test('lights are placed per tile and only where wanted', () => {
  const base = [{ position: [10, 3, 20], phase: 0.25 }];
  const all = placeLights(base, [[0, 0], [128, 0]], 0, () => true);
  assert.equal(all.count, 2);
  assert.ok(Math.abs(all.data[5] - all.data[0] - 128) < 1e-4, 'second copy one tile over');
  assert.equal(all.data[4], 0.25, 'phase carried along');
  const some = placeLights(base, [[0, 0], [128, 0]], 0, x => x > 100, all.data);
  assert.equal(some.count, 1);
  assert.ok(some.data[0] > 100);
});

test('drawing buffers follow the display up to the tier caps', () => {
  const [full, , lean, least] = TIERS;
  assert.deepEqual(bufferSize(1920, 1080, 1, full), [1920, 1080]);
  assert.deepEqual(bufferSize(1920, 1080, 2, full), [3840, 2160]);
  assert.deepEqual(bufferSize(1920, 1080, 3, full), [3840, 2160]);
  assert.deepEqual(bufferSize(3840, 2160, 1, lean), [1920, 1080]);
  assert.deepEqual(bufferSize(1920, 1080, 2, lean), [1920, 1080]);
  assert.deepEqual(bufferSize(1920, 1080, 1, least), [1280, 720]);
  assert.deepEqual(bufferSize(1280, 1024, 1, lean), [1280, 1024]);
  assert.deepEqual(bufferSize(0, 0, undefined, lean), [1, 1]);
});

test('the first tier within its budget is chosen, the last when none is', () => {
  assert.equal(chooseTier(() => 1).name, 'full');
  assert.equal(chooseTier(tier => (tier.samples ? 9 : 5)).name, 'sharp');
  assert.equal(chooseTier(tier => (tier.maxWidth > 1920 ? 30 : 9)).name, 'lean');
  assert.equal(chooseTier(() => 100).name, 'least');
  const seen = [];
  chooseTier(tier => { seen.push(tier.name); return 1; });
  assert.deepEqual(seen, ['full'], 'stops measuring once a tier fits');
});

test('software renderers are known by name, masked names are not', () => {
  for (const name of ['llvmpipe (LLVM 15.0.6, 256 bits)', 'ANGLE (Mesa, softpipe, OpenGL 4.5)', 'Google SwiftShader'])
    assert.ok(isSoftwareRenderer(name), name);
  for (const name of ['Apple GPU', 'Mesa Intel(R) UHD Graphics 620', '', undefined])
    assert.ok(!isSoftwareRenderer(name), String(name));
});

test('a software renderer gets the widest buffer its measured frames fit, within a 2x upscale', () => {
  // fixed 4 ms plus 5 ms per 1280x720 worth of area: 1280 fits the budget at once, nothing else is timed
  const timed = [];
  const model = (fixed, perFullArea) => width => {
    timed.push(width);
    return fixed + perFullArea * (width / 1280) ** 2;
  };
  assert.equal(softWidth(1920, model(4, 5)), 1280);
  assert.deepEqual(timed, [1280]);
  // 4 + 6 * a: the budget (9 ms) holds a = 5/6, 1168.5 pixels, rounded down to 1168
  timed.length = 0;
  assert.equal(softWidth(1920, model(4, 6)), 1168);
  assert.deepEqual(timed, [1280, 960]);
  // too slow even at half the screen's width: half the width; a small screen is never cut below half
  assert.equal(softWidth(1920, model(20, 10)), 960);
  assert.equal(softWidth(800, model(20, 10)), 400);
  // a screen narrower than the widest buffer starts from its own width; noise that makes the
  // narrow frame dearer than the wide one gives the narrow width
  assert.equal(softWidth(800, model(2, 1)), 800);
  assert.equal(softWidth(1920, width => (width === 1280 ? 12 : 14)), 960);
  assert.ok(SOFT.budgetMs > 0 && SOFT.samples === 0);
});

test('palette colours convert to the shaders\' light and back', () => {
  const [r, g, b] = linearFromHex('#0B242C');
  assert.deepEqual([r, g, b].map(v => Math.round(Math.sqrt(v) * 255)), [11, 36, 44]);
  assert.throws(() => linearFromHex('teal'));
});
