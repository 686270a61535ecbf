// Shader programs with named uniform setters built from the program's own
// uniform list, so callers hand over plain values by name.

function compile(gl, type, source, label) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS) && !gl.isContextLost()) {
    throw new Error(`${label}: ${gl.getShaderInfoLog(shader)}`);
  }
  return shader;
}

function setterFor(gl, type, location) {
  switch (type) {
    case gl.FLOAT: return v => gl.uniform1f(location, v);
    case gl.FLOAT_VEC2: return v => gl.uniform2fv(location, v);
    case gl.FLOAT_VEC3: return v => gl.uniform3fv(location, v);
    case gl.FLOAT_VEC4: return v => gl.uniform4fv(location, v);
    case gl.FLOAT_MAT4: return v => gl.uniformMatrix4fv(location, false, v);
    case gl.INT: case gl.SAMPLER_2D: return v => gl.uniform1i(location, v);
    default: throw new Error(`uniform type ${type} not handled`);
  }
}

// attributes: { name: location } bound before linking, shared by the meshes.
export function createProgram(gl, { label, vertex, fragment, attributes }) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertex, `${label} vertex shader`));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragment, `${label} fragment shader`));
  for (const [name, location] of Object.entries(attributes)) gl.bindAttribLocation(program, location, name);
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) {
    throw new Error(`${label}: ${gl.getProgramInfoLog(program)}`);
  }
  const setters = {};
  const count = gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS) ?? 0;
  for (let i = 0; i < count; i++) {
    const info = gl.getActiveUniform(program, i);
    const name = info.name.replace(/\[0\]$/, '');
    setters[name] = setterFor(gl, info.type, gl.getUniformLocation(program, info.name));
  }
  return {
    use(values) {
      gl.useProgram(program);
      this.set(values);
    },
    // Values for uniforms the program does not use (optimised away) are skipped.
    set(values) {
      for (const [name, value] of Object.entries(values)) setters[name]?.(value);
    },
  };
}
