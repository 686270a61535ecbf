// Where frames are drawn: the scene into a multisampled framebuffer (then
// resolved into the canvas) or straight into the canvas, and the river's
// reflection into a smaller texture that the water samples.

function framebufferWithDepth(gl, width, height, samples, attach) {
  const fb = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
  attach(fb);
  const depth = gl.createRenderbuffer();
  gl.bindRenderbuffer(gl.RENDERBUFFER, depth);
  if (samples > 0) gl.renderbufferStorageMultisample(gl.RENDERBUFFER, samples, gl.DEPTH_COMPONENT24, width, height);
  else gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT24, width, height);
  gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER, depth);
  const complete = gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
  gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  return { fb, depth, complete };
}

export function createTargets(gl) {
  let main = null, reflection = null, size = [1, 1], reflectionSize = [1, 1], samples = 0;
  const release = () => {
    for (const t of [main, reflection]) {
      if (!t) continue;
      gl.deleteFramebuffer(t.fb);
      gl.deleteRenderbuffer(t.depth);
      if (t.color) gl.deleteRenderbuffer(t.color);
      if (t.texture) gl.deleteTexture(t.texture);
    }
    main = reflection = null;
  };

  return {
    get size() { return size; },
    get reflectionSize() { return reflectionSize; },
    get reflectionTexture() { return reflection.texture; },

    // width, height: the canvas's drawing buffer; wantSamples 0 draws straight
    // into it; reflectionScale: the reflection's size relative to it.
    configure(width, height, wantSamples, reflectionScale) {
      // The resolve blit needs the canvas's own colour format.
      const format = gl.getContextAttributes()?.alpha ? gl.RGBA8 : gl.RGB8;
      release();
      size = [width, height];
      samples = Math.min(wantSamples, gl.getParameter(gl.MAX_SAMPLES) ?? 0);
      if (samples > 0) {
        const color = gl.createRenderbuffer();
        gl.bindRenderbuffer(gl.RENDERBUFFER, color);
        gl.renderbufferStorageMultisample(gl.RENDERBUFFER, samples, format, width, height);
        main = framebufferWithDepth(gl, width, height, samples,
          () => gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, color));
        main.color = color;
        if (!main.complete) samples = 0;
      }
      reflectionSize = [Math.max(1, Math.round(width * reflectionScale)), Math.max(1, Math.round(height * reflectionScale))];
      const texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, ...reflectionSize);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      reflection = framebufferWithDepth(gl, ...reflectionSize, 0,
        () => gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0));
      reflection.texture = texture;
    },

    bindReflection() {
      gl.bindFramebuffer(gl.FRAMEBUFFER, reflection.fb);
      gl.viewport(0, 0, ...reflectionSize);
    },

    bindMain() {
      gl.bindFramebuffer(gl.FRAMEBUFFER, samples > 0 ? main.fb : null);
      gl.viewport(0, 0, ...size);
    },

    // Copies the multisampled frame into the canvas.
    present() {
      if (samples === 0) return;
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, main.fb);
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);
      gl.blitFramebuffer(0, 0, ...size, 0, 0, ...size, gl.COLOR_BUFFER_BIT, gl.NEAREST);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    },

    release,
  };
}
