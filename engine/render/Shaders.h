// GLSL sources of the renderer's three programs (private to engine/render).
#pragma once

namespace engine::shaders {

// Lit meshes, one instance per MeshInstance: the unit mesh is scaled, rotated by the instance's quaternion
// and moved, all in the world frame; only uViewProjection knows about OpenGL's frame.
inline constexpr const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iGrid;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vGrid;
vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
void main() {
  vec3 world = iPosition + Rotate(iRotation, aPosition * iScale);
  // Normals take the inverse scale; a zero scale would divide by zero.
  vec3 safeScale = mix(vec3(1e-6), iScale, greaterThan(abs(iScale), vec3(1e-6)));
  vNormal = Rotate(iRotation, aNormal / safeScale);
  vWorld = world;
  vColor = iColor;
  vGrid = iGrid;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// uLightDirection points the way the light travels and is not normalised here, so it must arrive
// at unit length. Ambient blends by the normal's height: all sky at n.y = 1, half and half at 0,
// all ground at -1. vGrid is the checker's cell size in world units; 0 turns the pattern off and
// so never divides. Cell (2, 3) sums to 5, which is odd, so it darkens by 7%; its edge line adds
// up to 18% and ends 1.5 pixels in. Both vanish once a pixel spans half a cell.
inline constexpr const char* MeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vGrid;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // A small highlight is what makes a sphere read as round rather than as a shaded disc.
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), 48.0) * 0.25 : 0.0;
  vec3 base = vColor.rgb;
  if (vGrid > 0.0 && n.y > 0.5) {
    // Checker cells with a thin darker line at their edges, filtered by the pixel footprint so the far
    // ground fades to the mean instead of shimmering.
    vec2 cell = vWorld.xz / vGrid;
    vec2 w = max(fwidth(cell), vec2(1e-4));
    vec2 f = abs(fract(cell) - 0.5);
    float line = 1.0 - smoothstep(0.0, 1.5, min((0.5 - f.x) / w.x, (0.5 - f.y) / w.y));
    float fade = clamp(1.0 - max(w.x, w.y) * 2.0, 0.0, 1.0);
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
    base *= 1.0 - fade * (0.07 * checker + 0.18 * line);
  }
  vec3 rgb = base * (ambient + uLightColor * diffuse) + uLightColor * highlight;
  fragColor = vec4(min(rgb, vec3(1.0)), vColor.a);
}
)";

// Ribbons and particles: world positions, flat colour; particles fade out at the rim of their disc.
inline constexpr const char* UnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vShape;
out vec4 vColor;
void main() {
  vShape = aShape;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The length of vShape decides coverage: full inside, none from 1 outwards, with a soft rim about
// 1.5 pixels wide. If r changes by 0.02 per pixel, the rim starts at 0.97 and r = 0.985 gets half
// coverage. Geometry whose vShape is zero throughout stays solid. The 1e-4 floor keeps the two
// smoothstep edges apart, as equal edges are undefined. Discarded pixels write neither colour nor
// depth.
inline constexpr const char* UnlitFragment = R"(#version 330 core
in vec2 vShape;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vShape);
  float edge = max(fwidth(r) * 1.5, 1e-4);
  float coverage = 1.0 - smoothstep(1.0 - edge, 1.0, r);
  if (coverage <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Screen-space UI in pixels from the bottom left.
inline constexpr const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One multiplication serves plain quads, pictures and text: a white texel leaves the tint as it
// is, and a glyph texel is white with its coverage as alpha. Coverage 0.5 under a tint alpha of
// 0.8 gives 0.4. The colour is not premultiplied by that alpha.
inline constexpr const char* UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::shaders
