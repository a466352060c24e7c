// assets_draw.cpp -- what one draw group of a model looks like and which vertices it
// covers, at each level of detail: the colour rules and the range rules every drawing
// path shares. Headless.
#include "assets/assets.h"
#include <string.h>

static void rgb(float *c, float r, float g, float b) { c[0] = r; c[1] = g; c[2] = b; }

// Clear parts always draw in their fixed colours, dark sub-parts flat dark; otherwise
// the material's texture, the caller's fallback for generated uvs, or the colour.
void group_look(const Model *m, int g, unsigned fallback, GroupLook *out)
{
    int mi = (g >= 0 && g < m->groupCount && g < MODEL_GROUPS) ? m->groups[g].mat : 0;
    if (mi < 0 || mi >= MODEL_MATS) mi = 0;
    const Material *mat = &m->mats[mi];
    out->tex = 0;
    out->textured = 0;
    if (mat_clear(mat->name)) {
        if (strstr(mat->name, "prop") || strstr(mat->name, "Prop")) rgb(out->color, 0.1f, 0.09f, 0.08f);
        else                                                        rgb(out->color, 0.16f, 0.2f, 0.26f);
    } else if (m->darkPart) {
        rgb(out->color, 0.13f, 0.13f, 0.15f);
    } else if (mat->hasTex) {
        out->tex = mat->tex;
        out->textured = 1;
        rgb(out->color, 1, 1, 1);
    } else if (m->genUV && fallback) {
        out->tex = fallback;
        out->textured = 1;
        rgb(out->color, 1, 1, 1);
    } else {
        rgb(out->color, mat->color[0], mat->color[1], mat->color[2]);
    }
}

// The vertices a group draws: only when it starts inside the model, cut at its end.
int group_range(const Model *m, int g, int *first, int *count)
{
    if (g < 0 || g >= m->groupCount || g >= MODEL_GROUPS) return 0;
    int f = m->groups[g].first, c = m->groups[g].count;
    if (f < 0 || f >= m->vertCount || c < 1) return 0;
    if (c > m->vertCount - f) c = m->vertCount - f;
    *first = f;
    *count = c;
    return 1;
}

// the level a model can draw: the one asked for, or its coarsest, 0 without levels
int model_level(const Model *m, int level)
{
    if (level <= 0 || !m->lod || m->lod->levels < 2) return 0;
    return level < m->lod->levels ? level : m->lod->levels - 1;
}

// Whether a level the model draws (after model_level) may leave out its back faces: the
// model and that level are closed and wound outward.
int model_level_closed(const Model *m, int level)
{
    return m->lod && level >= 0 && level < MODEL_LODS && (level == 0 || level < m->lod->levels) &&
           m->lod->closed[level];
}

// The vertices a level draws from and their count, and its indices (NULL for the
// model's own triangles, whose groups are runs of vertices).
void model_level_source(const Model *m, int level, const float **src, int *nv, const unsigned **idx)
{
    if (level) {
        const ModelLod *l = m->lod;
        *src = l->verts + (size_t)l->levelVert[level] * MODEL_VERT_FLOATS;
        *nv = l->levelVerts[level];
        *idx = l->idx;
    } else {
        *src = m->verts;
        *nv = m->vertCount;
        *idx = NULL;
    }
}

// The index or vertex run group g draws at a level (level 0: the model's own); 0 when
// the group draws nothing there.
int group_level_range(const Model *m, int g, int level, int *first, int *count)
{
    if (!group_range(m, g, first, count)) return 0;
    if (!level) return 1;
    *first = m->lod->first[level][g];
    *count = m->lod->count[level][g];
    return *count >= 3;
}
