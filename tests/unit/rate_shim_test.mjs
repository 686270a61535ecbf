// Runs the rate shim in a fresh context whose setInterval the test drives by hand.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const shim = readFileSync(process.argv[2], 'utf8');

function loadPage() {
  const intervals = new Map();
  let nextId = 1;
  const window = {};
  const context = vm.createContext({
    window,
    setInterval: (fn, ms) => { intervals.set(nextId, { fn, ms }); return nextId++; },
    clearInterval: id => intervals.delete(id),
  });
  vm.runInContext(shim, context);
  const received = [];
  return {
    window,
    received,
    intervals,
    tick() { for (const { fn } of [...intervals.values()]) fn(); },
    definePageRate() { window.orvaneRate = rate => received.push(rate); },
  };
}

const cases = {
  'a page that defines its rate late receives the rate asked for, not the default'() {
    const page = loadPage();
    page.window.__wallpaperSetRate(0);
    page.tick();
    assert.deepEqual(page.received, []);
    page.definePageRate();
    page.tick();
    assert.deepEqual(page.received, [0]);
  },
  'the default 30 reaches a page that defines its rate before the application speaks'() {
    const page = loadPage();
    page.definePageRate();
    page.tick();
    assert.deepEqual(page.received, [30]);
  },
  'each distinct rate is handed over once'() {
    const page = loadPage();
    page.definePageRate();
    page.tick();
    for (const rate of [30, 60, 60, 0, 0, 30]) page.window.__wallpaperSetRate(rate);
    page.tick();
    assert.deepEqual(page.received, [30, 60, 0, 30]);
  },
  'the 100 ms check runs until the page function exists, then stops'() {
    const page = loadPage();
    assert.equal(page.intervals.size, 1);
    assert.equal([...page.intervals.values()][0].ms, 100);
    for (let i = 0; i < 5; ++i) page.tick();
    assert.equal(page.intervals.size, 1, 'still checking while the page has no rate function');
    page.definePageRate();
    page.tick();
    assert.equal(page.intervals.size, 0);
  },
  'a page without a rate function only remembers the rate'() {
    const page = loadPage();
    page.window.__wallpaperSetRate(60);
    page.window.orvaneRate = 'not a function';
    page.tick();
    assert.deepEqual(page.received, []);
    assert.equal(page.intervals.size, 1);
  },
};

let failed = 0;
for (const [name, run] of Object.entries(cases)) {
  try {
    run();
  } catch (error) {
    failed += 1;
    console.error(`FAIL ${name}\n${error.message}`);
  }
}
process.exit(failed ? 1 : 0);
