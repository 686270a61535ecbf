import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPacer } from '../../../scene/tessary/pacer.mjs';

// An animation-frame source driven by hand: a display refreshing at `hz`,
// each frame a little early or late by `jitter` ms (deterministic).
function display(hz, jitter = 0) {
  let next = 1, frame = 0;
  const waiting = new Map();
  return {
    requestFrame(callback) { waiting.set(next, callback); return next++; },
    cancelFrame(id) { waiting.delete(id); },
    get pending() { return waiting.size; },
    // Runs the display for `ms`, calling whatever was requested at each refresh.
    run(ms) {
      for (let n = Math.round((ms * hz) / 1000); n > 0; n--) {
        frame++;
        const stamp = frame * (1000 / hz) + (jitter ? jitter * Math.sin(frame * 2.3) : 0);
        const due = [...waiting.values()];
        waiting.clear();
        due.forEach(callback => callback(stamp));
      }
    },
    // Time passes without refreshes, as for a page the browser throttles.
    hold(ms) { frame += Math.round((ms * hz) / 1000); },
  };
}

function setup(hz, jitter) {
  const screen = display(hz, jitter);
  const pacer = createPacer(screen);
  const drawn = [], held = [];
  pacer.attach((clock, stays) => {
    drawn.push(clock);
    if (stays) held.push(clock);
  });
  return { screen, pacer, drawn, held };
}

test('renders at most the rate, on displays faster than it', () => {
  const cases = [
    { hz: 60, rate: 30, jitter: 0, perSecond: 30 },
    { hz: 60, rate: 30, jitter: 1.5, perSecond: 30 },
    { hz: 60, rate: 60, jitter: 2, perSecond: 60 },
    { hz: 144, rate: 60, jitter: 0.5, perSecond: 60 },
    { hz: 120, rate: 30, jitter: 1, perSecond: 30 },
  ];
  for (const { hz, rate, jitter, perSecond } of cases) {
    const { screen, pacer, drawn } = setup(hz, jitter);
    pacer.setRate(rate);
    screen.run(5000);
    const rendered = drawn.length / 5;
    assert.ok(Math.abs(rendered - perSecond) <= 0.4, `${hz} Hz at rate ${rate}: ${rendered} frames a second`);
  }
});

test('motion follows time, not frames: 30 and 60 reach the same moment', () => {
  const clocks = [30, 60].map(rate => {
    const { screen, pacer, drawn } = setup(60);
    pacer.setRate(rate);
    screen.run(4000);
    return drawn.at(-1);
  });
  // The first frame starts the clock, so both trail real time by one frame.
  assert.ok(Math.abs(clocks[0] - clocks[1]) < 0.04, `clocks ${clocks}`);
  assert.ok(Math.abs(clocks[1] - 4) < 0.04, `clock ${clocks[1]}`);
});

test('rate 0 holds no frame request and freezes the clock; resuming does not jump', () => {
  const { screen, pacer, drawn, held } = setup(60);
  pacer.setRate(60);
  screen.run(1000);
  assert.deepEqual(held, [0], 'only the frame drawn on attaching while stopped is held');
  const atStop = drawn.at(-1);
  pacer.setRate(0);
  assert.equal(screen.pending, 0);
  assert.deepEqual(held, [0, atStop], 'on stopping, the moment it stopped at is drawn once more, held');
  pacer.setRate(0);
  const count = drawn.length;
  screen.run(10000);
  assert.equal(drawn.length, count, 'nothing drawn while stopped');
  pacer.setRate(30);
  screen.run(100);
  assert.equal(drawn[count], atStop, 'the first frame after resuming shows the moment it stopped at');
  assert.ok(drawn.at(-1) - atStop < 0.11, `advanced ${drawn.at(-1) - atStop} s in 0.1 s`);
});

test('a stall does not jump the scene', () => {
  const { screen, pacer, drawn } = setup(60);
  pacer.setRate(60);
  screen.run(500);
  const before = drawn.at(-1);
  screen.hold(3000);
  screen.run(1000 / 60);
  assert.ok(drawn.at(-1) - before <= 0.1 + 1e-9, `advanced ${drawn.at(-1) - before} s`);
});

test('when stopped, attach and still() draw one frame each without scheduling', () => {
  const screen = display(60);
  const pacer = createPacer(screen);
  const drawn = [];
  pacer.setRate(0);
  pacer.attach((clock, stays) => drawn.push(stays));
  assert.deepEqual(drawn, [true]);
  pacer.still();
  assert.deepEqual(drawn, [true, true], 'both held');
  assert.equal(screen.pending, 0);
  pacer.setRate(30);
  pacer.still();   // running: the next frame redraws anyway
  assert.equal(drawn.length, 2);
});

test('rates other than finite numbers >= 0 are ignored', () => {
  const { screen, pacer } = setup(60);
  pacer.setRate(30);
  for (const bad of [NaN, -1, Infinity, '60', undefined, null, {}]) {
    pacer.setRate(bad);
    assert.equal(pacer.rate, 30, `after ${String(bad)}`);
  }
  assert.equal(screen.pending, 1);
});

test('detach stops drawing and requests no more frames', () => {
  const { screen, pacer, drawn } = setup(60);
  pacer.setRate(60);
  screen.run(100);
  pacer.detach();
  const count = drawn.length;
  screen.run(1000);
  assert.equal(drawn.length, count);
  assert.equal(screen.pending, 0);
});
