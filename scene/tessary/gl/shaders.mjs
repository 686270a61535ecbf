// GLSL ES 3.00 sources. Positions reach the shaders camera-relative in x and
// z (the camera stands at x = z = 0; the world tile repeats around it) and
// absolute in y (the water is y = 0), so numbers stay small however long the
// drift goes on. Colours are linear with gamma 2 (the square of the sRGB
// value): encoding is a square root, so `emit` stays cheap, and a palette
// colour drawn unlit comes out as exactly that colour.
//
// Everything smooth (haze, light from the floating lights, the sky's
// gradient, surface detail) is worked out per vertex and only finished per
// pixel: pixels are what a software renderer pays for.
//
// uTime is the scene clock wrapped to LOOP seconds; everything animated in a
// shader repeats a whole number of times per LOOP, so the wrap is invisible.

export const LOOP_SECONDS = 600;
export const MAX_LIGHTS = 8;

export const ATTRIBUTES = {
  aPosition: 0, aColor: 1, aInstance: 2, /* 2..5: mat4 */ aCorner: 6, aLight: 7, aPhase: 8,
};

const HEADER = `#version 300 es
precision highp float;
precision highp int;
#define TAU 6.28318530718
#define LOOP ${LOOP_SECONDS}.0
#define MAX_LIGHTS ${MAX_LIGHTS}
`;

// Sky and haze, for both stages.
const ATMOSPHERE = `
uniform vec3 uZenith, uSkyHigh, uHorizon, uGlow, uSun, uSunDir, uGlowDir, uLightColor;
uniform vec3 uEye;            // (0, camera height, 0); mirrored for the reflection
uniform float uMirror;        // 1 normally, -1 for the reflection
uniform float uFogDensity, uMist, uMistHeight, uTime;

// How close a direction's bearing is to the sun's (0..1).
float sunward(vec3 d) {
  return max(dot(normalize(d.xz + vec2(1e-5)), normalize(uSunDir.xz)), 0.0);
}

// The sky without sun disk, clouds or stars.
vec3 skyBase(vec3 d) {
  float up = max(d.y, 0.0);
  vec3 c = mix(uHorizon, uSkyHigh, smoothstep(0.0, 0.3, up));
  c = mix(c, uZenith, smoothstep(0.25, 0.95, up));
  float t2 = sunward(d);
  t2 *= t2;
  c += uGlow * (exp(-up * 14.0) * (0.05 + 0.6 * t2 * t2) + exp(-up * 5.0) * 0.08 * t2 * t2);
  return c;
}

// The halo round the sun, kept out of skyBase because it is too narrow to
// interpolate between vertices: exp(k (cos - 1)) is pow(cos, k) near the sun.
vec3 sunHalo(vec3 d) {
  float toSun = dot(d, uSunDir) - 1.0;
  return uGlow * (exp(toSun * 90.0) * 0.3) + uSun * (exp(toSun * 1200.0) * 0.35);
}

// The haze that distance adds: the horizon's teal, warmer toward the sun.
vec3 hazeColor(vec3 d) {
  float t3 = sunward(d);
  t3 *= t3 * t3;
  return uHorizon * 0.9 + uGlow * (0.03 + 0.32 * t3 * t3);
}

float fogAmount(vec3 p) {
  vec3 ray = p - uEye;
  float dist = length(ray);
  float haze = 1.0 - exp(-dist * dist * uFogDensity * uFogDensity);
  // Valley mist: density falling off with height, averaged along the ray.
  float y0 = abs(uEye.y), y1 = max(p.y, 0.0);
  float e0 = exp(-y0 / uMistHeight), e1 = exp(-y1 / uMistHeight);
  float mean = abs(y1 - y0) > 0.01 ? uMistHeight * (e0 - e1) / (y1 - y0) : e0;
  float mist = 1.0 - exp(-uMist * mean * dist);
  return 1.0 - (1.0 - haze) * (1.0 - mist);
}

// rgb: the haze's colour toward p, a: how much of it lies in front of p.
vec4 haze(vec3 p) {
  return vec4(hazeColor(normalize(p - uEye)), fogAmount(p));
}
`;

// Vertex stage: the floating lights near a point, summed into one strength
// (w) and the direction they come from on average (xyz).
const GATHER = `
uniform vec4 uLights[MAX_LIGHTS];   // xyz camera-relative, w strength
vec4 gatherLights(vec3 p) {
  vec4 sum = vec4(0.0);
  for (int i = 0; i < MAX_LIGHTS; i++) {
    vec3 d = uLights[i].xyz - p;
    float dd = dot(d, d) + 1e-4;
    float w = uLights[i].w / (1.0 + dd * 0.3);
    sum += vec4(d * (inversesqrt(dd) * w), w);
  }
  return sum;
}
`;

const FRAGMENT_COMMON = `
uniform sampler2D uNoise;
out vec4 outColor;

// Interleaved gradient noise: a fixed, even, fine-grained pattern.
float dither() {
  return fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
}

// Facing the viewer; the reflection's mirrored image turns it round.
vec3 flatNormal(vec3 p) {
  return normalize(cross(dFdx(p), dFdy(p))) * uMirror;
}

// Faceted surfaces: dusk sky from above, the glow low in the sun's direction,
// a little direct sun, and the floating lights nearby.
vec3 shade(vec3 albedo, vec3 n, vec4 lights) {
  vec3 sky = mix(uHorizon * 0.45, uSkyHigh * 1.4 + uHorizon * 0.7, n.y * 0.5 + 0.5);
  float glow = max(dot(n, uGlowDir), 0.0);
  vec3 light = sky + uGlow * (0.45 * glow * glow) + uSun * 0.25 * max(dot(n, uSunDir), 0.0);
  float facing = 0.35 + 0.65 * max(dot(n, lights.xyz * inversesqrt(dot(lights.xyz, lights.xyz) + 1e-6)), 0.0);
  return albedo * (light + uLightColor * lights.w * facing);
}

void emit(vec3 linear) {
  outColor = vec4(sqrt(clamp(linear, 0.0, 1.0)) + dither() * (1.5 / 255.0), 1.0);
}
`;

// Terrain and pines share the transform: a per-draw tile offset, and for the
// reflection a mirror in the water plane.
const SURFACE_VERTEX = `
in vec3 aPosition;
in vec3 aColor;
in mat4 aInstance;
uniform mat4 uViewProj;
uniform vec3 uOffset;         // tile origin, camera-relative
uniform vec2 uWorldShift;     // camera x, z within the tile: world = position + shift
uniform float uInstanced;
uniform sampler2D uNoise;
uniform vec3 uShore, uHillLow, uHillHigh;
out vec3 vPosition;
out vec3 vColor;
out float vTint;
out vec4 vLights;
out vec4 vHaze;
void main() {
  vec4 local = uInstanced > 0.5 ? aInstance * vec4(aPosition, 1.0) : vec4(aPosition, 1.0);
  vPosition = local.xyz + uOffset;
  if (uInstanced > 0.5) {
    // A pine's own colours, a little lighter or darker per tree.
    vTint = fract(sin(dot(aInstance[3].xz, vec2(12.9898, 78.233))) * 43758.5453);
    vColor = aColor * (0.8 + 0.4 * vTint);
  } else {
    // The ground by height: wet banks, grass, then higher slopes, varied by
    // a broad noise across the tile. Rock on steep faces is added per face.
    float y = vPosition.y;
    vec3 a = mix(uShore, uHillLow, smoothstep(0.15, 1.6, y));
    a = mix(a, uHillHigh, smoothstep(3.0, 18.0, y));
    a *= 0.82 + 0.36 * textureLod(uNoise, (vPosition.xz + uWorldShift) / 64.0, 2.0).r;
    vColor = a * (1.0 - 0.35 * smoothstep(0.5, 0.0, y));
    vTint = smoothstep(3.0, 9.0, y);
  }
  vLights = gatherLights(vPosition);
  vHaze = haze(vPosition);
  gl_Position = uViewProj * vec4(vPosition.x, vPosition.y * uMirror, vPosition.z, 1.0);
}
`;

// The reflection shows nothing under the water. Only the reflection's
// variants discard: discarding costs early depth rejection.
const CLIP = `
#ifdef REFLECTION
  if (vPosition.y < -0.05) discard;
#endif
`;

const SURFACE_INPUTS = `
in vec3 vPosition;
in vec3 vColor;
in float vTint;
in vec4 vLights;
in vec4 vHaze;
`;

// vTint: how much a steep face here turns to rock.
const TERRAIN_FRAGMENT = `
uniform vec3 uRock;
${SURFACE_INPUTS}
void main() {
  ${CLIP}
  vec3 n = flatNormal(vPosition);
  vec3 a = mix(vColor, uRock, (1.0 - smoothstep(0.45, 0.7, n.y)) * vTint);
  emit(mix(shade(a, n, vLights), vHaze.rgb, vHaze.a));
}
`;

const PINE_FRAGMENT = `
${SURFACE_INPUTS}
void main() {
  ${CLIP}
  emit(mix(shade(vColor, flatNormal(vPosition), vLights), vHaze.rgb, vHaze.a));
}
`;

// Floating lights' crystals: unlit, bright, slowly turning.
const CORE_VERTEX = `
in vec3 aPosition;
in vec4 aLight;
in float aPhase;
uniform mat4 uViewProj;
out vec3 vPosition;
out float vStrength;
out vec4 vHaze;
void main() {
  float a = TAU * (uTime * 20.0 / LOOP + aPhase);
  vec3 local = vec3(cos(a) * aPosition.x - sin(a) * aPosition.z, aPosition.y, sin(a) * aPosition.x + cos(a) * aPosition.z);
  vPosition = aLight.xyz + local;
  vStrength = aLight.w;
  vHaze = haze(vPosition);
  gl_Position = uViewProj * vec4(vPosition.x, vPosition.y * uMirror, vPosition.z, 1.0);
}
`;

const CORE_FRAGMENT = `
in vec3 vPosition;
in float vStrength;
in vec4 vHaze;
void main() {
  vec3 n = flatNormal(vPosition);
  vec3 c = uLightColor * (1.6 + 0.6 * vStrength) * (0.75 + 0.25 * abs(n.y));
  emit(mix(c, vHaze.rgb, vHaze.a * 0.8));
}
`;

// Soft halos around the floating lights, added on top of everything. In the
// reflection they stretch downwards, as light does on rippled water.
const GLOW_VERTEX = `
in vec2 aCorner;
in vec4 aLight;
uniform mat4 uView, uProj;
out vec2 vCorner;
out float vStrength;
void main() {
  vec3 centre = vec3(aLight.x, aLight.y * uMirror, aLight.z);
  vec4 v = uView * vec4(centre, 1.0);
  float stretch = uMirror < 0.0 ? 1.7 : 1.0;
  v.xy += aCorner * vec2(1.0, stretch) * 1.7;
  gl_Position = uProj * v;
  vCorner = aCorner;
  float dist = length(centre - uEye * uMirror);
  vStrength = aLight.w * exp(-dist * dist * uFogDensity * uFogDensity * 0.6) * (uMirror < 0.0 ? 0.55 : 1.0);
}
`;

const GLOW_FRAGMENT = `
in vec2 vCorner;
in float vStrength;
out vec4 outColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  // Falls to zero at the quad's edge circle, and stays there in its corners.
  float g = max(exp(-r2 * 4.5) - exp(-4.5), 0.0) * 0.5 + exp(-r2 * 60.0) * 0.5;
  outColor = vec4(uLightColor * g * vStrength, 0.0);
}
`;

// The river: a grid around the camera, denser near it, so the haze can be
// taken per vertex; ripples from the noise texture bend the reflection.
const WATER_VERTEX = `
in vec3 aPosition;
uniform mat4 uViewProj;
out vec3 vPosition;
out vec4 vHaze;
out vec3 vSky;                // the sky a calm surface would mirror here
void main() {
  vPosition = vec3(aPosition.x, 0.0, aPosition.z);
  vHaze = haze(vPosition);
  vec3 r = normalize(vPosition - uEye);
  vSky = skyBase(vec3(r.x, -r.y, r.z));
  gl_Position = uViewProj * vec4(vPosition, 1.0);
}
`;

const WATER_FRAGMENT = `
uniform vec3 uWater;
uniform vec2 uWorldShift;
uniform sampler2D uReflection;
uniform vec2 uScreen;
in vec3 vPosition;
in vec4 vHaze;
in vec3 vSky;
void main() {
  vec3 p = vPosition;
  vec2 world = p.xz + uWorldShift;
  float t = uTime / LOOP;
  vec2 s1 = texture(uNoise, world / 32.0 + vec2(4.0, 2.0) * t).rg - 0.5;
  vec2 s2 = texture(uNoise, world / 16.0 + vec2(-6.0, 3.0) * t).rg - 0.5;
  vec3 toP = p - uEye;
  float dist = length(toP);
  vec2 slope = (s1 + 0.6 * s2) * 0.22;
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 v = toP / dist;
  vec3 r = reflect(v, n);
  r.y = abs(r.y);
  float f = 1.0 - max(dot(n, -v), 0.0);
  float f2 = f * f;
  float fresnel = 0.03 + 0.97 * f2 * f2 * f;
  vec3 sky = vSky + uSun * (2.0 * exp((dot(r, uSunDir) - 1.0) * 900.0));
  // Two taps a little apart up and down: rippled water smears a reflection
  // vertically, and the smear hides the smaller image's texels.
  vec2 uv = gl_FragCoord.xy / uScreen + slope * vec2(0.12, 0.06) / (1.0 + dist * 0.05);
  vec2 smear = vec2(0.0, 1.5 / float(textureSize(uReflection, 0).y));
  vec4 mirrored = 0.5 * (texture(uReflection, uv - smear) + texture(uReflection, uv + smear));
  // The reflection is stored encoded like the frame; glows added on top of it
  // come out a little tighter after decoding, as they should on water.
  vec3 reflected = sky * (1.0 - mirrored.a) + mirrored.rgb * mirrored.rgb;
  vec3 c = mix(uWater, reflected, clamp(fresnel * 1.25 + 0.25, 0.0, 1.0));
  emit(mix(c, vHaze.rgb, vHaze.a));
}
`;

// Fills the pixels nothing else covered: a grid over the screen at the far
// plane, drawn last, with the smooth gradient taken per vertex.
const SKY_VERTEX = `
in vec3 aPosition;
uniform vec3 uForward, uRight, uUp;
uniform vec2 uTanHalf;        // tangent of half the field of view, x and y
uniform vec4 uSpan;           // this screen's part of the view: centre and half extent
out vec3 vDirection;
out vec3 vBase;
void main() {
  vec2 across = uSpan.xy + aPosition.xy * uSpan.zw;
  vDirection = uForward + across.x * uTanHalf.x * uRight + across.y * uTanHalf.y * uUp;
  vBase = skyBase(normalize(vDirection));
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
`;

const SKY_FRAGMENT = `
uniform vec3 uStars;
in vec3 vDirection;
in vec3 vBase;

float hash(vec3 p) {
  return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

void main() {
  vec3 d = normalize(vDirection);
  vec3 c = vBase + sunHalo(d) + uSun * (smoothstep(0.99982, 0.9999, dot(d, uSunDir)) * 1.4);

  // Thin clouds low over the horizon, lit from below on the sun's side.
  if (d.y > 0.015 && d.y < 0.42) {
    vec2 cloudUv = d.xz / (d.y + 0.06) * vec2(0.10, 0.28) + vec2(2.0, 1.0) * (uTime / LOOP);
    float cloud = smoothstep(0.56, 0.8, texture(uNoise, cloudUv).b);
    cloud *= smoothstep(0.015, 0.07, d.y) * (1.0 - smoothstep(0.16, 0.42, d.y));
    float toward = sunward(d);
    vec3 cloudColor = mix(uZenith * 1.6, uGlow * 1.1, toward * toward * exp(-d.y * 4.0));
    c = mix(c, cloudColor, cloud * 0.55);
  }

  // Sparse stars, fading in higher up and away from the glow.
  if (d.y > 0.12) {
    vec3 q = d * 140.0;
    vec3 cell = floor(q);
    float h = hash(cell);
    if (h > 0.975) {
      vec3 at = cell + 0.5 + (vec3(hash(cell + 1.7), hash(cell + 5.3), hash(cell + 9.1)) - 0.5) * 0.6;
      float twinkle = 0.7 + 0.3 * sin(TAU * (uTime * 45.0 / LOOP + h * 40.0));
      float star = smoothstep(0.22, 0.0, length(q - at)) * (h - 0.975) * 40.0 * twinkle;
      c += uStars * star * smoothstep(0.12, 0.5, d.y) * (1.0 - sunward(d) * 0.6) * 0.5;
    }
  }
  emit(c);
}
`;

const VERTEX = body => ATMOSPHERE + GATHER + body;
const FRAGMENT = body => ATMOSPHERE + FRAGMENT_COMMON + body;

export const PROGRAMS = {
  terrain: { vertex: VERTEX(SURFACE_VERTEX), fragment: FRAGMENT(TERRAIN_FRAGMENT) },
  pine: { vertex: VERTEX(SURFACE_VERTEX), fragment: FRAGMENT(PINE_FRAGMENT) },
  core: { vertex: VERTEX(CORE_VERTEX), fragment: FRAGMENT(CORE_FRAGMENT) },
  glow: { vertex: VERTEX(GLOW_VERTEX), fragment: ATMOSPHERE + GLOW_FRAGMENT },
  water: { vertex: VERTEX(WATER_VERTEX), fragment: FRAGMENT(WATER_FRAGMENT) },
  sky: { vertex: ATMOSPHERE + SKY_VERTEX, fragment: FRAGMENT(SKY_FRAGMENT) },
};

// reflection: the variant drawn into the river's mirror image.
export function programSources(name, reflection = false) {
  const { vertex, fragment } = PROGRAMS[name];
  const header = HEADER + (reflection ? '#define REFLECTION\n' : '');
  return { vertex: header + vertex, fragment: header + fragment };
}
