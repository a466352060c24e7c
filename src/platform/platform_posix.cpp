// platform_posix.cpp -- the operating-system layer on Linux and other POSIX systems:
// crash handlers, executable path, folders, shared libraries, clock, small files.
#include "platform/platform.h"
#include "platform/platform_files.h"
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <string>
#include <vector>
#include <algorithm>

// ---- crash log ------------------------------------------------------------

static char g_exePathC[512];                // /proc/self/exe, read before any fault
// Static, so a handler still has room when the thread's own stack is exhausted. It must hold
// crash_signal's 2048-byte text, its frame array and everything it calls.
static char g_altStack[64 * 1024];
// Compared with each frame's module base. It stays null if dladdr fails at install, and then no
// frame gets the full path.
static void *g_selfBase;                   // load address of the executable

// Repeats until all n bytes are out, because write may take only part of them. An interrupted call
// is retried; any other failure ends it silently.
static void write_all(int fd, const char *p, int n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, (size_t)n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= (int)w;
    }
}

// The report into "crash.log" (mode O_TRUNC replaces it, O_APPEND adds to it), but only
// when that is a regular file of its own: a symlink is not followed, a hard link to
// another file is not written through, a FIFO or device never blocks the handler.
// Whenever the file cannot take the report it goes to standard error.
static void crash_write(const char *buf, int len, int mode)
{
    int fd = open("crash.log", O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1)) {
        close(fd);
        fd = -1;
    }
    if (fd >= 0) {
        if (mode == O_TRUNC && ftruncate(fd, 0) != 0) { close(fd); fd = -1; }
        else if (mode == O_APPEND) lseek(fd, 0, SEEK_END);
    }
    if (fd < 0) {
        write_all(2, buf, len);
        return;
    }
    write_all(fd, buf, len);
    close(fd);
}

// Fault handler: first line with the signal and address, then up to 16 stack
// lines. Builds the text on the stack and writes it with raw system calls.
static void crash_signal(int sig, siginfo_t *si, void *uctx)
{
    char buf[2048];
    int  len = 0;
    buf[0] = 0;
    if (!si) {
        catstr(buf, &len, "CRASH: null exception pointers\r\n");
    } else {
        catstr(buf, &len, "CRASH code=0x");
        cathex(buf, &len, (unsigned long long)sig);
        catstr(buf, &len, " addr=0x");
        cathex(buf, &len, (unsigned long long)(uintptr_t)si->si_addr);
        if (g_step[0]) { catstr(buf, &len, " step="); catstr(buf, &len, g_step); }
        catstr(buf, &len, "\r\n");
        void *frames[16];
        int n = backtrace(frames, 16);
        for (int i = 0; i < n && len <= 1792; i++) {
            Dl_info info;
            uintptr_t a = (uintptr_t)frames[i];
            catstr(buf, &len, "#");
            catdec(buf, &len, (unsigned)i);
            catstr(buf, &len, "  ");
            if (dladdr(frames[i], &info) && info.dli_fbase) {
                const char *path = info.dli_fname ? info.dli_fname : "";
                // the executable is named as it was started; give its full path
                if (info.dli_fbase == g_selfBase) path = g_exePathC;
                char mod[261];
                strncpy(mod, path, 260);
                mod[260] = 0;
                catstr(buf, &len, mod);
                a -= (uintptr_t)info.dli_fbase;
            }
            catstr(buf, &len, "+0x");
            cathex(buf, &len, (unsigned long long)a);
            catstr(buf, &len, "\r\n");
        }
    }
    crash_write(buf, len, O_TRUNC);
    _exit(128 + sig);
}

static void abrt_handler(int sig)
{
    char buf[2048];
    int len = abort_text(buf);
    crash_write(buf, len, O_APPEND);
    _exit(3);
}

// The path, module base and alternate stack are prepared before any handler is registered, since
// crash_signal depends on them. The alternate stack serves only the calling thread.
void sys_install_crash_handlers(void)
{
    sys_exe_path(g_exePathC, sizeof g_exePathC);
    Dl_info self;
    if (dladdr((void *)&sys_install_crash_handlers, &self)) g_selfBase = self.dli_fbase;
    // the first backtrace loads the unwinder; do it now, not inside the handler
    void *warm[4];
    backtrace(warm, 4);

    stack_t ss;
    memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, NULL);                 // a stack overflow still reaches the handler

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = crash_signal;
    // SA_RESETHAND restores the default action on entry, so a second fault of the same kind inside
    // the handler ends the process instead of re-entering it.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    const int faults[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL };
    for (int f : faults) sigaction(f, &sa, NULL);

    struct sigaction ab;
    memset(&ab, 0, sizeof ab);
    ab.sa_handler = abrt_handler;
    ab.sa_flags = SA_ONSTACK;
    sigemptyset(&ab.sa_mask);
    sigaction(SIGABRT, &ab, NULL);
}

// ---- paths and folders ----------------------------------------------------

int sys_exe_path(char *out, int size)
{
    // readlink does not terminate its result; one byte is held back for that.
    ssize_t n = readlink("/proc/self/exe", out, (size_t)size - 1);
    if (n <= 0) { out[0] = 0; return 0; }
    out[n] = 0;
    return 1;
}

int sys_cwd(char *out, int size)
{
    // The size passed is one short, which leaves room for the slash: "/home/x" becomes "/home/x/",
    // while the root "/" stays as it is.
    if (!getcwd(out, (size_t)size - 1)) { out[0] = 0; return 0; }
    size_t n = strlen(out);
    if (n == 0 || out[n - 1] != '/') {
        if ((int)n + 1 >= size) return 0;
        out[n] = '/';
        out[n + 1] = 0;
    }
    return 1;
}

int sys_path_exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

int sys_is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Calls fn once per entry in byte order of the names, and returns their number, or -1 if the
// folder cannot be opened. Names are gathered and sorted first because readdir promises no order.
// The name pointer is good only during the call.
int sys_list_dir(const char *dir, sys_dir_fn fn, void *user)
{
    DIR *d = opendir(dir);
    if (!d) return -1;
    std::vector<std::pair<std::string, int>> names;
    while (struct dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string full = std::string(dir) + "/" + e->d_name;
        // The flag comes from stat, so a link to a folder counts as a folder.
        names.push_back({ e->d_name, sys_is_dir(full.c_str()) });
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (auto &n : names) fn(n.first.c_str(), n.second, user);
    return (int)names.size();
}

// ---- shared libraries and clock ------------------------------------------

void *sys_lib_open(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void *sys_lib_sym(void *lib, const char *name) { return lib ? dlsym(lib, name) : NULL; }
void  sys_lib_close(void *lib) { if (lib) dlclose(lib); }
const char *sys_lib_ext(void) { return ".so"; }

// Seconds from an arbitrary start, unaffected by changes to the wall clock; only differences
// between two calls mean anything.
double sys_seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

double sys_cpu_seconds(void)
{
    struct timespec ts;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

const char *sys_env(const char *name) { return getenv(name); }

// ---- small files ------------------------------------------------------------

// the folder part of path, so that the rename itself reaches the disk
static void sync_parent_dir(const char *path)
{
    char dir[1024];
    const char *slash = strrchr(path, '/');
    if (!slash) strcpy(dir, ".");
    else if (slash == path) strcpy(dir, "/");
    else {
        size_t n = (size_t)(slash - path);
        // A folder name that does not fit skips the sync; the rename has already been done by
        // then.
        if (n >= sizeof dir) return;
        memcpy(dir, path, n);
        dir[n] = 0;
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Returns a descriptor the caller must close, or -1 with *size left at 0. O_NONBLOCK keeps a FIFO
// without a writer from hanging the open before fstat can reject it.
int sys_open_regular(const char *path, long maxBytes, long *size)
{
    if (size) *size = 0;
    if (!path || !path[0]) return -1;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > maxBytes) {
        close(fd);
        return -1;
    }
    if (size) *size = (long)st.st_size;
    return fd;
}

// A leftover temporary of a killed save: a regular file of its own, untouched for a
// minute (a save in another copy of the game holds its temporary for milliseconds).
int sys_remove_if_stale(const char *full)
{
    struct stat st;
    if (lstat(full, &st) != 0 || !S_ISREG(st.st_mode) || time(NULL) - st.st_mtime < 60) return 0;
    return unlink(full) == 0;
}

// Writes a temporary file beside path and renames it over the target, so a reader finds either the
// old content or the new, never a part. The same folder keeps the rename within one file system.
int sys_write_file_atomic(const char *path, const void *data, size_t n)
{
    // rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0) return 0;
    char tmp[1024];
    if (snprintf(tmp, sizeof tmp, "%s.XXXXXX", path) >= (int)sizeof tmp) return 0;
    int fd = mkstemp(tmp);
    if (fd < 0) return 0;
    mode_t mask = umask(0);                 // a new file gets the usual permissions
    umask(mask);
    // mkstemp creates the file as 0600; with a umask of 022 this makes it 0644.
    fchmod(fd, 0666 & ~mask);
    const char *p = (const char *)data;
    int ok = 1;
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) { ok = 0; break; }
        p += w;
        n -= (size_t)w;
    }
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on incomplete content.
    if (ok && fsync(fd) != 0) ok = 0;
    if (close(fd) != 0) ok = 0;
    if (ok && rename(tmp, path) != 0) ok = 0;
    // Any failure up to the rename removes the temporary file and leaves the old one untouched.
    if (!ok) {
        unlink(tmp);
        return 0;
    }
    sync_parent_dir(path);
    return 1;
}

// ---- streams and whole files (battle recordings) ---------------------------

int sys_stream_create(const char *path)
{
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

int sys_stream_write(int h, const void *data, size_t n)
{
    const char *p = (const char *)data;
    while (n > 0) {
        ssize_t w = write(h, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return 0;
        p += w;
        n -= (size_t)w;
    }
    return 1;
}

int sys_stream_close(int h) { return close(h) == 0; }

int sys_make_dir(const char *path)
{
    if (mkdir(path, 0777) != 0 && errno != EEXIST) return 0;
    return sys_is_dir(path);
}

const char *sys_name(void) { return "posix"; }

void sys_local_time(int out[6])
{
    time_t t = time(NULL);
    struct tm tm;
    localtime_r(&t, &tm);
    out[0] = tm.tm_year + 1900; out[1] = tm.tm_mon + 1; out[2] = tm.tm_mday;
    out[3] = tm.tm_hour; out[4] = tm.tm_min; out[5] = tm.tm_sec;
}
