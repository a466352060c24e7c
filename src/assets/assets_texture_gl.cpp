// assets_texture_gl.cpp -- every image texture of the game: the mip chain is built on
// the CPU with the box filter of assets_image.cpp and uploaded level by level; a
// texture read only magnified (or about texel for pixel) can go without the chain.
// The headless loaders reach these through g_app.tex_make and g_app.tex_delete.
#include <GL/glew.h>
#include "assets/assets_gl.h"
#include <stdlib.h>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

float g_aniso = 1.0f;

static void upload_level(int level, int w, int h, const unsigned char *px, void *user)
{
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

// The bound texture's filters, linear when magnified, with clamped edges; the unpack
// alignment back to the GL's default after an upload of tight rows.
static void tex_filters(GLint minFilter)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned make_texture_mip(int w, int h, const unsigned char *px)
{
    if (w < 1 || h < 1 || !px) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!tex_mip_levels(w, h, px, upload_level, 0)) {   // no working buffers: no texture
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &tex);
        return 0;
    }
    tex_filters(GL_LINEAR_MIPMAP_LINEAR);
    if (g_aniso > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, g_aniso);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

unsigned make_texture(int w, int h, const unsigned char *px)
{
    if (w < 1 || h < 1 || !px) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    tex_filters(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

unsigned make_texture_mip_cap(int w, int h, const unsigned char *px)
{
    int cw, ch;
    unsigned char *cap = tex_cap(w, h, px, &cw, &ch);
    unsigned tex = make_texture_mip(cw, ch, cap ? cap : px);
    free(cap);
    return tex;
}

void tex_delete_gl(unsigned tex)
{
    GLuint t = tex;
    glDeleteTextures(1, &t);
}
