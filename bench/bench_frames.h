// bench_frames.h -- what the frame benchmarks share: the wall clock, the median of a
// block's frames, the floors each figure is read against, and the second run on two
// rasteriser threads. Header only: each benchmark is a single file that includes it.
//
// The floors are whole frames of the same window: "clear+swap" clears and swaps, and
// the post-pass floor clears, runs the post pass and swaps. A figure's ratio to the
// first shows what the drawing costs over an empty frame, its ratio to the second what
// it costs over the frame the post pass alone would make.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

static inline double bench_now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

static inline double bench_median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Appends printf-style text at out + *at, never past cap; *at stays within the buffer.
__attribute__((format(printf, 4, 5)))
static inline void bench_put(char *out, size_t cap, size_t *at, const char *fmt, ...)
{
    if (*at >= cap) return;
    va_list ap;
    va_start(ap, fmt);
    int k = vsnprintf(out + *at, cap - *at, fmt, ap);
    va_end(ap);
    *at = k < 0 ? cap : std::min(cap, *at + (size_t)k);
}

// "2.00, 3.00 and 4.00": each of the n figures over the floor fl (0 times for a 0 floor)
static inline void bench_ratios(char *out, size_t cap, size_t *at, const double *ms, int n, double fl)
{
    for (int i = 0; i < n; i++)
        bench_put(out, cap, at, "%s%.2f", i == 0 ? "" : i == n - 1 ? " and " : ", ", fl > 0.0 ? ms[i] / fl : 0.0);
}

// Writes the floors of a closing line and the ratio of each of the n figures to them:
// "(floor: clear+swap 1.00 ms; 2.00 and 3.00 times it)", and with a post-pass floor
// (post > 0) "(floors: clear+swap 1.00 ms, a whole frame of clear, post pass and swap
// 1.50 ms; 2.00 and 1.33 times them)" for one figure, "...; 2.00 and 3.00 times the
// first, 1.33 and 2.00 times the second)" for more.
static inline const char *bench_floors(char *out, size_t cap, const double *ms, int n, double clear,
                                       double post = 0.0)
{
    size_t at = 0;
    if (post <= 0.0) {
        bench_put(out, cap, &at, "(floor: clear+swap %.2f ms; ", clear);
        bench_ratios(out, cap, &at, ms, n, clear);
        bench_put(out, cap, &at, " times it)");
        return out;
    }
    bench_put(out, cap, &at, "(floors: clear+swap %.2f ms, a whole frame of clear, post pass and swap %.2f ms; ",
              clear, post);
    bench_ratios(out, cap, &at, ms, n, clear);
    bench_put(out, cap, &at, n == 1 ? " and " : " times the first, ");
    bench_ratios(out, cap, &at, ms, n, post);
    bench_put(out, cap, &at, n == 1 ? " times them)" : " times the second)");
    return out;
}

// Runs the benchmark once more on two rasteriser threads, as on the smallest machine,
// in a fresh process (llvmpipe reads LP_NUM_THREADS at start); returns its exit status.
// A run that already names its thread count (lp not NULL) is not repeated: 0.
static inline int bench_again_on_two_threads(char **argv, const char *lp)
{
    if (lp) return 0;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("LP_NUM_THREADS", "2", 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int st = 0;
    if (pid > 0) waitpid(pid, &st, 0);
    return pid > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : 1;
}
