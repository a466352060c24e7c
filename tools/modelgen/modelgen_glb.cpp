// modelgen_glb.cpp -- a compact glTF 2.0 binary writer: one node, one mesh, one
// indexed triangle primitive per material with POSITION, NORMAL and TEXCOORD_0, and
// optionally the node's speck as its lower level of detail (MSFT_lod).
// Corners are merged when all eight floats agree; output depends only on the
// mesh, so the same mesh always gives the same bytes.
#include "modelgen.h"
#include <stdio.h>
#include <string.h>
#include <array>
#include <map>

// Writes the low byte first whatever the host's byte order, as the binary glTF format demands.
static void put_u32(std::vector<uint8_t> &b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

static void put_f32(std::vector<uint8_t> &b, float f)
{
    // The float's bits are copied unchanged, so no rounding takes place.
    uint32_t u;
    memcpy(&u, &f, 4);
    put_u32(b, u);
}

// Chunks and float data must start on multiples of four; the caller picks the fill, spaces for
// JSON and zeros for binary data.
static void pad4(std::vector<uint8_t> &b, uint8_t fill)
{
    while (b.size() % 4) b.push_back(fill);
}

// numbers that read back as the same float
static std::string num(float f)
{
    char s[32];
    snprintf(s, sizeof s, "%.9g", (double)f);
    return s;
}

int glb_count_tris(const Mesh &m) { return (int)m.mat.size(); }

// the buffer, views and accessors one file's meshes fill
struct GlbOut {
    // Both the main mesh and the speck append here, so offsets and indices keep counting across
    // the two.
    std::vector<uint8_t> bin;
    std::string views, accs;
    // Each counter is the next free index, and zero also means that no comma is needed yet.
    int nView = 0, nAcc = 0;
};

static int add_view(GlbOut &o, size_t off, size_t len, int target)
{
    char s[160];
    snprintf(s, sizeof s, "%s{\"buffer\":0,\"byteOffset\":%zu,\"byteLength\":%zu,\"target\":%d}",
             o.nView ? "," : "", off, len, target);
    o.views += s;
    return o.nView++;
}

// one mesh's primitives, one per material that has triangles
static std::string write_prims(GlbOut &o, const Mesh &m, const std::vector<MatDef> &mats)
{
    std::vector<uint8_t> &bin = o.bin;
    std::string &accs = o.accs, prims;
    int &nAcc = o.nAcc;
    for (int mi = 0; mi < (int)mats.size(); mi++) {
        // The key is the bit pattern of the 32 bytes of position, normal and uv, so 0 and -0 count
        // as different. Starting afresh for each material keeps indices local to its primitive.
        std::map<std::array<uint32_t, 8>, uint32_t> seen;
        std::vector<Vtx> verts;
        std::vector<uint32_t> idx;
        for (size_t t = 0; t < m.mat.size(); t++) {
            if (m.mat[t] != mi) continue;
            for (int k = 0; k < 3; k++) {
                const Vtx &v = m.v[3 * t + k];
                std::array<uint32_t, 8> key;
                memcpy(key.data(), &v, 32);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    // Vertices are numbered in order of first appearance, not in map order, so the
                    // output follows the mesh.
                    it = seen.emplace(key, (uint32_t)verts.size()).first;
                    verts.push_back(v);
                }
                idx.push_back(it->second);
            }
        }
        // An unused material adds no primitive or accessors, but stays in the material list, so
        // the numbers of the others hold.
        if (idx.empty()) continue;
        float mn[3] = {1e30f, 1e30f, 1e30f}, mx[3] = {-1e30f, -1e30f, -1e30f};
        for (const Vtx &v : verts)
            for (int i = 0; i < 3; i++) {
                if (v.p[i] < mn[i]) mn[i] = v.p[i];
                if (v.p[i] > mx[i]) mx[i] = v.p[i];
            }
        int attr[3];
        // Positions, normals and uvs go into three separate tight blocks of 12, 12 and 8 bytes a
        // vertex, all multiples of four, so the next block starts aligned.
        for (int a = 0; a < 3; a++) {
            size_t off = bin.size();
            for (const Vtx &v : verts) {
                if (a == 0) for (int i = 0; i < 3; i++) put_f32(bin, v.p[i]);
                if (a == 1) for (int i = 0; i < 3; i++) put_f32(bin, v.n[i]);
                if (a == 2) for (int i = 0; i < 2; i++) put_f32(bin, v.uv[i]);
            }
            int view = add_view(o, off, bin.size() - off, 34962);
            char s[400];
            if (a == 0)
                snprintf(s, sizeof s, "%s{\"bufferView\":%d,\"componentType\":5126,\"count\":%zu,\"type\":\"VEC3\","
                         "\"min\":[%s,%s,%s],\"max\":[%s,%s,%s]}", nAcc ? "," : "", view, verts.size(),
                         num(mn[0]).c_str(), num(mn[1]).c_str(), num(mn[2]).c_str(),
                         num(mx[0]).c_str(), num(mx[1]).c_str(), num(mx[2]).c_str());
            else
                snprintf(s, sizeof s, "%s{\"bufferView\":%d,\"componentType\":5126,\"count\":%zu,\"type\":\"%s\"}",
                         nAcc ? "," : "", view, verts.size(), a == 1 ? "VEC3" : "VEC2");
            accs += s;
            attr[a] = nAcc++;
        }
        // 65535 vertices still fit, their last index being 65534; the value 65535 itself is
        // reserved in 16-bit indices.
        int wide = verts.size() > 65535;
        size_t off = bin.size();
        for (uint32_t i : idx) {
            if (wide) put_u32(bin, i);
            else { bin.push_back((uint8_t)i); bin.push_back((uint8_t)(i >> 8)); }
        }
        // The length is taken before padding, so the view covers the indices alone. Three short
        // indices take 6 bytes and get 2 more, which keeps the following floats aligned.
        size_t len = bin.size() - off;
        pad4(bin, 0);
        int view = add_view(o, off, len, 34963);
        char s[300];
        snprintf(s, sizeof s, ",{\"bufferView\":%d,\"componentType\":%d,\"count\":%zu,\"type\":\"SCALAR\"}",
                 view, wide ? 5125 : 5123, idx.size());
        accs += s;
        int ia = nAcc++;
        snprintf(s, sizeof s, "%s{\"attributes\":{\"POSITION\":%d,\"NORMAL\":%d,\"TEXCOORD_0\":%d},"
                 "\"indices\":%d,\"material\":%d,\"mode\":4}", prims.empty() ? "" : ",",
                 attr[0], attr[1], attr[2], ia, mi);
        prims += s;
    }
    return prims;
}

// speck may be null. Returns 0 on success and -1 when there is nothing to draw or the file can't
// be opened or fully written.
int glb_write(const char *path, const Mesh &m, const std::vector<MatDef> &mats, const Mesh *speck)
{
    GlbOut o;
    // The main mesh has to go first, as its primitives and the speck's refer to accessors by
    // running number.
    std::string prims = write_prims(o, m, mats), small = speck ? write_prims(o, *speck, mats) : "";
    if (prims.empty()) return -1;
    std::vector<uint8_t> &bin = o.bin;
    std::string mjs;
    for (size_t i = 0; i < mats.size(); i++) {
        char s[300];
        // Names go into the JSON unescaped, so they must hold no quotes or backslashes.
        // doubleSided keeps faces visible whichever way they are wound.
        snprintf(s, sizeof s, "%s{\"name\":\"%s\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[%s,%s,%s,%s],"
                 "\"metallicFactor\":0,\"roughnessFactor\":0.8},\"doubleSided\":true}", i ? "," : "", mats[i].name,
                 num(mats[i].rgba[0]).c_str(), num(mats[i].rgba[1]).c_str(), num(mats[i].rgba[2]).c_str(),
                 num(mats[i].rgba[3]).c_str());
        mjs += s;
    }
    const char *base = strrchr(path, '/');
    std::string name = base ? base + 1 : path;
    // Drops the four characters of the extension: 00-Akagi.glb becomes 00-Akagi.
    if (name.size() > 4) name.resize(name.size() - 4);
    // the speck is the node's lower level (MSFT_lod): a node of its own outside the scene
    std::string nodes = "{\"name\":\"" + name + "\",\"mesh\":0}", meshes, used;
    meshes = "{\"name\":\"" + name + "\",\"primitives\":[" + prims + "]}";
    // A speck without usable triangles is treated like none at all.
    if (!small.empty()) {
        nodes = "{\"name\":\"" + name + "\",\"mesh\":0,\"extensions\":{\"MSFT_lod\":{\"ids\":[1]}}},"
                "{\"name\":\"" + name + "-speck\",\"mesh\":1}";
        meshes += ",{\"name\":\"" + name + "-speck\",\"primitives\":[" + small + "]}";
        used = "\"extensionsUsed\":[\"MSFT_lod\"],";
    }
    std::string js = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"korva modelgen\"}," + used + "\"scene\":0,"
                     "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes + "],\"meshes\":[" + meshes + "],"
                     "\"materials\":[" + mjs + "],\"accessors\":[" + o.accs + "],\"bufferViews\":[" + o.views +
                     "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]}";
    std::vector<uint8_t> jb(js.begin(), js.end());
    // Must come before the header is written, as both lengths there include these spaces.
    pad4(jb, ' ');
    std::vector<uint8_t> out;
    put_u32(out, 0x46546C67);
    put_u32(out, 2);
    // The 12-byte file header, two 8-byte chunk headers and both chunks. bin needs no padding
    // here, since write_prims leaves it at a multiple of four.
    put_u32(out, (uint32_t)(12 + 8 + jb.size() + 8 + bin.size()));
    put_u32(out, (uint32_t)jb.size());
    put_u32(out, 0x4E4F534A);
    out.insert(out.end(), jb.begin(), jb.end());
    put_u32(out, (uint32_t)bin.size());
    put_u32(out, 0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    FILE *f = fopen(path, "wb");
    if (!f) { fprintf(stderr, "[modelgen] cannot write %s\n", path); return -1; }
    size_t w = fwrite(out.data(), 1, out.size(), f);
    fclose(f);
    // A short write returns -1 but leaves the partial file in place.
    return w == out.size() ? 0 : -1;
}
