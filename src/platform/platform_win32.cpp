// platform_win32.cpp -- the operating-system layer on Windows: the crash trace (the
// unhandled-exception filter walking the faulting stack, the SIGABRT handler), the
// executable path, folders, shared libraries, clock and small files. Paths are the
// runtime's ANSI ones, with '/' between folders as on Linux (Windows takes either).
#include "platform/platform.h"
#include "platform/platform_files.h"
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <signal.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include <algorithm>

// ---- crash log ------------------------------------------------------------

// 1 when h is a disk file of its own: no device or pipe, no link to another file
static int plain_file(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           info.nNumberOfLinks <= 1;
}

// The report into "crash.log": replace it (trunc) or add to it. Raw file calls only; a
// name that is no plain file of its own (a device, a pipe, a symbolic or hard link) is
// left alone and the report goes to standard error.
static void crash_write(const char *buf, int len, int trunc)
{
    HANDLE h = CreateFileA("crash.log", GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (h != INVALID_HANDLE_VALUE && !plain_file(h)) {
        CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    if (h != INVALID_HANDLE_VALUE && trunc) SetEndOfFile(h);
    DWORD w;
    if (h == INVALID_HANDLE_VALUE) {
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), buf, (DWORD)len, &w, NULL);
        return;
    }
    if (!trunc) SetFilePointer(h, 0, NULL, FILE_END);
    WriteFile(h, buf, (DWORD)len, &w, NULL);
    CloseHandle(h);
}

// One stack line: "#i  <module path>+0x<offset>", or the absolute address when no
// module holds it (the module's reference count is left as it is).
static void crash_frame(char *buf, int *len, int i, DWORD64 pc)
{
    catstr(buf, len, "#");
    catdec(buf, len, (unsigned)i);
    catstr(buf, len, "  ");
    HMODULE mod = NULL;
    char path[261];
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)(uintptr_t)pc, &mod) && mod &&
        GetModuleFileNameA(mod, path, sizeof path) > 0) {
        path[260] = 0;
        catstr(buf, len, path);
        pc -= (DWORD64)(uintptr_t)mod;
    }
    catstr(buf, len, "+0x");
    cathex(buf, len, (unsigned long long)pc);
    catstr(buf, len, "\r\n");
}

// Up to 16 frames from the faulting context, unwound through each function's unwind
// data (a leaf without any takes its return address off the stack).
static void crash_stack(char *buf, int *len, const CONTEXT *at)
{
    CONTEXT c = *at;
    for (int i = 0; i < 16 && *len <= 1792 && c.Rip; i++) {
        crash_frame(buf, len, i, c.Rip);
        DWORD64 base = 0;
        PRUNTIME_FUNCTION fn = RtlLookupFunctionEntry(c.Rip, &base, NULL);
        if (fn) {
            void *data = NULL;
            DWORD64 frame = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, c.Rip, fn, &c, &data, &frame, NULL);
        } else {
            if (!c.Rsp) break;
            c.Rip = *(DWORD64 *)(uintptr_t)c.Rsp;
            c.Rsp += 8;
        }
    }
}

// The unhandled-exception filter: first line with the code and address, then the stack
// lines; the text is built on the stack and written with raw file calls.
static LONG WINAPI crash_filter(EXCEPTION_POINTERS *ep)
{
    char buf[2048];
    int  len = 0;
    buf[0] = 0;
    if (!ep || !ep->ExceptionRecord) {
        catstr(buf, &len, "CRASH: null exception pointers\r\n");
    } else {
        catstr(buf, &len, "CRASH code=0x");
        cathex(buf, &len, (unsigned long long)ep->ExceptionRecord->ExceptionCode);
        catstr(buf, &len, " addr=0x");
        cathex(buf, &len, (unsigned long long)(uintptr_t)ep->ExceptionRecord->ExceptionAddress);
        if (g_step[0]) { catstr(buf, &len, " step="); catstr(buf, &len, g_step); }
        catstr(buf, &len, "\r\n");
        if (ep->ContextRecord) crash_stack(buf, &len, ep->ContextRecord);
    }
    crash_write(buf, len, 1);
    return EXCEPTION_EXECUTE_HANDLER;       // the process ends, no dialog
}

static void abrt_handler(int sig)
{
    char buf[2048];
    int len = abort_text(buf);
    crash_write(buf, len, 0);
    _exit(3);
}

void sys_install_crash_handlers(void)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(crash_filter);
    signal(SIGABRT, abrt_handler);
    SetConsoleOutputCP(CP_UTF8);            // the game's text is UTF-8
    // the runtime's files are binary: the game's files keep their bytes on both systems
    _setmode(_fileno(stdout), _O_BINARY);
    _fmode = _O_BINARY;
}

// ---- paths and folders ----------------------------------------------------

static void forward_slashes(char *s)
{
    for (; *s; s++)
        if (*s == '\\') *s = '/';
}

int sys_exe_path(char *out, int size)
{
    DWORD n = GetModuleFileNameA(NULL, out, (DWORD)size);
    if (n == 0 || n >= (DWORD)size) { out[0] = 0; return 0; }
    forward_slashes(out);
    return 1;
}

int sys_cwd(char *out, int size)
{
    DWORD n = GetCurrentDirectoryA((DWORD)size - 1, out);
    if (n == 0 || n >= (DWORD)size - 1) { out[0] = 0; return 0; }
    forward_slashes(out);
    if (out[n - 1] != '/') {
        if ((int)n + 1 >= size) return 0;
        out[n] = '/';
        out[n + 1] = 0;
    }
    return 1;
}

int sys_path_exists(const char *path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int sys_is_dir(const char *path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int sys_list_dir(const char *dir, sys_dir_fn fn, void *user)
{
    std::string pattern = std::string(dir) + "/*";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
    std::vector<std::pair<std::string, int>> names;
    do {
        if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
        names.push_back({ fd.cFileName, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0 });
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());  // byte order, as on Linux
    for (auto &n : names) fn(n.first.c_str(), n.second, user);
    return (int)names.size();
}

// ---- shared libraries and clock ------------------------------------------

void *sys_lib_open(const char *path) { return (void *)LoadLibraryA(path); }
void *sys_lib_sym(void *lib, const char *name) { return lib ? (void *)GetProcAddress((HMODULE)lib, name) : NULL; }
void  sys_lib_close(void *lib) { if (lib) FreeLibrary((HMODULE)lib); }
const char *sys_lib_ext(void) { return ".dll"; }

double sys_cpu_seconds(void)
{
    FILETIME made, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &made, &ended, &kernel, &user)) return 0;
    ULARGE_INTEGER k, u;                    // 100 ns units
    k.LowPart = kernel.dwLowDateTime; k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime; u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) * 1e-7;
}

double sys_seconds(void)
{
    static LARGE_INTEGER freq;
    if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)freq.QuadPart;
}

const char *sys_env(const char *name) { return getenv(name); }

// ---- small files ------------------------------------------------------------

int sys_open_regular(const char *path, long maxBytes, long *size)
{
    if (size) *size = 0;
    if (!path || !path[0]) return -1;
    // devices and pipes ("CON", "\\.\pipe\...") are no disk files: refused
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER n;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &n) || n.QuadPart > maxBytes) {
        CloseHandle(h);
        return -1;
    }
    int fd = _open_osfhandle((intptr_t)h, _O_RDONLY | _O_BINARY);
    if (fd < 0) { CloseHandle(h); return -1; }
    if (size) *size = (long)n.QuadPart;
    return fd;
}

int sys_remove_if_stale(const char *full)
{
    HANDLE h = CreateFileA(full, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FILETIME written, now;
    int old = plain_file(h) && GetFileTime(h, NULL, NULL, &written);
    CloseHandle(h);
    if (!old) return 0;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER a, b;
    a.LowPart = written.dwLowDateTime; a.HighPart = written.dwHighDateTime;
    b.LowPart = now.dwLowDateTime; b.HighPart = now.dwHighDateTime;
    if (b.QuadPart < a.QuadPart + 60ull * 10000000ull) return 0;   // 100 ns ticks
    return DeleteFileA(full) != 0;
}

int sys_write_file_atomic(const char *path, const void *data, size_t n)
{
    DWORD a = GetFileAttributesA(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return 0;
    char tmp[1024];
    HANDLE h = INVALID_HANDLE_VALUE;
    for (unsigned k = 0; k < 100 && h == INVALID_HANDLE_VALUE; k++) {
        unsigned tag = (unsigned)GetCurrentProcessId() * 131u + GetTickCount() + k * 7919u;
        if (snprintf(tmp, sizeof tmp, "%s.%06X", path, tag & 0xFFFFFF) >= (int)sizeof tmp) return 0;
        h = CreateFileA(tmp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    if (h == INVALID_HANDLE_VALUE) return 0;
    const char *p = (const char *)data;
    int ok = 1;
    while (n > 0 && ok) {
        DWORD chunk = n > (1u << 30) ? (1u << 30) : (DWORD)n, w = 0;
        if (!WriteFile(h, p, chunk, &w, NULL) || w == 0) ok = 0;
        p += w;
        n -= w;
    }
    if (ok && !FlushFileBuffers(h)) ok = 0;
    if (!CloseHandle(h)) ok = 0;
    if (ok && !MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) ok = 0;
    if (!ok) {
        DeleteFileA(tmp);
        return 0;
    }
    return 1;
}

// ---- streams and folders (battle recordings) --------------------------------

int sys_stream_create(const char *path)
{
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int sys_stream_write(int h, const void *data, size_t n)
{
    const char *p = (const char *)data;
    while (n > 0) {
        unsigned k = n > 0x40000000u ? 0x40000000u : (unsigned)n;
        int w = _write(h, p, k);
        if (w <= 0) return 0;
        p += w;
        n -= (size_t)w;
    }
    return 1;
}

int sys_stream_close(int h) { return _close(h) == 0; }

int sys_make_dir(const char *path)
{
    CreateDirectoryA(path, NULL);
    return sys_is_dir(path);
}

const char *sys_name(void) { return "win32"; }

void sys_local_time(int out[6])
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    out[0] = t.wYear; out[1] = t.wMonth; out[2] = t.wDay;
    out[3] = t.wHour; out[4] = t.wMinute; out[5] = t.wSecond;
}
