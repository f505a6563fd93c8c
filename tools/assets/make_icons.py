#!/usr/bin/env python3
"""Writes the console's line icons to assets/icons/*.svg.

One style for all of them: a 24x24 view box, 2-unit black strokes with round caps and
joins, no fill except small dots. Black renders as the theme's near-black as it is,
and any other colour is a tint in QML (the payment buttons draw them white). Only
features Qt SVG's Tiny 1.2 renderer supports are used (no CSS, no masks, no filters).

Standard library only; the gear's teeth are computed, everything else is written out.
"""
import math
import os

HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
        'fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">\n')


def dot(x, y, r=1.25):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="#000" stroke="none"/>'


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def gear_path(teeth=8, tip=10.0, root=7.4, tip_half=7.0, root_half=13.0):
    """A gear outline: flat-topped teeth on arcs, centred on (12, 12)."""
    def at(r, deg):
        a = math.radians(deg)
        return f(12 + r * math.cos(a)), f(12 + r * math.sin(a))

    step = 360.0 / teeth
    parts = []
    for i in range(teeth):
        c = i * step - 90
        x, y = at(root, c - step / 2)
        parts.append(f"{'M' if i == 0 else 'L'}{x} {y}")
        x, y = at(root, c - root_half)
        parts.append(f"A{f(root)} {f(root)} 0 0 1 {x} {y}")
        x, y = at(tip, c - tip_half)
        parts.append(f"L{x} {y}")
        x, y = at(tip, c + tip_half)
        parts.append(f"A{f(tip)} {f(tip)} 0 0 1 {x} {y}")
        x, y = at(root, c + root_half)
        parts.append(f"L{x} {y}")
        x, y = at(root, c + step / 2)
        parts.append(f"A{f(root)} {f(root)} 0 0 1 {x} {y}")
    return "".join(parts) + "Z"


PHONE = '<rect x="6" y="2" width="12" height="20" rx="2.5"/>'

ICONS = {
    "settings": [f'<path d="{gear_path()}"/>', '<circle cx="12" cy="12" r="3"/>'],
    "back": ['<path d="M15 5l-7 7 7 7"/>'],
    "arrow-left": ['<path d="M20 12H4M10 6l-6 6 6 6"/>'],
    "close": ['<path d="M18 6L6 18M6 6l12 12"/>'],
    "success": ['<circle cx="12" cy="12" r="10"/>', '<path d="M7.5 12.5l3 3 6-6.5"/>'],
    "error": ['<circle cx="12" cy="12" r="10"/>', '<path d="M15.2 8.8l-6.4 6.4M8.8 8.8l6.4 6.4"/>'],
    "info": ['<circle cx="12" cy="12" r="10"/>', '<path d="M12 11v6"/>', dot(12, 7.6)],
    "warning": ['<path d="M10.27 4a2 2 0 0 1 3.46 0l8 14a2 2 0 0 1-1.73 3H4a2 2 0 0 1-1.73-3z"/>',
                '<path d="M12 9.5v4.5"/>', dot(12, 17.3)],
    "washing-machine": ['<rect x="3" y="2" width="18" height="20" rx="2.5"/>', '<path d="M3 7h18"/>',
                        dot(6.5, 4.5, 1), dot(9.5, 4.5, 1), '<circle cx="12" cy="14.5" r="5"/>',
                        '<path d="M9.2 15.3c.9-.9 1.9-.9 2.8 0s1.9.9 2.8 0"/>'],
    "mobile-app": [PHONE, '<path d="M11 18.5h2"/>'],
    "mobile-notch": [PHONE, '<path d="M10 2v1a1 1 0 0 0 1 1h2a1 1 0 0 0 1-1V2"/>', '<path d="M10.5 19h3"/>'],
    "qr": ['<rect x="3" y="3" width="7" height="7" rx="1"/>', '<rect x="14" y="3" width="7" height="7" rx="1"/>',
           '<rect x="3" y="14" width="7" height="7" rx="1"/>', dot(6.5, 6.5, 1), dot(17.5, 6.5, 1),
           dot(6.5, 17.5, 1), '<path d="M14 14h3v3M21 14v.01M14 21h.01M17.5 21H21v-3.5"/>'],
    "door": ['<path d="M6 21V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v17"/>', '<path d="M3 21h18"/>', dot(14.8, 12.5, 1.1)],
    "copy": ['<rect x="9" y="9" width="12" height="12" rx="2"/>',
             '<path d="M5 15H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h8a2 2 0 0 1 2 2"/>'],
    "refresh": ['<path d="M20 12a8 8 0 1 1-2.34-5.66L20 9"/>', '<path d="M20 4v5h-5"/>'],
    "play": ['<path d="M8 5.14v13.72a1 1 0 0 0 1.52.85l10.3-6.86a1 1 0 0 0 0-1.7L9.52 4.29A1 1 0 0 0 8 5.14z"/>'],
    "language": ['<circle cx="12" cy="12" r="10"/>', '<path d="M2 12h20"/>',
                 '<path d="M12 2c2.6 2.7 4 6.1 4 10s-1.4 7.3-4 10c-2.6-2.7-4-6.1-4-10s1.4-7.3 4-10z"/>'],
    "coins": ['<circle cx="9" cy="9" r="6"/>', '<path d="M15 9A6 6 0 1 1 9 15"/>',
              '<path d="M9 6.5v5"/>', '<path d="M17.5 14v3"/>'],
    "insert-credit-card": ['<rect x="2" y="10" width="20" height="12" rx="2"/>', '<path d="M2 14h20M6 18.5h4"/>',
                           '<path d="M12 2v5.5M9.5 5 12 7.5 14.5 5"/>'],
    "terminal": ['<rect x="2" y="4" width="20" height="16" rx="2"/>', '<path d="M6.5 9l3 3-3 3M12 15h5"/>'],
    "usb": ['<path d="M12 3v14.5"/>', '<path d="M9.8 5.2 12 3l2.2 2.2"/>', '<path d="M12 15.5l-4.5-2.6V10.5"/>',
            '<path d="M12 13l4.5-2.6V8.4"/>', dot(7.5, 9.2, 1.4),
            '<rect x="15.1" y="5.8" width="2.8" height="2.8" fill="#000" stroke="none"/>', dot(12, 19.4, 2.1)],
    "delete": ['<path d="M4 7h16M10 3.5h4"/>', '<path d="M6 7l.9 12.2a2 2 0 0 0 2 1.8h6.2a2 2 0 0 0 2-1.8L18 7"/>',
               '<path d="M10 11v6M14 11v6"/>'],
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "icons")
    os.makedirs(root, exist_ok=True)
    for name, body in ICONS.items():
        with open(os.path.join(root, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(HEAD + "".join("  " + b + "\n" for b in body) + "</svg>\n")


if __name__ == "__main__":
    main()
