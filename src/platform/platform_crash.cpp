// platform_crash.cpp -- the step marker that the crash log names, and the allocation-free
// text, decimal and hex formatters the crash handlers of every system use.
#include "platform/platform.h"
#include <string.h>

char g_step[96] = "boot";

void setstep(const char *s)
{
    int n = 0;
    while (n < 94 && s[n]) { g_step[n] = s[n]; n++; }
    g_step[n] = 0;
}

// Appends v in upper-case hex without leading zeros; digits past byte 2047 are dropped.
void cathex(char *buf, int *len, unsigned long long v)
{
    char tmp[16];
    int n = 0;
    do { tmp[n++] = "0123456789ABCDEF"[v & 15]; v >>= 4; } while (v);
    while (n > 0) {
        if (*len < 2047) buf[(*len)++] = tmp[n - 1];
        n--;
    }
    if (*len < 2048) buf[*len] = 0;
}

// Appends s; the text stops at byte 2046.
void catstr(char *buf, int *len, const char *s)
{
    while (*s && *len < 2046) buf[(*len)++] = *s++;
    buf[*len] = 0;
}

// Appends v in decimal; the text stops at byte 2046.
void catdec(char *buf, int *len, unsigned v)
{
    char tmp[12];
    int n = 0;
    do { tmp[n++] = (char)('0' + v % 10); v /= 10; } while (v);
    while (n > 0 && *len < 2046) buf[(*len)++] = tmp[--n];
    buf[*len] = 0;
}

// The abort handlers' line, "ABORT step=<step>\r\n", into buf (2048 bytes); its length.
int abort_text(char *buf)
{
    int len = 0;
    buf[0] = 0;
    catstr(buf, &len, "ABORT step=");
    catstr(buf, &len, g_step);
    catstr(buf, &len, "\r\n");
    return len;
}
