// assets_json.cpp -- the lenient JSON reader behind the GLB loader. It never fails:
// malformed text gives whatever tree could be read. The text is outside input, so
// every step stops at the terminating NUL and nesting is followed only so deep.
#include "assets/assets.h"
#include <limits.h>
#include <stdlib.h>
#include <string.h>

// What the trees may take: each value and each string counts with its allocation's
// own overhead, and past the budget nothing more is allocated, so the tree ends where
// the budget did (json_over says so) and a text of a million tiny values costs at most
// the budget, not thirty times the file.
static const long JSON_ALLOC_OVERHEAD = 16;
static long jsonRoom = LONG_MAX, jsonBytes;
static int  jsonOver;

void json_budget(long bytes)
{
    jsonRoom = bytes;
    jsonBytes = 0;
    jsonOver = 0;
}

long json_held(void) { return jsonBytes; }
int  json_over(void) { return jsonOver; }

static int json_take(size_t n)
{
    long need = (long)n + JSON_ALLOC_OVERHEAD;
    if (jsonOver || need > jsonRoom - jsonBytes) { jsonOver = 1; return 0; }
    jsonBytes += need;
    return 1;
}

static const char *skip_ws(const char *p)
{
    while (*p >= 1 && *p <= 32) p++;
    return p;
}

const char *jstr(const char *p, char **out)
{
    // the byte at p is the opening quote; at the end of the text there is none
    const char *s = *p ? p + 1 : p;
    const char *e = s;
    while (*e && *e != '"') e++;
    size_t n = (size_t)(e - s);
    char *d = json_take(n + 1) ? (char *)malloc(n + 1) : 0;
    *out = d;
    if (d) {
        size_t o = 0;
        for (const char *q = s; q < e; q++) {
            if (*q != '\\' || q + 1 >= e) { d[o++] = *q; continue; }
            char c = *++q;
            if (c == 't') d[o++] = '\t';
            else if (c == 'n') d[o++] = '\n';
            else if (c == 'r') d[o++] = '\r';
            else if (c == 'u') {
                d[o++] = '?';
                if (e - q > 4) q += 4;
            } else d[o++] = c;
        }
        d[o] = 0;
    }
    return *e ? e + 1 : e;
}

// a text of millions of values is one long read: every 65536 values it looks for a
// close request, which ends the tree there like the budget does (the file is refused)
static JsonValue *new_value(void)
{
    static unsigned made;
    if ((++made & 65535) == 0 && load_stopping(0)) jsonOver = 1;
    return json_take(sizeof(JsonValue)) ? (JsonValue *)calloc(1, sizeof(JsonValue)) : 0;
}

static const char *jval_d(const char *p, JsonValue *out, int depth);

// object or array body; p just after the opening bracket
static const char *read_container(const char *p, JsonValue *out, int depth, int isObj)
{
    char close = isObj ? '}' : ']';
    p = skip_ws(p);
    if (*p == close) return p + 1;
    JsonValue *tail = 0;
    for (;;) {
        p = skip_ws(p);
        char *key = 0;
        if (isObj) {
            p = jstr(p, &key);
            p = skip_ws(p);
            if (*p == ':') p++;
        }
        JsonValue *c = new_value();
        if (!c) { free(key); return p; }
        const char *q = jval_d(p, c, depth + 1);
        c->key = key;
        if (q == p && *q) q++;
        p = q;
        if (tail) tail->next = c;
        else out->firstChild = c;
        tail = c;
        p = skip_ws(p);
        if (*p == ',') { p++; continue; }
        if (*p == close) p++;
        return p;
    }
}

static const char *jval_d(const char *p, JsonValue *out, int depth)
{
    p = skip_ws(p);
    out->kind = 6;
    out->number = 0;
    out->text = out->key = 0;
    out->firstChild = out->next = 0;
    if (*p == '{' || *p == '[') {
        // past the nesting limit a container reads as nothing, so its bracket is skipped
        if (depth >= JSON_MAX_DEPTH) return p;
        out->kind = *p == '{' ? 0 : 1;
        return read_container(p + 1, out, depth, *p == '{');
    }
    if (*p == '"') {
        out->kind = 2;
        return jstr(p, &out->text);
    }
    if (!strncmp(p, "true", 4)) { out->kind = 4; out->number = 1.0; return p + 4; }
    if (!strncmp(p, "false", 5)) { out->kind = 5; return p + 5; }
    if (!strncmp(p, "null", 4)) return p + 4;
    if (!*p) return p;
    out->kind = 3;
    char *end = 0;
    out->number = strtod(p, &end);
    if (!end || end == p) { out->number = 0; return p; }
    return end;
}

const char *jval(const char *p, JsonValue *out) { return jval_d(p, out, 0); }

void jfree(JsonValue *v)
{
    if (!v) return;
    JsonValue *c = v->firstChild;
    while (c) {
        JsonValue *n = c->next;
        jfree(c);
        c = n;
    }
    free(v->text);
    free(v->key);
    free(v);
}

JsonValue *jget(const JsonValue *obj, const char *name)
{
    if (!obj || obj->kind != 0) return 0;
    for (JsonValue *c = obj->firstChild; c; c = c->next)
        if (c->key && !strcmp(c->key, name)) return c;
    return 0;
}

JsonValue *jat(const JsonValue *arr, int i)
{
    if (!arr || arr->kind != 1 || i < 0) return 0;
    JsonValue *c = arr->firstChild;
    while (c && i-- > 0) c = c->next;
    return c;
}

int jlen(const JsonValue *arr)
{
    if (!arr || arr->kind != 1) return 0;
    int n = 0;
    for (JsonValue *c = arr->firstChild; c && n < INT_MAX; c = c->next) n++;
    return n;
}

int jtoi(double v)
{
    if (v != v) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return (int)v;
}
