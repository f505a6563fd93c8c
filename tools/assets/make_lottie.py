#!/usr/bin/env python3
"""Writes the console's four Lottie animations to assets/lottie/:

  empty.json            an empty laundry basket bobbing gently (empty lists)
  info.json             a pulsing "i" in a circle with a soft ripple (door check)
  washing_machine.json  a washer whose drum turns the laundry, with rising bubbles
  congratulations.json  a check mark that pops in with confetti (payment complete)

Qt 6.4's Lottie player reads only the older keyframe form: each segment carries its
start "s" and end "e" values and the easing "o"/"i" as one-element arrays, and the last
keyframe is a bare {"t": N}. Its player also interpolates an animated position ("p")
along one path over the whole property range, so a position here is animated only
with a single segment (two keyframes); anything with more steps moves by scale,
rotation or opacity, which it interpolates per segment correctly. Colours are never
animated (the player mis-times multi-segment colours). Only shape layers with
groups, ellipses, rectangles, paths, fills, strokes and transforms are used.

Standard library only; the output is deterministic.
"""
import json
import math
import os
import random

FPS = 60
SIZE = 200

BLUE = "#005896"
BLUE_LIGHT = "#e3eff7"
TEAL = "#2bb3c0"
WHITE = "#ffffff"
GREY = "#c9d3db"
INK = "#07000c"
GREEN = "#2fb56a"
AMBER = "#f5b82e"
CORAL = "#f26b5b"
VIOLET = "#676ded"

EASE_IN_OUT = ({"x": [0.42], "y": [0]}, {"x": [0.58], "y": [1]})
EASE_OUT = ({"x": [0.15], "y": [0.6]}, {"x": [0.3], "y": [1]})
EASE_IN = ({"x": [0.5], "y": [0]}, {"x": [0.85], "y": [0.6]})
LINEAR = ({"x": [0], "y": [0]}, {"x": [1], "y": [1]})


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


def val(v):
    return v if isinstance(v, list) else [v]


def static(v):
    return {"a": 0, "k": v}


def anim(keys, ease=EASE_IN_OUT):
    """keys: [(frame, value), ...]; one segment between each pair, the last frame closes."""
    ks = []
    for (t0, v0), (_, v1) in zip(keys, keys[1:]):
        o, i = ease
        ks.append({"t": t0, "s": val(v0), "e": val(v1), "o": o, "i": i})
    ks.append({"t": keys[-1][0]})
    return {"a": 1, "k": ks}


def move(t0, p0, t1, p1, ease=EASE_IN_OUT):
    """A position in one segment: the only form the player moves correctly."""
    return anim([(t0, p0), (t1, p1)], ease)


def tr(p=(0, 0), a=(0, 0), s=(100, 100), r=0, o=100):
    def prop(v):
        return v if isinstance(v, dict) else static(list(v) if isinstance(v, tuple) else v)
    return {"ty": "tr", "p": prop(p), "a": prop(a), "s": prop(s), "r": prop(r), "o": prop(o),
            "sk": static(0), "sa": static(0), "nm": "Transform"}


def fill(colour, o=100):
    return {"ty": "fl", "c": static(rgba(colour)), "o": o if isinstance(o, dict) else static(o), "r": 1, "nm": "Fill"}


def stroke(colour, w, o=100):
    return {"ty": "st", "c": static(rgba(colour)), "o": o if isinstance(o, dict) else static(o),
            "w": static(w), "lc": 2, "lj": 2, "ml": 4, "nm": "Stroke"}


def ellipse(cx, cy, w, h=None):
    return {"ty": "el", "p": static([cx, cy]), "s": static([w, w if h is None else h]), "d": 1, "nm": "Ellipse"}


def rect(cx, cy, w, h, r=0):
    return {"ty": "rc", "p": static([cx, cy]), "s": static([w, h]), "r": static(r), "d": 1, "nm": "Rect"}


def path(points, closed=False, tangents=None):
    """points: [(x, y), ...]; tangents: optional [((ix, iy), (ox, oy)), ...] relative to each point."""
    tangents = tangents or [((0, 0), (0, 0))] * len(points)
    return {"ty": "sh", "d": 1, "nm": "Path", "ks": static({
        "c": closed, "v": [list(p) for p in points],
        "i": [list(t[0]) for t in tangents], "o": [list(t[1]) for t in tangents]})}


def group(name, items, transform=None):
    return {"ty": "gr", "nm": name, "it": items + [transform or tr()]}


def layer(name, index, shapes, frames, ks=None):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "bm": 0,
            "ks": ks or {"o": static(100), "r": static(0), "p": static([0, 0, 0]),
                         "a": static([0, 0, 0]), "s": static([100, 100, 100])},
            "shapes": shapes, "ip": 0, "op": frames, "st": 0}


def composition(name, frames, layers):
    # The first layer in the list is drawn on top; callers list them front to back.
    for i, lay in enumerate(layers, start=1):
        lay["ind"] = i
    return {"v": "5.5.2", "fr": FPS, "ip": 0, "op": frames, "w": SIZE, "h": SIZE, "nm": name,
            "ddd": 0, "assets": [], "layers": layers}


def rounded_box_path(x0, y0, x1, y1, r):
    """A closed rounded rectangle as a path, for shapes that need a path (no per-corner radius in rc)."""
    k = 0.5523 * r
    pts = [(x0 + r, y0), (x1 - r, y0), (x1, y0 + r), (x1, y1 - r), (x1 - r, y1), (x0 + r, y1), (x0, y1 - r), (x0, y0 + r)]
    tan = [((-k, 0), (0, 0)), ((0, 0), (k, 0)), ((0, -k), (0, 0)), ((0, 0), (0, k)),
           ((k, 0), (0, 0)), ((0, 0), (-k, 0)), ((0, k), (0, 0)), ((0, 0), (0, -k))]
    return path(pts, True, tan)


# --- empty: a basket that bobs over a breathing shadow ------------------------------------

def make_empty():
    n = 120  # 2 s
    def basket_shapes():
        body = group("Basket", [
            path([(60, 92), (140, 92), (131, 148), (69, 148)], True),
            stroke(BLUE, 5), fill(BLUE_LIGHT),
        ])
        weave = group("Weave", [
            path([(83, 102), (86, 140)]), path([(100, 102), (100, 140)]), path([(117, 102), (114, 140)]),
            path([(68, 121), (132, 121)]),
            stroke(BLUE, 3, 55),
        ])
        grips = group("Grips", [rect(70, 90, 12, 4, 2), rect(130, 90, 12, 4, 2), fill(BLUE)])
        rim = group("Rim", [rect(100, 90, 96, 14, 7), stroke(BLUE, 5), fill(WHITE)])
        return [grips, rim, weave, body]

    # The basket rises and falls 10 px, rocking a little; each half of the bob is a layer of its
    # own so that every position stays a single segment.
    half = n // 2
    tilt = anim([(0, 0), (30, -3), (60, 0), (90, 3), (n, 0)])
    up = layer("Basket rising", 0, [group("Basket", basket_shapes(), tr(
        p=move(0, [100, 125], half, [100, 115]), a=(100, 120), r=tilt))], half)
    down = layer("Basket falling", 0, [group("Basket", basket_shapes(), tr(
        p=move(half, [100, 115], n, [100, 125]), a=(100, 120), r=tilt))], n)
    down["ip"] = half + 1
    shadow = layer("Shadow", 0, [group("Shadow", [ellipse(0, 0, 80, 12), fill(BLUE, 18)], tr(
        p=(100, 168), s=anim([(0, [100, 100]), (half, [76, 76]), (n, [100, 100])]),
        o=anim([(0, 100), (half, 55), (n, 100)])))], n)
    return composition("empty", n, [up, down, shadow])


# --- info: a pulsing i in a circle with a ripple --------------------------------------------

def make_info():
    n = 120  # 2 s
    ripple = layer("Ripple", 0, [group("Ring", [ellipse(0, 0, 120), stroke(BLUE, 4)], tr(
        p=(100, 100), s=anim([(0, [100, 100]), (70, [150, 150]), (n, [150, 150])], EASE_OUT),
        o=anim([(0, 70), (70, 0), (n, 0)], EASE_OUT)))], n)
    # Scale is animated on a group: the player ignores an animated scale on the layer itself.
    badge = layer("Badge", 0, [group("Badge", [
        group("Letter", [
            group("Dot", [ellipse(0, -30, 18), fill(WHITE)]),
            group("Stem", [rect(0, 12, 16, 50, 8), fill(WHITE)]),
        ]),
        group("Disc", [ellipse(0, 0, 120), fill(BLUE)]),
        group("Halo", [ellipse(0, 0, 136), fill(BLUE, 14)]),
    ], tr(p=(100, 100), s=anim([(0, [100, 100]), (18, [108, 108]), (40, [100, 100]), (n, [100, 100])])))], n)
    return composition("info", n, [badge, ripple])


# --- washing machine: the drum turns the laundry, bubbles rise ------------------------------

def make_washing_machine():
    n = 120  # 2 s: one full turn of the drum
    rnd = random.Random(5)
    cx, cy = 100, 112
    laundry = group("Laundry", [
        group("Shirt", [path([(-26, 4), (-6, -10), (12, -2), (-4, 16)], True,
                             [((0, 6), (0, -6)), ((-8, 0), (8, 0)), ((0, -6), (0, 6)), ((8, 0), (-8, 0))]),
                        fill(CORAL)]),
        group("Sock", [rect(14, 18, 22, 10, 5), fill(AMBER)], tr(r=-30, p=(0, 0))),
        group("Towel", [rect(6, -20, 24, 12, 4), fill(VIOLET)], tr(r=20)),
        group("Water", [ellipse(0, 0, 62), fill(TEAL, 45)]),
    ], tr(p=(cx, cy), r=anim([(0, 0), (n, 360)], LINEAR)))
    glass = group("Glass", [
        group("Shine", [path([(-18, -20), (-6, -27)], False, [((0, 0), (-4, 4)), ((-6, 0), (0, 0))]),
                        stroke(WHITE, 4, 80)], tr(p=(cx, cy))),
    ])
    door = group("Door", [
        group("Rim", [ellipse(cx, cy, 74), stroke(BLUE, 6)]),
        group("Ring", [ellipse(cx, cy, 90), stroke(GREY, 5)]),
        group("Back", [ellipse(cx, cy, 72), fill("#f4fafd")]),
    ])
    panel = group("Panel", [
        group("Display", [rect(116, 56, 34, 12, 4), fill(BLUE)]),
        group("Dots", [ellipse(62, 56, 7), ellipse(76, 56, 7), fill(TEAL)]),
        group("Line", [path([(44, 70), (156, 70)]), stroke(BLUE, 4)]),
    ])
    body = group("Body", [rect(100, 106, 112, 132, 14), stroke(BLUE, 6), fill(WHITE)])
    feet = group("Feet", [rect(64, 174, 14, 8, 3), rect(136, 174, 14, 8, 3), fill(BLUE)])

    # A faint rock of the cabinet as the drum turns.
    rock = anim([(0, 0), (15, -1), (30, 0), (45, 1), (60, 0), (75, -1), (90, 0), (105, 1), (n, 0)])
    washer = layer("Washer", 0, [glass, laundry, door, panel, body, feet], n, ks={
        "o": static(100), "r": rock, "p": static([100, 178, 0]), "a": static([100, 178, 0]),
        "s": static([100, 100, 100])})

    bubbles = []
    count = 8
    for k in range(count):
        start = k * n // count + rnd.randint(0, 6)
        life = rnd.randint(44, 58)
        x0 = rnd.uniform(62, 138)
        x1 = x0 + rnd.uniform(-14, 14)
        y0 = rnd.uniform(84, 100)
        y1 = rnd.uniform(12, 30)
        r = rnd.uniform(7, 13)
        # A bubble still rising when the loop ends also gets a twin that is mid-flight at frame 0,
        # so the loop has no seam.
        for begin in (start, start - n) if start + life > n else (start,):
            bubbles.append(layer(f"Bubble {k}", 0, [group("Bubble", [
                ellipse(0, 0, r), stroke(TEAL, 2.5), fill(WHITE, 70)], tr(
                    p=move(begin, [x0, y0], begin + life, [x1, y1], EASE_OUT),
                    s=anim([(begin, [40, 40]), (begin + 12, [100, 100]), (begin + life, [112, 112])], EASE_OUT),
                    o=anim([(begin, 0), (begin + 8, 100), (begin + life - 16, 100), (begin + life, 0)])))], n))
    return composition("washing_machine", n, bubbles + [washer])


# --- congratulations: a check pops in, confetti bursts -------------------------------------

def make_congratulations():
    n = 180  # 3 s: pop and burst, then a calm hold before the next loop
    rnd = random.Random(11)
    # From 30 %: the player draws a group scaled to (almost) nothing at full size instead.
    pop = anim([(0, [30, 30]), (16, [116, 116]), (28, [96, 96]), (36, [100, 100]), (90, [100, 100]),
                (120, [104, 104]), (150, [100, 100]), (n, [100, 100])], EASE_OUT)
    # Scale is animated on a group: the player ignores an animated scale on the layer itself.
    check = layer("Check", 0, [group("Badge", [
        group("Tick", [path([(-22, 2), (-7, 17), (24, -15)]), stroke(WHITE, 11)],
              tr(o=anim([(0, 0), (10, 0), (18, 100), (n, 100)]))),
        group("Disc", [ellipse(0, 0, 96), fill(GREEN)]),
    ], tr(p=(100, 100), s=pop))], n)
    ring = layer("Ring", 0, [group("Ring", [ellipse(0, 0, 96), stroke(GREEN, 4)], tr(
        p=(100, 100), s=anim([(0, [100, 100]), (10, [100, 100]), (52, [168, 168]), (n, [168, 168])], EASE_OUT),
        o=anim([(0, 0), (10, 80), (52, 0), (n, 0)], EASE_OUT)))], n)

    confetti = []
    colours = [BLUE, TEAL, AMBER, CORAL, VIOLET, GREEN]
    count = 18
    for k in range(count):
        ang = 2 * math.pi * k / count + rnd.uniform(-0.12, 0.12)
        dist = rnd.uniform(62, 92)
        start = 10 + rnd.randint(0, 6)
        end = start + rnd.randint(50, 70)
        x1, y1 = 100 + dist * math.cos(ang), 100 + dist * math.sin(ang) + 10
        x0, y0 = 100 + 34 * math.cos(ang), 100 + 34 * math.sin(ang)
        shape = ellipse(0, 0, rnd.uniform(7, 10)) if k % 2 else rect(0, 0, rnd.uniform(5, 7), rnd.uniform(10, 13), 2)
        spin = rnd.choice([-1, 1]) * rnd.randint(180, 400)
        confetti.append(layer(f"Confetti {k}", 0, [group("Piece", [shape, fill(colours[k % len(colours)])], tr(
            p=move(start, [x0, y0], end, [x1, y1], EASE_OUT),
            r=anim([(start, 0), (end, spin)], EASE_OUT),
            s=anim([(start, [40, 40]), (start + 10, [100, 100]), (end, [100, 100])], EASE_OUT),
            o=anim([(start, 0), (start + 4, 100), (end - 22, 100), (end, 0)])))], n))
    return composition("congratulations", n, [check] + confetti + [ring])


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "lottie")
    os.makedirs(root, exist_ok=True)
    for name, make in (("empty", make_empty), ("info", make_info),
                       ("washing_machine", make_washing_machine), ("congratulations", make_congratulations)):
        with open(os.path.join(root, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(make(), out, separators=(",", ":"))
            out.write("\n")


if __name__ == "__main__":
    main()
