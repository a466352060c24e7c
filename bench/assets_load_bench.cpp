// assets_load_bench.cpp -- load-time cost of the model path: JSON reading, GLB and OBJ
// loading with model_build, and the CPU mip chain of a 2048 x 2048 texture.
#include "assets/assets.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// Appends v lowest byte first whatever the host's byte order, so put32(s, 2) adds the bytes 2, 0,
// 0, 0.
static void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s += (char)(v >> (8 * i) & 255);
}

// a grid of n x n quads as one indexed primitive
static std::string grid_glb(int n)
{
    std::string bin;
    for (int z = 0; z <= n; z++)
        for (int x = 0; x <= n; x++) {
            float p[3] = {(float)x, (float)((x * 7 + z * 3) % 5) * 0.1f, (float)z * 0.5f};
            bin.append((const char *)p, 12);
        }
    // Taken before any index is appended, because it becomes the byte offset of the second buffer
    // view. For n = 32 it is 33 * 33 * 12 = 13068.
    size_t posBytes = bin.size();
    for (int z = 0; z < n; z++)
        for (int x = 0; x < n; x++) {
            // A row holds n + 1 vertices, so c lies directly across from a in the next row. With n
            // = 32, x = 0, z = 1 the corners are 33, 34, 66 and 67; both triangles share the edge
            // b-c and wind the same way.
            uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            uint32_t q[6] = {a, b, c, b, d, c};
            bin.append((const char *)q, 24);
        }
    int verts = (n + 1) * (n + 1), idx = n * n * 6;
    std::string j = "{\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{"
                    "\"attributes\":{\"POSITION\":0},\"indices\":1}]}],\"bufferViews\":[{\"byteOffset\":0},"
                    "{\"byteOffset\":" + std::to_string(posBytes) + "}],\"accessors\":[{\"bufferView\":0,"
                    "\"count\":" + std::to_string(verts) + ",\"type\":\"VEC3\"},{\"bufferView\":1,"
                    "\"componentType\":5125,\"count\":" + std::to_string(idx) + ",\"type\":\"SCALAR\"}]}";
    while (j.size() % 4) j += ' ';
    // The body is put together first because the file header states the total length, its own 12
    // bytes included. Only the JSON needs padding to a multiple of 4: the binary part grows in
    // steps of 12 and 24 bytes.
    std::string s, body;
    put32(body, (uint32_t)j.size());
    put32(body, 0x4E4F534A);
    body += j;
    put32(body, (uint32_t)bin.size());
    put32(body, 0x004E4942);
    body += bin;
    put32(s, 0x46546C67);
    put32(s, 2);
    put32(s, (uint32_t)(12 + body.size()));
    return s + body;
}

static void BM_GlbLoad(benchmark::State &st)
{
    std::string f = grid_glb((int)st.range(0));
    static Model m;
    glbSummaryMsgs = 4;
    for (auto _ : st) {
        // The same Model is loaded again on every pass, so the factor is set back to give each
        // load the same start.
        m.sizeFactor = 1;
        glb_load_mem(&m, (const unsigned char *)f.data(), (int)f.size(), "bench.glb", 0);
        benchmark::DoNotOptimize(m.verts);
    }
    st.counters["tris"] = m.vertCount / 3;
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_GlbLoad)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

static void BM_ObjLoad(benchmark::State &st)
{
    int n = (int)st.range(0);
    std::string text;
    char line[96];
    for (int z = 0; z <= n; z++)
        for (int x = 0; x <= n; x++) {
            snprintf(line, sizeof line, "v %d %.2f %.1f\nvt %.3f %.3f\n", x, ((x * 7 + z * 3) % 5) * 0.1, z * 0.5,
                     (double)x / n, (double)z / n);
            text += line;
        }
    for (int z = 0; z < n; z++)
        for (int x = 0; x < n; x++) {
            // OBJ counts vertices from 1, hence the + 1. The face lists a, b, d, c to go round the
            // quad's outline; for n = 256 the first is 1, 2, 259, 258.
            int a = z * (n + 1) + x + 1, b = a + 1, c = a + n + 1, d = c + 1;
            snprintf(line, sizeof line, "f %d/%d %d/%d %d/%d %d/%d\n", a, a, b, b, d, d, c, c);
            text += line;
        }
    const char *path = "BM_ObjLoad.obj";
    FILE *f = fopen(path, "wb");
    fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the buffered text to disk, which must happen before obj_load opens the file
    // by its path.
    fclose(f);
    static Model m;
    for (auto _ : st) {
        m.sizeFactor = 1;
        obj_load(&m, path, "./BM_ObjLoad_none/", 0);
        benchmark::DoNotOptimize(m.verts);
    }
    st.counters["tris"] = m.vertCount / 3;
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)text.size());
    remove(path);
}
BENCHMARK(BM_ObjLoad)->Arg(256)->Unit(benchmark::kMillisecond);

static void BM_JsonRead(benchmark::State &st)
{
    std::string j = "{\"accessors\":[";
    for (int i = 0; i < 20000; i++)
        j += std::string(i ? "," : "") + "{\"bufferView\":" + std::to_string(i) +
             ",\"componentType\":5126,\"count\":1234,\"type\":\"VEC3\",\"name\":\"acc\\u00e9\"}";
    j += "]}";
    for (auto _ : st) {
        JsonValue *r = (JsonValue *)calloc(1, sizeof(JsonValue));
        jval(j.c_str(), r);
        jfree(r);
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)j.size());
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMillisecond);

// Adds the first byte of each level to the int behind user, which gives the mip chain a result
// that the benchmark can keep alive.
static void level_sink(int, int, int, const unsigned char *px, void *user) { *(int *)user += px[0]; }

static void BM_MipChain2048(benchmark::State &st)
{
    std::vector<unsigned char> px((size_t)2048 * 2048 * 4);
    for (size_t i = 0; i < px.size(); i++) px[i] = (unsigned char)(i * 13);
    for (auto _ : st) {
        int sum = 0;
        tex_mip_levels(2048, 2048, px.data(), level_sink, &sum);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MipChain2048)->Unit(benchmark::kMillisecond);
