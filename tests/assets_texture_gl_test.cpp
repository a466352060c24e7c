// assets_texture_gl_test.cpp -- image textures on a real GL context: the uploaded mip
// chain, its filters, the size cap, and the loaders' texture hook.
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <vector>

static GLFWwindow *twin;

class TextureGl : public testing::Test {
protected:
    // Runs once for the suite, and the order matters: the hints apply to the window created after
    // them, glewInit needs a current context, and gl_side_hooks connects the loaders' texture
    // calls to GL.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        twin = glfwCreateWindow(64, 64, "assets_texture_gl_test", NULL, NULL);
        ASSERT_NE(twin, nullptr);
        glfwMakeContextCurrent(twin);
        glewExperimental = GL_TRUE;
        ASSERT_EQ(glewInit(), (GLenum)GLEW_OK);
        // Clears an error that glewInit may leave behind, which would otherwise surface in the
        // glGetError check of the first test.
        glGetError();
        gl_side_hooks();
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(twin);
        glfwTerminate();
    }
};

// Reads the texture bound at the time, so the caller binds first.
static int level_width(int level)
{
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
}

// Level 1 is 3 / 2 = 1 texel wide and averages the first two texels, rounding down: (10 + 21) / 2
// = 15 and (255 + 0) / 2 = 127. The third texel does not count.
TEST_F(TextureGl, ThreeByOneUploadsTwoLevelsWithTheBoxMean)
{
    const unsigned char px[12] = {10, 20, 30, 255, 21, 41, 61, 0, 200, 200, 200, 200};
    unsigned tex = make_texture_mip(3, 1, px);
    ASSERT_NE(tex, 0u);
    glBindTexture(GL_TEXTURE_2D, tex);
    EXPECT_EQ(level_width(0), 3);
    EXPECT_EQ(level_width(1), 1);
    unsigned char got[4] = {0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, got);
    const unsigned char want[4] = {15, 30, 45, 127};
    EXPECT_EQ(memcmp(got, want, 4), 0);
    GLint minf = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minf);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minf, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// One halving takes 4096 x 1024 to 2048 x 512, keeping the proportions. The chain then runs to
// level 11, where 2048 >> 11 = 1.
TEST_F(TextureGl, OversizedImageIsCappedAt2048)
{
    std::vector<unsigned char> px((size_t)4096 * 1024 * 4, 77);
    unsigned tex = make_texture_mip_cap(4096, 1024, px.data());
    ASSERT_NE(tex, 0u);
    glBindTexture(GL_TEXTURE_2D, tex);
    EXPECT_EQ(level_width(0), 2048);
    EXPECT_EQ(level_width(11), 1);
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(h, 512);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureGl, LoadersReachGlThroughTheHook)
{
    const unsigned char px[4] = {1, 2, 3, 4};
    unsigned tex = tex_make(1, 1, px);
    ASSERT_NE(tex, 0u);
    // glIsTexture is true only for a name that has been bound and not deleted, so it shows that
    // both hooks reached GL.
    EXPECT_TRUE(glIsTexture(tex));
    tex_delete(tex);
    EXPECT_FALSE(glIsTexture(tex));
}
