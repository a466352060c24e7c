// assets_stubs_tmp.cpp -- placeholders of the loaders until their files land.
#include "assets/assets.h"
#include <stdlib.h>

// Satisfies the model, JSON and texture loading calls with bodies that load nothing and mostly
// report failure through a zero or null result. Since the model loaders leave the Model untouched,
// a freshly cleared set keeps built at 0, so load_set returns 0 and load_warships prints FAIL for
// that hull.
int glbSkipMsgs[4];
int glbSummaryMsgs;
unsigned (*texMakeHook)(int, int, const unsigned char *);
void (*texDeleteHook)(unsigned);

// Consumes no input: the returned pointer equals p, so a caller looping until the text advances
// would not end.
const char *jval(const char *p, JsonValue *out) { out->kind = 6; return p; }
const char *jstr(const char *p, char **out) { *out = 0; return p; }
void jfree(JsonValue *v) {}
JsonValue *jget(const JsonValue *, const char *) { return 0; }
JsonValue *jat(const JsonValue *, int) { return 0; }
int jlen(const JsonValue *) { return 0; }
int jtoi(double) { return 0; }
void glb_load(Model *m, const char *path, const Model *host) {}
void glb_load_mem(Model *m, const unsigned char *data, int len, const char *name, const Model *host) {}
int acc_open(const JsonValue *, const unsigned char *, int, int, AccessorView *) { return 0; }
float acc_f(const AccessorView *, int, int) { return 0; }
void obj_load(Model *m, const char *path, const char *folder, const Model *host) {}
// Ownership of verts and triMat passes in here, so both must be free-able heap blocks or null, and
// the caller must not touch them afterwards.
void model_build(Model *m, float *verts, int tris, int *triMat, const Model *host, int hasUV) { free(verts); free(triMat); }
void model_reset(Model *m, const Model *host) {}
char *read_file_all(const char *) { return 0; }
char *read_file_len(const char *, int *) { return 0; }
int mat_clear(const char *) { return 0; }
void m_mul(float *out, const float *a, const float *b) {}
void m_dir(float *out, const float *m, const float *v) {}
int cmp_float(const void *, const void *) { return 0; }
unsigned char *tex_decode_mem(const unsigned char *, int, int *, int *) { return 0; }
unsigned char *tex_decode_file(const char *, int *, int *) { return 0; }
void tex_half(int, int, const unsigned char *, unsigned char *) {}
unsigned char *tex_cap(int, int, const unsigned char *, int *, int *) { return 0; }
// Zero makes make_texture_mip delete its new GL name and return 0.
int tex_mip_levels(int, int, const unsigned char *, tex_level_fn, void *) { return 0; }
unsigned try_load_tex(const char *, const char *) { return 0; }
// 0 means no texture; give_tex then leaves the materials as they are.
unsigned tex_make(int, int, const unsigned char *) { return 0; }
void tex_delete(unsigned) {}
