import { test } from 'node:test';
import assert from 'node:assert/strict';
import { perspective } from '../../../scene/tessary/mat4.mjs';
import { partProjection, readSpan, spanWindow } from '../../../scene/tessary/span.mjs';

test('a span reads as six numbers that place a part inside its box, anything else as none', () => {
  assert.deepEqual(readSpan('1920,0,1920,1080,3840,1080'), { x: 1920, y: 0, w: 1920, h: 1080, W: 3840, H: 1080 });
  for (const text of [null, '', '0,0,1920,1080,1920', '0,0,1920,1080,1920,1080,1', 'a,0,1,1,1,1',
    '0,0,0,1080,1920,1080', '1,0,1920,1080,1920,1080', '0,-1,10,10,20,20', '0,0,Infinity,1,1,1']) {
    assert.equal(readSpan(text), null, String(text));
  }
});

// Where a point in view space lands on a screen, in that screen's device coordinates.
function onScreen(projection, [x, y, z]) {
  const clip = [0, 1, 3].map(row => projection[row] * x + projection[4 + row] * y + projection[8 + row] * z +
    projection[12 + row]);
  return [clip[0] / clip[2], clip[1] / clip[2]];
}

test('screens of different sizes and offsets show one picture that runs on across their seams', () => {
  // A 2560x1440 screen beside a 1920x1080 one lowered by 200 pixels: the box is 4480x1440.
  const box = perspective(Math.PI / 4, 4480 / 1440, 0.1, 1000);
  const left = partProjection(box, spanWindow(readSpan('0,0,2560,1440,4480,1440')));
  const right = partProjection(box, spanWindow(readSpan('2560,200,1920,1080,4480,1440')));
  const near = (a, b) => assert.ok(Math.abs(a - b) < 1e-5, `${a} is not ${b}`);
  // A point 10 units ahead on the seam, at the height of the right screen's middle (box pixel row 740).
  const seam = [(2560 / 4480) * 2 - 1, 1 - (740 / 1440) * 2];
  const point = [(seam[0] * 10) / box[0], (seam[1] * 10) / box[5], -10];
  const [lx, ly] = onScreen(left, point);
  const [rx, ry] = onScreen(right, point);
  near(lx, 1); // the left screen's right edge
  near(rx, -1); // the right screen's left edge
  near(ly, seam[1]); // the same row of the left screen, which is as tall as the box
  near(ry, 0); // the right screen's middle row
});

test('without a span the part is the whole view and the projection is left as it is', () => {
  const box = perspective(Math.PI / 4, 16 / 9, 0.1, 1000);
  assert.deepEqual(spanWindow(null), [0, 0, 1, 1]);
  assert.deepEqual([...partProjection(box, spanWindow(null))], [...box]);
});
