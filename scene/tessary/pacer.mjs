// Frame pacing. The app hands the page a rate (frames per second, 0 = stop);
// the pacer renders at most that many frames a second on animation frames and
// keeps the scene's clock, which advances by real time between rendered frames
// so that motion looks the same at any rate. At rate 0 it holds no animation
// frame request and no timer, and the clock stands still: a later rate resumes
// from the same moment. Each frame is drawn as render(clock, stays): stays is
// true for a frame that stays on screen because nothing follows it (drawn
// while stopped, or on stopping), so the page can keep it.

const MAX_RATE = 240;
const MAX_STEP_MS = 100; // a stall (busy machine, hidden page) does not jump the scene

// Time an animation frame may arrive before it is due and still be drawn:
// refresh times jitter. Due times advance by exactly one interval per drawn
// frame, so an early frame moves the next one later and the pacer never
// averages more than the rate; a 60 Hz display gives exactly 30 at rate 30.
const earlyBy = intervalMs => Math.min(6, intervalMs * 0.25);

export function createPacer({ requestFrame, cancelFrame }) {
  let rate = 0;
  let render = null;   // (clockSeconds) => void, once the scene can draw
  let pending = null;  // animation frame request id
  let due = null;      // when the next frame is due, on the animation frame clock
  let last = null;     // time of the last rendered frame
  let clock = 0;       // scene seconds

  function schedule() {
    if (pending === null && rate > 0 && render) pending = requestFrame(tick);
  }

  function unschedule() {
    if (pending !== null) cancelFrame(pending);
    pending = null;
    due = last = null;
  }

  function tick(now) {
    pending = null;
    const interval = 1000 / rate;
    if (due !== null && now < due - earlyBy(interval)) {
      schedule();
      return;
    }
    if (last !== null) clock += Math.min(now - last, MAX_STEP_MS) / 1000;
    // Keep the cadence of due times; after a late frame start afresh from now.
    due = due !== null && now - due < interval ? due + interval : now + interval;
    last = now;
    schedule();
    render(clock, false);
  }

  return {
    get rate() { return rate; },
    get clock() { return clock; },

    // Takes what the app sends; anything but a finite number >= 0 is ignored.
    // On stopping, the moment it stopped at is drawn once more, to stay.
    setRate(value) {
      if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) return;
      const stopping = rate > 0 && value === 0;
      rate = Math.min(value, MAX_RATE);
      if (rate > 0) {
        schedule();
        return;
      }
      unschedule();
      if (stopping && render) render(clock, true);
    },

    // Starts rendering with `draw`. When stopped, draws one still frame so a
    // paused wallpaper shows the scene rather than an empty canvas.
    attach(draw) {
      render = draw;
      if (rate > 0) schedule();
      else render(clock, true);
    },

    detach() {
      unschedule();
      render = null;
    },

    // Redraws the current moment without advancing the clock (after a resize
    // while stopped, when the canvas has been cleared).
    still() {
      if (render && rate === 0) render(clock, true);
    },
  };
}
