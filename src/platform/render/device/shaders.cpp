/*
 * Puts together complete GLSL sources as strings; compiling and linking them is left to the
 * caller. A vertex source and a fragment source form a pair through their `v...` variables, so a
 * name or type changed on one side must change on the other. The mesh and sky fragment sources
 * also share kEnvironment, and with it one set of sky, sun and fog uniforms. Both work in linear
 * light and call toDisplay last, whereas the UI source leaves its colours as given and multiplies
 * them by alpha.
 */
#include "platform/render/device/shaders.h"

namespace tt::shaders {

namespace {

// GLSL wants #version ahead of any other statement, so the sources start with this string and the
// line break at its end is needed.
const char* kVersion = "#version 330 core\n";

// The define has to follow the version line and precede kEnvironment and the shader body, or their
// #ifdef tests would not see it. Lean swaps the powers for square roots, eight shadow taps for
// one, and the exponential highlight curve for a rational one: a linear 1.0 becomes about 0.91 in
// Full and 0.875 in Lean before the display curve.
std::string header(Shading shading) { return std::string(kVersion) + (shading == Shading::Lean ? "#define LEAN 1\n" : ""); }

// Sky colour by direction, the sun's glow, fog and the mapping to display values; shared by
// the sky, meshes and water.
const char* kEnvironment = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColour;      // linear, times intensity
uniform vec3 uFogColour;
uniform vec2 uFogRange;       // start, end
uniform int uFog;

vec3 skyColour(vec3 dir) {
    float up = dir.y;
#ifdef LEAN
    vec3 above = mix(uSkyHorizon, uSkyTop, sqrt(clamp(up, 0.0, 1.0)));
#else
    vec3 above = mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55));
#endif
    // Below the horizon: a haze that only slowly turns into the ground's colour.
    vec3 below = mix(uSkyHorizon, uGround, 0.75 * smoothstep(0.0, 0.35, -up));
    vec3 sky = up >= 0.0 ? above : below;
    float sun = max(dot(dir, uSunDirection), 0.0);
    float sun2 = sun * sun;
    float sun4 = sun2 * sun2;
    float sun16 = sun4 * sun4 * sun4 * sun4;
    float sun64 = sun16 * sun16 * sun16 * sun16;
    sky += uSunColour * (0.22 * sun4 * sun2 + 0.35 * sun64);
    return sky;
}

vec3 applyFog(vec3 colour, vec3 worldPos, vec3 cameraPos) {
    if (uFog == 0) return colour;
    vec3 toPoint = worldPos - cameraPos;
    float dist = length(toPoint);
    float x = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    float f = x * (2.0 - x);
    float sun = max(dot(toPoint / max(dist, 0.001), uSunDirection), 0.0);
    float sun2 = sun * sun;
    float sun8 = sun2 * sun2 * sun2 * sun2;
    vec3 fog = uFogColour + uSunColour * 0.18 * sun8;
    return mix(colour, fog, f);
}

// Keeps colours below the knee as authored and rolls highlights off smoothly.
vec3 toDisplay(vec3 c) {
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
#ifdef LEAN
    // Square roots stand in for the powers: within 3/255 of them, and far cheaper in software.
    vec3 t = over / (1.0 - knee);
    vec3 mapped = knee + (1.0 - knee) * t / (1.0 + t) + min(c - knee, 0.0);
    vec3 s = sqrt(clamp(mapped, 0.0, 1.0));
    return mix(sqrt(s), s, 0.85);
#else
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    vec3 mapped = mix(c, rolled, step(knee, c));
    return pow(clamp(mapped, 0.0, 1.0), vec3(1.0 / 2.2));
#endif
}
)";

} // namespace

// World position is kept as a step of its own because the fragment stage needs it for fog, shadows
// and ripples. Normals go through their own matrix, since uModel would tilt them under uneven
// scaling. Tiling is applied before the offset: a uv of 0.5 with tiling 4 and offset 0.25 gives
// 2.25.
std::string meshVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
layout(location = 5) in vec4 aColour;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uTiling;
uniform vec2 uOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv0 * uTiling + uOffset;
    vColour = aColour;  // made linear when the mesh was uploaded
    gl_Position = uViewProjection * world;
}
)";
}

// sunVisibility returns 1 for full sun and fades shadows out over the last fifth of
// uShadowDistance: at 45 m they weaken from 36 m and are gone at 45 m, so the map's edge does not
// show. Points outside the map count as lit. With a strength of 0.85 a fully shadowed point keeps
// 0.15 of the direct sun, and its ambient light drops to 0.55 + 0.45 * 0.15, about 0.62. The
// lookup is pushed out by 1.2 texels facing the sun and up to 3.2 at grazing angles.
std::string meshFragment(Shading shading) {
    // The order in main matters. Unlit surfaces leave before any lighting but still get fog and
    // the display curve. The normal is flipped for back faces before the ripple bends it, and
    // emissive light is added after the water mix so that reflection cannot dim it. Water needs
    // both uTransparent and a ripple above zero; its alpha rises with reflectance, so 0.5 stays
    // near 0.51 looking straight down and reaches 0.9 at a grazing angle.
    return header(shading) + kEnvironment + R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;

uniform vec4 uColour;
uniform sampler2D uTexture;
uniform int uVertexColours;
uniform int uUnlit;
uniform int uTransparent;
uniform vec3 uEmissive;
uniform float uShininess;  // from the roughness
uniform float uSpecular;
uniform float uRipple;
uniform float uTime;
uniform float uAmbient;
uniform vec3 uCameraPosition;

uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;     // one shadow-map texel, in shadow-map uv
uniform float uShadowWorldTexel; // one texel, in metres
uniform float uShadowDistance;

// Eight taps spread over a disc (each a 2x2 filtered compare).
const vec2 kDisc[8] = vec2[](
    vec2(-0.613, 0.617), vec2(0.170, -0.040), vec2(-0.299, -0.791), vec2(0.645, 0.493),
    vec2(-0.651, -0.077), vec2(0.421, -0.903), vec2(0.103, 0.957), vec2(0.962, -0.201));

float sunVisibility(vec3 normal, float nDotL, float dist) {
    if (uShadows == 0) return 1.0;
    float fade = smoothstep(0.8, 1.0, dist / uShadowDistance);
    if (fade >= 1.0) return 1.0;
    // Push the lookup off the surface, more where the sun grazes it, to keep acne away.
    float slope = sqrt(1.0 - nDotL * nDotL);
    vec3 biased = vWorldPos + normal * uShadowWorldTexel * (1.2 + 2.0 * slope);
    vec4 p = uLightViewProjection * vec4(biased, 1.0);
    vec3 uvz = p.xyz / p.w * 0.5 + 0.5;
    if (uvz.x <= 0.0 || uvz.x >= 1.0 || uvz.y <= 0.0 || uvz.y >= 1.0 || uvz.z >= 1.0) return 1.0;
#ifdef LEAN
    // One filtered compare: an edge a texel soft, at an eighth of the cost.
    float lit = texture(uShadowMap, uvz);
#else
    // A turning disc of taps: soft edges, with the banding broken into fine grain.
    float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float lit = 0.0;
    for (int i = 0; i < 8; ++i)
        lit += texture(uShadowMap, vec3(uvz.xy + turn * kDisc[i] * uShadowTexel * 2.2, uvz.z));
    lit *= 0.125;
#endif
    return mix(mix(1.0, lit, uShadowStrength), 1.0, fade);
}

vec3 rippled(vec3 n, float dist) {
    if (uRipple <= 0.0) return n;
    // Far away the waves are smaller than a pixel: calm them there instead of letting them shimmer.
    float strength = uRipple * 0.22 / (1.0 + dist * 0.06);
    vec2 p = vWorldPos.xz * 0.7;
    float t = uTime;
    float dx = 0.50 * cos(p.x * 1.7 + p.y * 0.4 + t * 1.3) + 0.30 * cos((p.x + p.y) * 3.1 - t * 1.9)
             + 0.20 * cos(p.y * 5.3 - p.x * 1.3 + t * 2.7);
    float dz = 0.50 * cos(p.y * 1.9 - p.x * 0.3 + t * 1.1) + 0.30 * cos((p.y - p.x) * 2.7 + t * 1.7)
             + 0.20 * cos(p.x * 4.9 + p.y * 1.7 - t * 2.3);
    return normalize(n + strength * vec3(dx, 0.0, dz));
}

void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 base = uColour.rgb * texel.rgb;  // both linear: the colour from the CPU, texels by the sRGB sampler
    float alpha = uColour.a * texel.a;
    if (uVertexColours != 0) {
        base *= vColour.rgb;
        alpha *= vColour.a;
    }
    if (uUnlit != 0) {
        fragColour = vec4(toDisplay(applyFog(base + uEmissive, vWorldPos, uCameraPosition)), alpha);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float dist = length(uCameraPosition - vWorldPos);
    n = rippled(n, dist);
    vec3 toCamera = (uCameraPosition - vWorldPos) / max(dist, 0.001);
    float nDotL = max(dot(n, uSunDirection), 0.0);
    float sun = nDotL > 0.0 ? sunVisibility(normalize(vNormal), nDotL, dist) : 1.0;

    vec3 skyLight = mix(uSkyHorizon, uSkyTop, 0.5);
    vec3 ambient = mix(uGround * 0.8, skyLight, n.y * 0.5 + 0.5) * uAmbient;
    vec3 light = ambient * mix(0.55, 1.0, sun) + uSunColour * nDotL * sun;
    vec3 colour = base * light;

    vec3 h = normalize(uSunDirection + toCamera);
    float edge = 1.0 - max(dot(h, toCamera), 0.0);
    float edge2 = edge * edge;
    float fresnel = 0.04 + 0.96 * edge2 * edge2 * edge;
    float highlight = pow(max(dot(n, h), 0.0), uShininess) * (uShininess + 8.0) / 25.13;
    colour += uSunColour * uSpecular * fresnel * highlight * nDotL * sun;

    if (uTransparent != 0 && uRipple > 0.0) {
        // Water: the sky it mirrors, strongest at grazing angles, where it is also opaque.
        float facing = 1.0 - max(dot(n, toCamera), 0.0);
        float facing2 = facing * facing;
        float reflectance = 0.02 + 0.98 * facing2 * facing2 * facing;
        // Mirror a little above the horizon: the sea reads blue rather than milky.
        vec3 r = reflect(-toCamera, n);
        r.y = max(r.y, 0.0) * 0.7 + 0.12;
        vec3 mirrored = skyColour(normalize(r));
        colour = mix(colour, mirrored, reflectance * 0.75);
        alpha = mix(alpha, 1.0, reflectance * 0.8);
        colour += uSunColour * uSpecular * 2.0 * pow(max(dot(reflect(-uSunDirection, n), toCamera), 0.0), 180.0) * sun;
    }
    colour += uEmissive;
    fragColour = vec4(toDisplay(applyFog(colour, vWorldPos, uCameraPosition)), alpha);
}
)";
}

// Positions take the same path as in meshVertex, model matrix first, and then the light matrix
// that meshFragment uses for its lookup. If the two sides differed, shadows would come away from
// their casters. The position sits at location 0 in both, so a mesh's vertex layout serves either
// program.
std::string shadowVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";
}

// Depth is written without any help from the shader, and the shadow framebuffer has no colour to
// write. As no texture is read, see-through texels do not cut holes in a shadow.
std::string shadowFragment() { return std::string(kVersion) + "void main() {}\n"; }

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), whose
// triangle covers the whole screen. A core profile still wants a vertex array bound for the draw.
// Depth comes out as exactly 1, so against a buffer cleared to 1 the depth test must accept equal
// values, or no sky appears.
std::string skyVertex() {
    return std::string(kVersion) + R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Both ends of a view ray divide by a w that depends on depth alone, so the ray runs
    // linearly across the screen: worked out at the corners, it is exact in between.
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";
}

// The direction is normalised here, per pixel, because its length varies across the triangle. The
// sun's disc is a threshold on the cosine of the angle to the sun: full within about 1.0 degree,
// gone by about 1.5. It is added here and not in skyColour, so the sky mirrored in water carries
// the glow without the disc.
std::string skyFragment(Shading shading) {
    return header(shading) + kEnvironment + R"(
in vec3 vDirection;
out vec4 fragColour;
void main() {
    vec3 dir = normalize(vDirection);
    vec3 colour = skyColour(dir);
    float sun = max(dot(dir, uSunDirection), 0.0);
    colour += uSunColour * smoothstep(0.99965, 0.99985, sun) * 3.0;
    fragColour = vec4(toDisplay(colour), 1.0);
}
)";
}

// Maps pixels to clip space with y upwards: on a 1920 wide screen x = 960 lands at 0. Locations
// and sizes must match the attribute table in UiBatch::init. Shape and extra are equal at all
// corners of a quad, so interpolation leaves them unchanged, while aLocal runs across it.
std::string uiVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec2 aPosition;  // pixels from the bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;     // pixels from the shape's centre
layout(location = 4) in vec4 aShape;     // half width, half height, corner radius, kind
layout(location = 5) in vec4 aExtra;     // text: outline colour; shadow: blur in x
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec4 vShape;
out vec4 vExtra;
void main() {
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The kinds 0 to 4 are the constants in ui_batch.cpp. Adding 0.5 before the cast guards against an
// interpolated 2 arriving as 1.9999. roundedBox gives a signed distance in pixels, negative
// inside, so coverage is a half on the edge itself and full half a pixel further in. A ring of
// width 2 is solid at distance -1, half covered at -2 and empty at -3.
std::string uiFragment() {
    // For text, shape.x holds the outline width in distance-field units, not a half width: 0.2
    // moves the outer edge from 0.5 to 0.3. Only rounded panels get the slight gradient, 7%
    // brighter at the top and 7% darker at the bottom.
    return std::string(kVersion) + R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec4 vShape;
in vec4 vExtra;
out vec4 fragColour;
uniform sampler2D uTexture;

float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    int kind = int(vShape.w + 0.5);
    vec2 halfSize = vShape.xy;
    float radius = min(vShape.z, min(halfSize.x, halfSize.y));
    if (kind == 2) {
        // Text from the distance field: crisp at any size, with an optional outline.
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.002);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float outlineEdge = 0.5 - vShape.x;
        float outer = vShape.x > 0.0 ? smoothstep(outlineEdge - w, outlineEdge + w, d) : fill;
        vec4 inner = vec4(vColour.rgb, 1.0) * vColour.a;
        vec4 rim = vec4(vExtra.rgb, 1.0) * vExtra.a;
        fragColour = mix(rim * outer, inner, fill);
        return;
    }
    float dist = roundedBox(vLocal, halfSize, radius);
    if (kind == 3) {
        float blur = max(vExtra.x, 1.0);
        float a = 1.0 - smoothstep(-blur, blur, dist);
        fragColour = vec4(vColour.rgb, 1.0) * vColour.a * a;
        return;
    }
    float coverage = clamp(0.5 - dist, 0.0, 1.0);
    if (kind == 4) coverage *= clamp(0.5 + dist + vExtra.x, 0.0, 1.0);  // a ring: the edge band only
    vec4 c = vColour;
    if (kind == 1) c *= texture(uTexture, vUv);
    else if (radius > 0.0 && kind == 0) c.rgb *= 1.0 + 0.07 * clamp(vLocal.y / max(halfSize.y, 1.0), -1.0, 1.0);
    fragColour = vec4(c.rgb, 1.0) * c.a * coverage;
}
)";
}

} // namespace tt::shaders
