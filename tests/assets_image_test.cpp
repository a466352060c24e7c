// assets_image_test.cpp -- texture images without GL: the mip chain's box filter, the
// halving of oversized images and decoding.
#include "assets/assets.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb/stb_image_write.h>)
#include <stb/stb_image_write.h>
#else
#include <stb_image_write.h>
#endif

struct MipLevel { int level, w, h; std::vector<unsigned char> px; };

static void record(int level, int w, int h, const unsigned char *px, void *user)
{
    auto *v = (std::vector<MipLevel> *)user;
    v->push_back({level, w, h, std::vector<unsigned char>(px, px + (size_t)w * h * 4)});
}

TEST(Image, ThreeByOneGivesTwoLevelsAveragingTheFirstTwoPixels)
{
    const unsigned char px[12] = {10, 20, 30, 255, 21, 41, 61, 0, 200, 200, 200, 200};
    std::vector<MipLevel> lv;
    EXPECT_EQ(tex_mip_levels(3, 1, px, record, &lv), 2);
    ASSERT_EQ(lv.size(), 2u);
    EXPECT_EQ(lv[0].w, 3);
    EXPECT_EQ(memcmp(lv[0].px.data(), px, 12), 0);
    EXPECT_EQ(lv[1].w, 1);
    EXPECT_EQ(lv[1].h, 1);
    // (a + b + a + b) >> 2 per channel: the row below the last is the last row again
    const unsigned char want[4] = {15, 30, 45, 127};
    EXPECT_EQ(memcmp(lv[1].px.data(), want, 4), 0);
}

TEST(Image, OversizedImageIsHalvedOnceThenMippedToOneByOne)
{
    int w = 4096, h = 1024;
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); i++) px[i] = (unsigned char)(i * 7 / 3);
    int cw, ch;
    unsigned char *cap = tex_cap(w, h, px.data(), &cw, &ch);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cw, 2048);
    EXPECT_EQ(ch, 512);
    // the first pixel of the halved copy is the mean of the 2x2 block
    for (int k = 0; k < 4; k++) {
        int s = px[k] + px[4 + k] + px[(size_t)w * 4 + k] + px[(size_t)w * 4 + 4 + k];
        EXPECT_EQ(cap[k], s >> 2);
    }
    std::vector<MipLevel> lv;
    EXPECT_EQ(tex_mip_levels(cw, ch, cap, record, &lv), 12);
    const int ws[12] = {2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1};
    const int hs[12] = {512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 1, 1};
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(lv[i].level, i);
        EXPECT_EQ(lv[i].w, ws[i]);
        EXPECT_EQ(lv[i].h, hs[i]);
    }
    free(cap);
    int sw, sh;
    EXPECT_EQ(tex_cap(2048, 16, px.data(), &sw, &sh), nullptr);   // fits: no copy
    EXPECT_EQ(sw, 2048);
}

TEST(Image, TallThinImagesKeepASideOfOne)
{
    std::vector<unsigned char> px((size_t)1 * 5000 * 4, 9);
    int cw, ch;
    unsigned char *cap = tex_cap(1, 5000, px.data(), &cw, &ch);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cw, 1);
    EXPECT_EQ(ch, 1250);
    EXPECT_EQ(cap[0], 9);
    free(cap);
}

TEST(Image, DecodingRejectsGarbageAndTexturesNeedTheGlSide)
{
    int w = 5, h = 5;
    const unsigned char junk[16] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(tex_decode_mem(junk, sizeof junk, &w, &h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(tex_decode_mem(junk, 0, &w, &h), nullptr);
    EXPECT_EQ(tex_decode_file("no/such.png", &w, &h), nullptr);
    g_app.tex_make = 0;
    EXPECT_EQ(tex_make(1, 1, junk), 0u);
    EXPECT_EQ(try_load_tex("no/", "such.jpg"), 0u);
    tex_delete(5);                              // without the GL side: nothing to do
}

static void sink(void *ctx, void *data, int size) { ((std::string *)ctx)->append((const char *)data, size); }

TEST(Image, JpegHuffmanTablesOverflowingTheDecoderAreRefused)
{
    // a real JPEG (with its Huffman tables) still decodes
    std::vector<unsigned char> px(16 * 8 * 4, 120);
    std::string jpg;
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpg, 16, 8, 4, px.data(), 90));
    int w = 0, h = 0;
    unsigned char *out = tex_decode_mem((const unsigned char *)jpg.data(), (int)jpg.size(), &w, &h);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    free(out);
    // a table whose sixteen counts add up to 257 would be written past its end
    std::string bad("\xFF\xD8\xFF\xC4\x01\x15\x00\xFF\x02", 9);
    bad += std::string(14, '\0') + std::string(257, '\x01') + "\xFF\xD9";
    EXPECT_EQ(tex_decode_mem((const unsigned char *)bad.data(), (int)bad.size(), &w, &h), nullptr);
    // the same behind fill bytes, and a table chained after a good one
    std::string fill = "\xFF\xFF\xFF" + bad.substr(1);
    EXPECT_EQ(tex_decode_mem((const unsigned char *)fill.data(), (int)fill.size(), &w, &h), nullptr);
    std::string chain("\xFF\xD8\xFF\xC4\x01\x30\x00\x01", 8);
    chain += std::string(15, '\0') + "\x05" + "\x10\xFF\x02" + std::string(14, '\0') + std::string(257, '\x01');
    EXPECT_EQ(tex_decode_mem((const unsigned char *)chain.data(), (int)chain.size(), &w, &h), nullptr);
}

TEST(Image, PngWithAnEmptyFirstImageChunkIsRefused)
{
    std::vector<unsigned char> px(4 * 4 * 4, 60);
    std::string png;
    ASSERT_TRUE(stbi_write_png_to_func(sink, &png, 4, 4, 4, px.data(), 16));
    int w, h;
    unsigned char *ok = tex_decode_mem((const unsigned char *)png.data(), (int)png.size(), &w, &h);
    ASSERT_NE(ok, nullptr);
    free(ok);
    size_t at = png.find("IDAT") - 4;
    png.insert(at, std::string("\0\0\0\0IDAT\0\0\0\0", 12));
    EXPECT_EQ(tex_decode_mem((const unsigned char *)png.data(), (int)png.size(), &w, &h), nullptr);
}

// model packs ship their textures as TGA and BMP as well as PNG and JPEG
TEST(Image, TgaAndBmpTexturesDecode)
{
    std::vector<unsigned char> px(6 * 3 * 4);
    for (size_t i = 0; i < px.size(); i++) px[i] = (unsigned char)(i * 11);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    struct Case { const char *what; int (*write)(stbi_write_func *, void *, int, int, int, const void *); };
    const Case cases[] = {{"tga", stbi_write_tga_to_func}, {"bmp", stbi_write_bmp_to_func}};
    for (const Case &c : cases) {
        std::string file;
        ASSERT_TRUE(c.write(sink, &file, 6, 3, 4, px.data())) << c.what;
        int w = 0, h = 0;
        unsigned char *out = tex_decode_mem((const unsigned char *)file.data(), (int)file.size(), &w, &h);
        ASSERT_NE(out, nullptr) << c.what;
        EXPECT_EQ(w, 6) << c.what;
        EXPECT_EQ(h, 3) << c.what;
        EXPECT_EQ(memcmp(out, px.data(), px.size()), 0) << c.what;
        free(out);
    }
}

// An image longer than TEX_DECODE_MAX a side is refused from its header, with one line,
// before any pixel is decoded; one at the limit decodes (and is halved on upload).
TEST(Image, ImagesPastTheDecodeLimitAreRefusedFromTheHeader)
{
    const struct { int w, h, ok; } cases[] = {
        { TEX_DECODE_MAX + 1, 1, 0 }, { 1, TEX_DECODE_MAX + 1, 0 }, { TEX_DECODE_MAX, 2, 1 },
    };
    for (auto &c : cases) {
        std::vector<unsigned char> px((size_t)c.w * c.h * 4, 90);
        std::string file;
        ASSERT_TRUE(stbi_write_png_to_func(sink, &file, c.w, c.h, 4, px.data(), c.w * 4));
        int w = -1, h = -1;
        testing::internal::CaptureStdout();
        unsigned char *out = tex_decode_mem((const unsigned char *)file.data(), (int)file.size(), &w, &h);
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out != nullptr, c.ok != 0) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.ok ? c.w : 0);
        EXPECT_EQ(said.find("[tex] ") == 0, c.ok == 0) << said;
        free(out);
    }
}

// A PNG chunk that declares more bytes than the file holds is refused from its header,
// before the decoder grows a buffer to that length (an image chunk declaring 1 GB in a
// file of a few hundred bytes); a whole file still decodes.
TEST(Image, PngChunkLongerThanTheFileIsRefused)
{
    std::vector<unsigned char> px(16 * 16 * 4, 90);
    std::string good;
    ASSERT_TRUE(stbi_write_png_to_func(sink, &good, 16, 16, 4, px.data(), 64));
    auto with_length = [&](const char *type, uint32_t n) {
        std::string s = good;
        size_t at = s.find(type) - 4;
        for (int k = 0; k < 4; k++) s[at + k] = (char)(n >> (24 - 8 * k));
        return s;
    };
    std::string extra = good;
    extra.insert(good.find("IDAT") - 4, std::string("\x40\x00\x00\x00tEXt", 8));
    struct Case { const char *name; std::string file; int decodes; };
    const Case cases[] = {
        { "whole file", good, 1 },
        { "image chunk of 1 GB", with_length("IDAT", 1u << 30), 0 },
        { "image chunk of 4 GB - 1", with_length("IDAT", 0xFFFFFFFFu), 0 },
        { "text chunk of 1 GB before the image", extra, 0 },
        { "cut inside the image chunk", good.substr(0, good.find("IDAT") + 8), 0 },
    };
    for (const Case &c : cases) {
        int w = 0, h = 0;
        unsigned char *out = tex_decode_mem((const unsigned char *)c.file.data(), (int)c.file.size(), &w, &h);
        EXPECT_EQ(out != nullptr, c.decodes != 0) << c.name;
        if (out) { EXPECT_EQ(w, 16) << c.name; }
        free(out);
    }
}
