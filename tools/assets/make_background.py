#!/usr/bin/python3
"""Paints the console's background picture: a row of front-loading washers in a bright
laundromat, seen with a shallow depth of field, and writes two JPEGs:

  assets/images/background.jpg          the picture (1920x1200)
  assets/images/background_blurred.jpg  the same picture under the frosted veil's blur (960x600),
                                        done once here so the screen never blurs per frame

Needs Pillow and NumPy (Debian: python3-pil python3-numpy); only run by hand, the
JPEGs are committed. Seeded, so a run gives the same picture again.
"""
import os
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

W, H = 1920, 1200
SS = 2  # supersampling for smooth edges before the depth-of-field blur
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "images")


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical_gradient(w, h, stops):
    """stops: [(position 0..1, (r, g, b)), ...]"""
    ys = np.linspace(0.0, 1.0, h)
    img = np.zeros((h, w, 3), dtype=np.float32)
    for c in range(3):
        col = np.interp(ys, [p for p, _ in stops], [rgb[c] for _, rgb in stops])
        img[:, :, c] = col[:, None]
    return img


def washer(draw, x, y, w, h, s):
    """One front-loader with its top-left corner at (x, y), all in supersampled pixels."""
    r = int(0.06 * w)
    # Body with a faint shadow line at the bottom, and the control strip on top.
    draw.rounded_rectangle((x + 6 * s, y + 10 * s, x + w + 6 * s, y + h + 10 * s), r, fill=(150, 170, 185))
    draw.rounded_rectangle((x, y, x + w, y + h), r, fill=(242, 246, 249))
    strip = int(0.17 * h)
    draw.rounded_rectangle((x, y, x + w, y + strip), r, fill=(226, 233, 239))
    draw.rectangle((x, y + strip - r, x + w, y + strip), fill=(226, 233, 239))
    # Detergent drawer, a small display and a dial.
    draw.rounded_rectangle((x + 0.07 * w, y + 0.045 * h, x + 0.38 * w, y + 0.125 * h), 6 * s, fill=(210, 219, 227))
    draw.rounded_rectangle((x + 0.50 * w, y + 0.055 * h, x + 0.68 * w, y + 0.115 * h), 5 * s, fill=(38, 88, 120))
    draw.rounded_rectangle((x + 0.52 * w, y + 0.07 * h, x + 0.60 * w, y + 0.10 * h), 3 * s, fill=(120, 220, 230))
    cx, cy, dr = x + 0.83 * w, y + 0.085 * h, 0.055 * w
    draw.ellipse((cx - dr, cy - dr, cx + dr, cy + dr), fill=(200, 210, 218))
    draw.ellipse((cx - dr * 0.7, cy - dr * 0.7, cx + dr * 0.7, cy + dr * 0.7), fill=(236, 241, 245))
    # The round door: chrome ring, dark rim, tinted glass, a drum glimpse and a highlight.
    cx, cy = x + w / 2, y + strip + (h - strip) * 0.48
    R = 0.36 * w
    draw.ellipse((cx - R * 1.12, cy - R * 1.12, cx + R * 1.12, cy + R * 1.12), fill=(214, 223, 231))
    draw.ellipse((cx - R, cy - R, cx + R, cy + R), fill=(170, 184, 196))
    draw.ellipse((cx - R * 0.93, cy - R * 0.93, cx + R * 0.93, cy + R * 0.93), fill=(46, 78, 100))
    draw.ellipse((cx - R * 0.80, cy - R * 0.80, cx + R * 0.80, cy + R * 0.80), fill=(58, 110, 135))
    draw.ellipse((cx - R * 0.62, cy - R * 0.40, cx + R * 0.62, cy + R * 0.78), fill=(90, 160, 180))
    draw.ellipse((cx - R * 0.55, cy - R * 0.80, cx + R * 0.05, cy - R * 0.30), fill=(170, 220, 232))
    # Door handle on the right of the ring.
    draw.rounded_rectangle((cx + R * 1.02, cy - R * 0.22, cx + R * 1.16, cy + R * 0.22), 4 * s, fill=(190, 201, 210))


def main():
    rnd = random.Random(20240615)
    w, h = W * SS, H * SS
    s = SS

    # Room: light ceiling, teal-tinted wall, a pale floor.
    base = vertical_gradient(w, h, [
        (0.00, (236, 246, 250)),
        (0.30, (214, 236, 242)),
        (0.70, (190, 222, 232)),
        (0.78, (208, 222, 230)),
        (1.00, (236, 240, 244)),
    ])
    img = Image.fromarray(base.clip(0, 255).astype(np.uint8), "RGB")
    draw = ImageDraw.Draw(img)

    # Ceiling light panels, seen from below, to give the room depth.
    for i in range(5):
        px = int((0.08 + i * 0.2) * w)
        draw.rounded_rectangle((px, int(0.03 * h), px + int(0.13 * w), int(0.055 * h)), 8 * s, fill=(252, 254, 255))

    # A row of washers standing on the floor line, slightly varied as real machines are.
    floor = int(0.80 * h)
    mw, mh = int(0.155 * w), int(0.40 * h)
    gap = int(0.012 * w)
    start = -int(0.06 * w)
    x = start
    while x < w:
        jitter = rnd.randint(-4, 4) * s
        washer(draw, x, floor - mh + jitter, mw, mh, s)
        x += mw + gap

    # Soft reflections of the doors on a polished floor.
    refl = img.crop((0, floor - mh, w, floor)).transpose(Image.FLIP_TOP_BOTTOM)
    refl = refl.resize((w, int(mh * 0.5)))
    refl_arr = np.asarray(refl, dtype=np.float32)
    fade = np.linspace(0.22, 0.0, refl_arr.shape[0])[:, None, None]
    floor_arr = np.asarray(img, dtype=np.float32)
    y0 = floor + 8 * s
    y1 = min(h, y0 + refl_arr.shape[0])
    floor_arr[y0:y1] = floor_arr[y0:y1] * (1 - fade[: y1 - y0]) + refl_arr[: y1 - y0] * fade[: y1 - y0]
    img = Image.fromarray(floor_arr.clip(0, 255).astype(np.uint8), "RGB")

    img = img.resize((W, H), Image.LANCZOS)
    # Shallow depth of field: the machines are out of focus behind the console's panel.
    img = img.filter(ImageFilter.GaussianBlur(5))

    # Bokeh: soft discs of window light in white, cyan and pale blue, added as light.
    arr = np.asarray(img, dtype=np.float32)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    palette = [(255, 255, 255), (200, 245, 250), (185, 225, 255), (220, 250, 240)]
    for _ in range(46):
        cx = rnd.uniform(-0.05, 1.05) * W
        cy = rnd.choice([rnd.uniform(0.0, 0.45), rnd.uniform(0.0, 0.9)]) * H
        r = rnd.uniform(30, 120)
        a = rnd.uniform(0.10, 0.32)
        col = np.array(rnd.choice(palette), dtype=np.float32)
        x0, x1 = int(max(0, cx - r - 4)), int(min(W, cx + r + 4))
        y0, y1 = int(max(0, cy - r - 4)), int(min(H, cy + r + 4))
        if x0 >= x1 or y0 >= y1:
            continue
        d = np.sqrt((xx[y0:y1, x0:x1] - cx) ** 2 + (yy[y0:y1, x0:x1] - cy) ** 2)
        # A flat disc with a slightly brighter rim and a soft edge, like a real lens.
        edge = np.clip((r - d) / 3.0, 0.0, 1.0)
        rim = 1.0 + 0.35 * np.clip(1.0 - np.abs(d - (r - 6)) / 6.0, 0.0, 1.0)
        alpha = (a * edge * rim)[:, :, None]
        region = arr[y0:y1, x0:x1]
        arr[y0:y1, x0:x1] = region + (col - region) * alpha

    # Gentle vignette and a little film grain, so it reads as a photograph.
    v = ((xx / W - 0.5) ** 2 + (yy / H - 0.5) ** 2) ** 0.5
    arr *= (1.0 - 0.18 * np.clip(v - 0.25, 0, 1))[:, :, None]
    noise = np.random.default_rng(7).normal(0.0, 2.2, (H, W, 1)).astype(np.float32)
    arr += noise
    img = Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB").filter(ImageFilter.GaussianBlur(0.6))

    os.makedirs(ROOT, exist_ok=True)
    img.save(os.path.join(ROOT, "background.jpg"), quality=85, optimize=True, progressive=True)
    # The veil's frost: strong enough that nothing in the picture competes with the panel's text.
    # Stored at half size: once blurred it has no detail a full-size copy would keep, and the
    # smaller texture saves about 7 MB of memory on screen; the scene graph scales it up smoothly.
    blurred = img.filter(ImageFilter.GaussianBlur(24)).resize((W // 2, H // 2), Image.LANCZOS)
    blurred.save(os.path.join(ROOT, "background_blurred.jpg"), quality=85, optimize=True, progressive=True)


if __name__ == "__main__":
    main()
