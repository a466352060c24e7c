// app_test_gl.cpp -- the game's test switches, read once at start from the environment.
// KORVA_TEST_CLOCK=1 steps the game clock by exactly 1/60 s per drawn frame (the sound
// follows that clock too); KORVA_EVENTS and KORVA_SHOT_ON name events whose "[event]"
// lines are printed, and for KORVA_SHOT_ON the frame that shows each one is written as
// event_<name>_<n>.ppm. Without the switches a frame costs one flag test here.
#include <GL/glew.h>
#include "app/app_gl.h"
#include "app/app_state.h"
#include "campaign/campaign.h"
#include "render/render.h"
#include "platform/platform.h"
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TEST_DT        (1.0f / 60.0f)       // s, one frame of the test clock
#define EVENT_PENDING  32                   // pictures of one event waiting for their frame
#define EVENT_DELAY_MAX 600                 // frames a picture may lag its event

// what a test can wait for; the names are those of the switches' lists
enum { EV_MSG, EV_BURST, EV_FLASH, EV_GUNS, EV_STATE, EV_SECOND, EV_FRAME, EV_PAD, EV_COUNT };
static const char *EVENT_NAMES[EV_COUNT] = { "msg", "burst", "flash", "guns", "state", "second", "frame", "pad" };
static const char *STATE_NAMES[5] = { "menu", "playing", "paused", "shot_down", "over" };
static_assert(GS_OVER == 4, "one name per game state");

struct EventWatch {
    int  lines;                             // its "[event]" lines are printed
    int  shot;                              // and the frames that show it are written
    int  delay;                             // frames from the event to the one written
    int  count;                             // events so far, the first is 1
    int  ndue;
    long dueFrame[EVENT_PENDING];           // frame to write, event number
    int  dueNum[EVENT_PENDING];
};

int           testClock;                    // KORVA_TEST_CLOCK=1
static int    watching;                     // any event named in the lists
static EventWatch watch[EV_COUNT];
static long   frameNo;                      // frames begun, the first is 1
static double testSeconds;                  // the test clock, summed in double
static float  lastFlash;
static int    lastAmmo = -1;
static int    lastState = -1;
static long   lastSecond;
static unsigned char *shotBuf;              // header and rows of one picture
static size_t shotCap;

// "name[+frames],..." into the watch table; shots says whether pictures are wanted
static void parse_events(const char *list, int shots)
{
    while (list && *list) {
        const char *end = strchr(list, ',');
        size_t n = end ? (size_t)(end - list) : strlen(list);
        char item[32];
        if (n >= sizeof item) n = sizeof item - 1;
        memcpy(item, list, n);
        item[n] = 0;
        int delay = 0;
        char *plus = strchr(item, '+');
        if (plus) {
            *plus = 0;
            delay = atoi(plus + 1);
            if (delay < 0) delay = 0;
            if (delay > EVENT_DELAY_MAX) delay = EVENT_DELAY_MAX;
        }
        int found = 0;
        for (int e = 0; e < EV_COUNT; e++)
            if (!strcmp(item, EVENT_NAMES[e])) {
                watch[e].lines = 1;
                if (shots) { watch[e].shot = 1; watch[e].delay = delay; }
                watching = found = 1;
            }
        if (!found && item[0]) printf("[event] unknown event '%s' ignored\n", item);
        list = end ? end + 1 : NULL;
    }
}

void test_switches_init(void)
{
    const char *c = sys_env("KORVA_TEST_CLOCK");
    testClock = c && !strcmp(c, "1");
    parse_events(sys_env("KORVA_EVENTS"), 0);
    parse_events(sys_env("KORVA_SHOT_ON"), 1);
    if (testClock) printf("[TRACE] test clock: 1/60 s per frame\n");
    fflush(stdout);
}

float test_frame_begin(float dt)
{
    frameNo++;
    if (testClock) dt = TEST_DT;
    testSeconds += dt;
    return dt;
}

double test_clock_seconds(void) { return testSeconds; }

// One event: its line, and its picture queued for the frame delay frames on.
static void event_note(int e, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void event_note(int e, const char *fmt, ...)
{
    EventWatch *w = &watch[e];
    if (!w->lines) return;
    w->count++;
    char detail[200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(detail, sizeof detail, fmt, ap);
    va_end(ap);
    printf("[event] %s %d frame %ld clock %.3f%s%s\n", EVENT_NAMES[e], w->count, frameNo,
           gtime, detail[0] ? " " : "", detail);
    fflush(stdout);
    if (!w->shot) return;
    if (w->ndue == EVENT_PENDING) {
        printf("[event] %s %d shot skipped: %d pictures wait already\n", EVENT_NAMES[e], w->count, EVENT_PENDING);
        fflush(stdout);
        return;
    }
    w->dueFrame[w->ndue] = frameNo + w->delay;
    w->dueNum[w->ndue] = w->count;
    w->ndue++;
}

void test_event_message(const char *line)
{
    if (watching) event_note(EV_MSG, "%s", line);
}

void test_event_pad(const char *name)
{
    if (watching) event_note(EV_PAD, "%s", name);
}

void test_event_burst(const float at[3], float size)
{
    if (!watching) return;
    float dx = at[0] - camPos[0], dy = at[1] - camPos[1], dz = at[2] - camPos[2];
    event_note(EV_BURST, "size %.2f dist %.0f", size, sqrtf(dx * dx + dy * dy + dz * dz));
}

// The frame as shown, bottom row last, into event_<name>_<n>.ppm.
static void write_picture(int e, int num)
{
    char head[32], path[64];
    int hn = snprintf(head, sizeof head, "P6\n%d %d\n255\n", W, H);
    size_t row = (size_t)W * 3, need = (size_t)hn + row * H + row;
    if (need > shotCap) {
        unsigned char *b = (unsigned char *)realloc(shotBuf, need);
        if (!b) { printf("[event] no memory for a %dx%d picture\n", W, H); return; }
        shotBuf = b;
        shotCap = need;
    }
    GLint fb = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    unsigned char *px = shotBuf + hn, *spare = px + row * H;
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)fb);
    for (int y = 0; y < H / 2; y++) {       // GL's rows run bottom up
        memcpy(spare, px + row * y, row);
        memcpy(px + row * y, px + row * (H - 1 - y), row);
        memcpy(px + row * (H - 1 - y), spare, row);
    }
    memcpy(shotBuf, head, (size_t)hn);
    snprintf(path, sizeof path, "event_%s_%d.ppm", EVENT_NAMES[e], num);
    if (sys_write_file_atomic(path, shotBuf, (size_t)hn + row * H))
        printf("[event] %s %d shot %s frame %ld\n", EVENT_NAMES[e], num, path, frameNo);
    else
        printf("[event] %s %d shot failed: %s not written\n", EVENT_NAMES[e], num, path);
    fflush(stdout);
}

void test_frame_end(void)
{
    if (!watching) return;
    if (dmgFlash > lastFlash + 0.01f) event_note(EV_FLASH, "level %.2f", dmgFlash);
    lastFlash = dmgFlash;
    int flying = gameState == GS_PLAYING && me.alive;
    if (flying && lastAmmo >= 0 && me.ammo < lastAmmo) event_note(EV_GUNS, "rounds %d", me.ammo);
    lastAmmo = flying ? me.ammo : -1;
    if (gameState != lastState && gameState >= 0 && gameState <= GS_OVER)
        event_note(EV_STATE, "%s", STATE_NAMES[gameState]);
    lastState = gameState;
    long sec = (long)floorf(gtime);
    if (sec > lastSecond) event_note(EV_SECOND, "%s", "");
    lastSecond = sec;
    event_note(EV_FRAME, "%s", "");
    for (int e = 0; e < EV_COUNT; e++) {
        EventWatch *w = &watch[e];
        for (int i = 0; i < w->ndue;) {
            if (w->dueFrame[i] > frameNo) { i++; continue; }
            write_picture(e, w->dueNum[i]);
            w->ndue--;
            w->dueFrame[i] = w->dueFrame[w->ndue];
            w->dueNum[i] = w->dueNum[w->ndue];
        }
    }
}
