#!/usr/bin/env python3
"""The four quality levels of lumora in window pictures of the real game, measured
against the grading's own numbers. Pictures of the same parked scene:

    plugin_lumora_levels.py VANILLA LEVEL0 LEVEL1 LEVEL2 LEVEL3 LEVEL0_AGAIN

VANILLA is the game without the plug-in, LEVEL0..LEVEL3 the game with it after each F11,
LEVEL0_AGAIN the picture after the press that wraps round to 0. Each level's picture
is worked out from the level-0 one pixel by pixel (the bloom taken from the pixel's own
bright part, right wherever the picture is smooth) and compared by quantiles over a
grid of pixels, so the few things that move between the pictures (aircraft taxiing,
the radar sweep, new message lines) do not count. One line per measurement; a line
beginning with FAIL and exit code 1 when a level does not look as it should.
"""
import math
import subprocess
import sys

W, H = 1280, 720
HAZE = (0.72, 0.76, 0.84)
LIFT = (1.0, 0.98, 0.94)


def load(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    if len(raw) != W * H * 3:
        sys.exit("FAIL: %s is not a %d x %d picture" % (path, W, H))
    return raw


def px(img, x, y):
    i = (y * W + x) * 3
    return (img[i] / 255.0, img[i + 1] / 255.0, img[i + 2] / 255.0)


def lum(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def filmic(c):
    """The filmic curve mixed in at 0.65, one channel."""
    a = 1.02 * c
    a = a * (2.51 * a + 0.03) / (a * (2.43 * a + 0.59) + 0.14)
    return c + (a - c) * 0.65


def uv(x, y):
    """Texture coordinates of a pixel counted from the top left: v = 0 at the bottom."""
    return (x + 0.5) / W, (H - y - 0.5) / H


def vignette(x, y):
    u, v = uv(x, y)
    return 1.0 - 0.1 * ((u - 0.5) ** 2 + (v - 0.5) ** 2)


def level1(img, x, y):
    g = vignette(x, y)
    return [filmic(k) * g for k in px(img, x, y)]


def level2(img, x, y):
    c = px(img, x, y)
    nb = (px(img, x + 1, y), px(img, x - 1, y), px(img, x, y + 1), px(img, x, y - 1))
    s = [c[k] + (c[k] - sum(n[k] for n in nb) / 4.0) * 0.35 for k in range(3)]
    lift = min(max(lum(s), 0.0), 1.0) ** 4 * 0.10
    bright = smoothstep(0.55, 1.15, lum(c))
    g = vignette(x, y)
    return [filmic(s[k] + lift * LIFT[k] + 0.18 * c[k] * bright) * g for k in range(3)]


def hazed(c, y):
    k = 0.10 * math.exp(-5.0 * uv(0, y)[1])
    return [c[i] + (HAZE[i] - c[i]) * k for i in range(3)]


def off(a, b):
    """Mean distance over the channels, in 8-bit levels."""
    return sum(abs(a[k] - b[k]) for k in range(3)) / 3.0 * 255.0


def quantile(values, q):
    values = sorted(values)
    return values[min(int(len(values) * q), len(values) - 1)]


def grid(y0, y1, step=3):
    for y in range(max(y0, 1), min(y1, H - 1), step):
        for x in range(1, W - 1, step):
            yield x, y


failed = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failed.append(what)


def main():
    vanilla, l0, l1, l2, l3, again = (load(p) for p in sys.argv[1:7])

    # level 0: the game's own picture, and again after the wrap
    d = [off(px(l0, x, y), px(vanilla, x, y)) for x, y in grid(0, H)]
    check(quantile(d, 0.5) <= 1.0 and quantile(d, 0.75) <= 2.0,
          "level 0 is the game's own picture: off the game without the plug-in by %.2f (median), %.2f (75 %%)"
          % (quantile(d, 0.5), quantile(d, 0.75)))
    d = [off(px(again, x, y), px(l0, x, y)) for x, y in grid(0, H)]
    check(quantile(d, 0.75) <= 1.0, "the press after 3 brings level 0 back: off it by %.2f (75 %%)" % quantile(d, 0.75))

    # level 1: the filmic curve and the vignette of the level-0 picture
    d = [off(px(l1, x, y), level1(l0, x, y)) for x, y in grid(0, H)]
    raw = [off(px(l1, x, y), px(l0, x, y)) for x, y in grid(0, H)]
    check(quantile(d, 0.75) <= 1.0 and quantile(raw, 0.5) >= 4.0,
          "level 1 is the tone-mapped, vignetted level 0: off the worked-out picture by %.2f (75 %%), "
          "off level 0 by %.2f (median)" % (quantile(d, 0.75), quantile(raw, 0.5)))
    # the vignette alone: level 1 over the curve without it, 0.95 in the corners, 1 in the middle
    def ratio(x0, y0):
        r = []
        for y in range(y0, y0 + 24, 2):
            for x in range(x0, x0 + 24, 2):
                want = sum(filmic(k) for k in px(l0, x, y))
                if want > 0.3:
                    r.append(sum(px(l1, x, y)) / want)
        return quantile(r, 0.5)
    corners = [ratio(x, y) for x, y in ((0, 0), (W - 24, 0), (0, H - 24), (W - 24, H - 24))]
    middle = ratio(W // 2 - 12 - 200, H // 2 - 12)
    check(all(0.94 <= c <= 0.96 for c in corners) and middle >= 0.99,
          "the vignette: corners at %s of the curve, the middle at %.3f"
          % (" ".join("%.3f" % c for c in corners), middle))

    # level 2: sharpening, highlight lift and bloom before the curve: brighter where bright
    d = [off(px(l2, x, y), level2(l0, x, y)) for x, y in grid(0, H)]
    one = [off(px(l2, x, y), level1(l0, x, y)) for x, y in grid(0, H)]
    lift = [sum(px(l2, x, y)) - sum(level1(l0, x, y)) for x, y in grid(0, H) if lum(px(l0, x, y)) > 0.6]
    check(quantile(d, 0.75) <= 1.5 and quantile(one, 0.5) >= 3.0 and quantile(lift, 0.5) * 85 >= 3.0,
          "level 2 adds highlight lift, bloom and sharpening: off the worked-out picture by %.2f (75 %%), "
          "off level 1's grading by %.2f (median); bright parts %.1f levels brighter"
          % (quantile(d, 0.75), quantile(one, 0.5), quantile(lift, 0.5) * 85))

    # level 3 over level 2. Below 45 % of the height only the haze, strongest at the bottom
    low = int(H * 0.55) + 1
    d = [off(px(l3, x, y), hazed(px(l2, x, y), y)) for x, y in grid(low, H)]
    bottom = [(px(l3, x, y)[2] - px(l2, x, y)[2], hazed(px(l2, x, y), y)[2] - px(l2, x, y)[2])
              for x, y in grid(H - 40, H, 2)]
    got = quantile([b[0] for b in bottom], 0.5) * 255
    want = quantile([b[1] for b in bottom], 0.5) * 255
    check(quantile(d, 0.75) <= 1.0 and want >= 2.5 and abs(got - want) <= 1.5,
          "level 3 below 45 %% of the height is level 2 in the haze: off it by %.2f (75 %%); "
          "the bottom rows' blue up by %.1f levels for %.1f worked out" % (quantile(d, 0.75), got, want))

    # above it the clouds: smooth patches that move sky blue towards a light grey (red up
    # more than blue), told from moving things by their neighbours 4 pixels away changing
    # alike. Counted the same way below 45 %, where there are none.
    def change(x, y):
        c, h = px(l3, x, y), hazed(px(l2, x, y), y)
        return [(c[k] - h[k]) * 255 for k in range(3)]

    def cloudy(y0, y1):
        n = 0
        for x, y in grid(max(y0, 4), min(y1, H - 4), 2):
            if x < 4 or x >= W - 4:
                continue
            c = change(x, y)
            if not (2.0 <= c[0] < 30 and c[0] >= c[2] + 1):
                continue
            if all(max(abs(a - b) for a, b in zip(change(x + dx, y + dy), c)) <= 2.5
                   for dx, dy in ((4, 0), (-4, 0), (0, 4), (0, -4))):
                n += 1
        return n
    up, down = cloudy(0, low), cloudy(low, H)
    check(up >= 300 and down * 10 <= up,
          "level 3 clouds the upper screen only: %d cloud pixels above 45 %% of the height, %d below "
          "(every second pixel each way)" % (up, down))

    sys.exit(1 if failed else 0)


main()
