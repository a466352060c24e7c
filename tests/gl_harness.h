// gl_harness.h -- what the drawing tests and benchmarks share: a window with the
// game's context, an off-screen target, the frame read back, pictures written into
// the test output folder for a look, and the one-pass post the bloom is compared to.
// Header only: each test or benchmark is a single file that includes it once.
#pragma once
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "app/app.h"
#include "render/render_gl.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Opens a w x h window with the game's context (OpenGL 3.3 compatibility), makes it
// current and starts GLEW on it. samples > 0 asks for multisampling; visible 0 keeps
// the window hidden for tests that draw off screen. NULL when a step fails, named on
// the console.
static inline GLFWwindow *gl_window(int w, int h, const char *title, int samples = 0, int visible = 1)
{
    if (!glfwInit()) { printf("[gl] %s: no display\n", title); return NULL; }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, samples > 0 ? samples : 0);  // a hint stays for the next window
    if (!visible) glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow *win = glfwCreateWindow(w, h, title, NULL, NULL);
    if (!win) { printf("[gl] %s: window failed\n", title); return NULL; }
    glfwMakeContextCurrent(win);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        printf("[gl] %s: GLEW init failed\n", title);
        glfwDestroyWindow(win);
        return NULL;
    }
    glGetError();                               // GLEW's probing leaves an error behind
    gl_side_hooks();                            // textures and fog through GL, as in the game
    return win;
}

// A w x h framebuffer with colour and depth, left bound; its status, complete or not.
static inline GLenum gl_target(int w, int h, GLuint *fbo)
{
    GLuint col, dep;
    glGenFramebuffers(1, fbo);
    glGenRenderbuffers(1, &col);
    glGenRenderbuffers(1, &dep);
    glBindRenderbuffer(GL_RENDERBUFFER, col);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, dep);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, col);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, dep);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

// The sun and colour material of the frame's base state, for drawers tested alone.
static inline void gl_sun_lights(void)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    float amb[4] = { 0.42f, 0.44f, 0.47f, 1 }, dif[4] = { 1.05f, 1.0f, 0.95f, 1 };
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

// The camera as the frame pipeline leaves it for the drawers: the fixed-function
// matrices, the sun's direction, camPos and the billboard basis; then the target
// cleared to the colour clear.
static inline void gl_camera(const float proj[16], const float view[16], const float eye[3], const float fw[3],
                             const float rt[3], const float up[3], const float clear[3])
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    float sun[4] = { 0.45f, 0.75f, 0.3f, 0 };
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    memcpy(camPos, eye, sizeof camPos);
    memcpy(camFw, fw, sizeof camFw);
    memcpy(camRt, rt, sizeof camRt);
    memcpy(camUp, up, sizeof camUp);
    glClearColor(clear[0], clear[1], clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A perspective camera from eye to target with up +y: projection (near 0.5 m, far
// 60000 m) and view matrices, and the unit forward, right and up vectors that
// gl_camera hands to the drawers.
static inline void gl_look(const float eye[3], const float target[3], float fovDeg, float aspect, float proj[16],
                           float view[16], float fw[3], float rt[3], float up[3])
{
    float f = 1.0f / tanf(fovDeg * (float)M_PI / 360.0f), n = 0.5f, fa = 60000.0f;
    memset(proj, 0, 16 * sizeof(float));
    proj[0] = f / aspect; proj[5] = f;
    proj[10] = (fa + n) / (n - fa); proj[11] = -1;
    proj[14] = 2 * fa * n / (n - fa);
    for (int i = 0; i < 3; i++) fw[i] = target[i] - eye[i];
    float l = sqrtf(fw[0] * fw[0] + fw[1] * fw[1] + fw[2] * fw[2]);
    for (int i = 0; i < 3; i++) fw[i] /= l;
    rt[0] = -fw[2]; rt[1] = 0; rt[2] = fw[0];              // fw x (0, 1, 0)
    l = sqrtf(rt[0] * rt[0] + rt[2] * rt[2]);
    rt[0] /= l; rt[2] /= l;
    up[0] = rt[1] * fw[2] - rt[2] * fw[1];
    up[1] = rt[2] * fw[0] - rt[0] * fw[2];
    up[2] = rt[0] * fw[1] - rt[1] * fw[0];
    float m[16] = { rt[0], up[0], -fw[0], 0, rt[1], up[1], -fw[1], 0, rt[2], up[2], -fw[2], 0, 0, 0, 0, 1 };
    m[12] = -(rt[0] * eye[0] + rt[1] * eye[1] + rt[2] * eye[2]);
    m[13] = -(up[0] * eye[0] + up[1] * eye[1] + up[2] * eye[2]);
    m[14] = fw[0] * eye[0] + fw[1] * eye[1] + fw[2] * eye[2];
    memcpy(view, m, sizeof m);
}

// The w x h pixels at the bottom left of the bound framebuffer (the window's back
// buffer when none is bound), rows from the bottom as GL gives them; 3 channels for
// RGB, 4 for RGBA.
static inline std::vector<uint8_t> gl_read(int w, int h, int channels)
{
    std::vector<uint8_t> px((size_t)w * h * channels);
    GLint fb = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fb);
    if (fb == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, w, h, channels == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The same picture with its rows in the other order.
static inline std::vector<uint8_t> gl_flip(const std::vector<uint8_t> &px, int w, int h, int channels)
{
    std::vector<uint8_t> out(px.size());
    size_t row = (size_t)w * channels;
    for (int y = 0; y < h; y++) memcpy(&out[y * row], &px[(h - 1 - y) * row], row);
    return out;
}

// The folder for pictures a person may look at: $KORVA_OUT, else the build's test-out
// folder; made when missing. Ends with '/'; empty when it cannot be made.
static inline std::string gl_out_dir(void)
{
    const char *o = getenv("KORVA_OUT");
#ifdef KORVA_BIN_DIR
    std::string d = o && *o ? o : KORVA_BIN_DIR "/test-out";
#else
    std::string d = o && *o ? o : "test-out";
#endif
    std::string cmd = "mkdir -p '" + d + "'";
    return system(cmd.c_str()) == 0 ? d + "/" : "";
}

// Writes px (rows top first, or from the bottom as gl_read gives them) as a PNG named
// name in the output folder, drawn opaque whatever the alpha the frame left.
static inline void gl_save_png(const std::string &name, const std::vector<uint8_t> &px, int w, int h,
                               int channels, bool fromBottom)
{
    std::string dir = gl_out_dir();
    if (dir.empty()) return;
    std::vector<uint8_t> img = fromBottom ? gl_flip(px, w, h, channels) : px;
    if (channels == 4)
        for (size_t i = 3; i < img.size(); i += 4) img[i] = 255;
    stbi_write_png((dir + name).c_str(), w, h, channels, img.data(), w * channels);
}

// The window's w x h RGBA picture, rows top first, also saved as name.
static inline std::vector<uint8_t> gl_shot(const std::string &name, int w, int h)
{
    std::vector<uint8_t> px = gl_flip(gl_read(w, h, 4), w, h, 4);
    gl_save_png(name, px, w, h, 4, false);
    return px;
}

// Distance of a pixel from an RGB colour, summed over the channels.
static inline int gl_off(const uint8_t *p, int r, int g, int b)
{
    return abs(p[0] - r) + abs(p[1] - g) + abs(p[2] - b);
}

// Pixel (x right, y up from the bottom) of world point p under proj * view, view NULL
// when proj holds both; false behind the eye or off the w x h picture.
static inline bool gl_project(const float *proj, const float *view, const float p[3], int w, int h,
                              int *x, int *y)
{
    float v[4] = { p[0], p[1], p[2], 1 }, c[4];
    if (view) {
        float q[4];
        for (int r = 0; r < 4; r++) q[r] = view[r] * p[0] + view[4 + r] * p[1] + view[8 + r] * p[2] + view[12 + r];
        memcpy(v, q, sizeof v);
        for (int r = 0; r < 4; r++) c[r] = proj[r] * v[0] + proj[4 + r] * v[1] + proj[8 + r] * v[2] + proj[12 + r] * v[3];
    } else {
        for (int r = 0; r < 4; r++) c[r] = proj[r] * v[0] + proj[4 + r] * v[1] + proj[8 + r] * v[2] + proj[12 + r];
    }
    if (c[3] <= 0) return false;
    *x = (int)floorf((c[0] / c[3] * 0.5f + 0.5f) * w);
    *y = (int)floorf((c[1] / c[3] * 0.5f + 0.5f) * h);
    return *x >= 0 && *x < w && *y >= 0 && *y < h;
}

// The post arithmetic in one pass with all 33 reads, the bloom a full-size box of 25:
// the picture the half-size bloom is compared against, in the pipeline test and the
// frame benchmark.
static const char *const DIRECT_FS =
    "#version 130\n"
    "in vec2 vU; uniform sampler2D uT; uniform vec2 uRes; out vec4 oC;\n"
    "void main() {\n"
    "  vec2 px = 1.0 / uRes; vec2 u = vU; vec2 dv = u - 0.5; float r2 = dot(dv, dv);\n"
    "  vec3 c = vec3(texture(uT, u + dv * r2 * 0.006).r, texture(uT, u).g, texture(uT, u - dv * r2 * 0.006).b);\n"
    "  vec3 b = vec3(0.0);\n"
    "  for (int y = -2; y <= 2; y++) for (int x = -2; x <= 2; x++)\n"
    "    b += max(texture(uT, u + vec2(x, y) * px * 2.0).rgb - 0.70, 0.0);\n"
    "  c += 1.35 * (b / 25.0);\n"
    "  vec3 nb = (texture(uT, u + vec2(px.x, 0.0)).rgb + texture(uT, u - vec2(px.x, 0.0)).rgb +\n"
    "             texture(uT, u + vec2(0.0, px.y)).rgb + texture(uT, u - vec2(0.0, px.y)).rgb) * 0.25;\n"
    "  c = c + (c - nb) * 0.55;\n"
    "  vec3 x = 1.06 * c;\n"
    "  c = clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n"
    "  c = pow(c, vec3(0.95)); c *= vec3(1.03, 1.0, 0.97);\n"
    "  float l = dot(c, vec3(0.299, 0.587, 0.114)); c = mix(vec3(l), c, 1.12);\n"
    "  c *= 1.0 - 0.50 * r2; oC = vec4(c, 1.0);\n"
    "}\n";

static const char *const DIRECT_VS =
    "#version 130\nin vec2 aP; out vec2 vU;\n"
    "void main() { vU = aP * 0.5 + 0.5; gl_Position = vec4(aP, 0.0, 1.0); }\n";

// The window's picture copied into the scene target, then drawn back over the window
// through prog (linked from DIRECT_VS and DIRECT_FS) in one pass.
static inline void gl_direct_post(unsigned prog)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scFBO);
    glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(prog);
    glUniform1i(glGetUniformLocation(prog, "uT"), 0);
    glUniform2f(glGetUniformLocation(prog, "uRes"), (float)W, (float)H);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scTex);
    glBindVertexArray(postVAO);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
}
