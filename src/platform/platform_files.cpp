// platform_files.cpp -- what the small files need on every system: the capped read
// through sys_open_regular's descriptor, the strict integer parser, and the sweep for
// the temporaries of killed saves (each system's sys_remove_if_stale judges one).
#include "platform/platform.h"
#include "platform/platform_files.h"
#include <stdio.h>
#include <string.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

// Reads in a loop, since one read may return fewer bytes than asked. A file longer than cap is cut
// with no sign of it, and no terminating zero is added, so a caller treating buf as text must
// leave room and add its own.
int sys_read_small_file(const char *path, void *buf, int cap)
{
    long size;
    int fd = sys_open_regular(path, SMALL_FILE_MAX, &size);
    if (fd < 0) return -1;
    int got = 0;
    while (got < cap) {
        ssize_t r = read(fd, (char *)buf + got, (size_t)(cap - got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) { close(fd); return -1; }
        if (r == 0) break;
        got += (int)r;
    }
    close(fd);
    return got;
}

long sys_read_file(const char *path, void *buf, long cap)
{
    long size;
    int fd = sys_open_regular(path, 0x7FFFFFFFL, &size);
    if (fd < 0) return -1;
    // Refused before the first read, so buf is still untouched here.
    if (size > cap) { close(fd); return -2; }
    long got = 0;
    while (got < cap) {
        ssize_t r = read(fd, (char *)buf + got, (size_t)(cap - got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) { close(fd); return -1; }
        if (r == 0) break;
        got += (long)r;
    }
    char extra;
    // Only a full buffer needs the probe: with cap 100 and a file grown from 100 to 101 bytes, the
    // extra byte reads as 1 and the result is -2. Growth that still fits in cap is simply
    // returned.
    ssize_t more = got == cap ? read(fd, &extra, 1) : 0;   // grew after the size was taken
    close(fd);
    return more > 0 ? -2 : got;
}

int sys_parse_int(const char *text, int *v)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') p++;
    // strtoll skips white space and gives 0 for text without digits, so a digit is required right
    // after the optional sign.
    const char *digits = (*p == '-' || *p == '+') ? p + 1 : p;
    if (*digits < '0' || *digits > '9') return 0;
    errno = 0;
    char *end;
    long long n = strtoll(p, &end, 10);
    // 2147483648 fits a long long without ERANGE; the int limits catch it.
    if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') end++;
    if (*end) return 0;
    *v = (int)n;
    return 1;
}

// The temporary names sys_write_file_atomic makes: path, a dot, six of mkstemp's letters.
static int is_temp_of(const char *name, const char *base)
{
    size_t n = strlen(base);
    // The order matters: a matching prefix proves name reaches index n, and the dot there proves n
    // + 1 is still inside the string. For base "gfx.cfg", "gfx.cfg.a1B2c3" passes and
    // "gfx.cfg.bak" does not.
    if (strncmp(name, base, n) != 0 || name[n] != '.' || strlen(name + n + 1) != 6) return 0;
    for (const char *p = name + n + 1; *p; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))) return 0;
    return 1;
}

// Borrows strings from sys_remove_stale_temps, valid only while its listing runs.
struct StaleScan { const char *dir, *base; int removed; };

static void remove_if_stale(const char *name, int isDir, void *user)
{
    StaleScan *s = (StaleScan *)user;
    if (isDir || !is_temp_of(name, s->base)) return;
    char full[1024];
    // A cut path could name a different file, so it is skipped.
    if (snprintf(full, sizeof full, "%s/%s", s->dir, name) >= (int)sizeof full) return;
    s->removed += sys_remove_if_stale(full);
}

int sys_remove_stale_temps(const char *path)
{
    char dir[1024];
    const char *slash = strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    if (!slash) snprintf(dir, sizeof dir, ".");
    else if ((size_t)(slash - path) >= sizeof dir) return 0;
    else snprintf(dir, sizeof dir, "%.*s", (int)(slash - path), path);
    // For "/a.cfg" the part before the slash is empty, which means the root folder.
    StaleScan s = { dir[0] ? dir : "/", base, 0 };
    sys_list_dir(s.dir, remove_if_stale, &s);
    return s.removed;
}
