#!/usr/bin/env python3
"""Draws the window's pictures as SVG files into resources/images/.

One style for every icon: drawn on a 300 x 300 square, round-capped strokes of 18 units (about
2.3 px at the 38 px of the navigation bar, 3.6 px at 60 px), a faint body fill of the stroke
colour. The heater, temperature and configuration icons keep the narrower canvas of their
designed proportions (CANVAS), so that a picture fitted into a box keeps its shape.
Three variants of the 15 icons:
  ss  navigation and editor icons, dodger blue
  br  devices switched off, dark firebrick
  kr  devices switched on: warm amber strokes over a lit glow
Also the seven-segment glyphs (58 x 80), the button faces (160 x 90), the clock (150 x 150), the
wide logo (1350 x 379), the check-box tick and the application icon. Run from anywhere:
    python3 tools/pictures/make_pictures.py
The output is committed; the build only compiles it in.
"""
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "resources", "images")

STROKE = 18

VARIANTS = {
    "ss": dict(stroke="#1E90FF", fill="#1E90FF", fill_op=0.22, accent="#7CC0FF", glow=None),
    "br": dict(stroke="#B22222", fill="#B22222", fill_op=0.20, accent="#D04848", glow=None),
    "kr": dict(stroke="#FFB020", fill="#FF7A00", fill_op=0.45, accent="#FFF1A8", glow="#FF8C00"),
}


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{d}{body}\n</svg>\n')


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# --- icon parts -------------------------------------------------------------------------------
# Each part function returns SVG elements drawn with the variant's colours: 'S' is a stroked
# outline with the faint body fill, 'L' a plain stroked line, 'A' an accent line.

class Pen:
    def __init__(self, v):
        self.v = v

    def S(self, el, extra=""):
        v = self.v
        return (f'<{el} fill="{v["fill"]}" fill-opacity="{v["fill_op"]}" stroke="{v["stroke"]}" '
                f'stroke-width="{STROKE}" stroke-linecap="round" stroke-linejoin="round" {extra}/>')

    def L(self, el, width=STROKE):
        v = self.v
        return (f'<{el} fill="none" stroke="{v["stroke"]}" stroke-width="{width}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')

    def A(self, el, width=STROKE * 0.6):
        v = self.v
        return (f'<{el} fill="none" stroke="{v["accent"]}" stroke-width="{width}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')

    def F(self, el):
        return f'<{el} fill="{self.v["stroke"]}" stroke="none"/>'


def waves(p, xs, y0, y1, amp=12):
    """Rising heat waves: vertical S-curves at the given x positions."""
    out = []
    for x in xs:
        h = (y0 - y1) / 2
        out.append(p.L(f'path d="M{x} {y0} c{-amp * 2} {-h / 2} {amp * 2} {-h / 2} 0 {-h} '
                       f's{amp * 2} {-h / 2} 0 {-h}"'))
    return out


def stove(p, x=60, y=150, w=180, h=120):
    """A sauna stove: a body with a door and a heap of stones on top."""
    out = [p.S(f'rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14"')]
    out.append(p.A(f'line x1="{x + 35}" y1="{y + 70}" x2="{x + w - 35}" y2="{y + 70}"'))
    out.append(p.A(f'line x1="{x + 35}" y1="{y + 95}" x2="{x + w - 35}" y2="{y + 95}"'))
    # stones
    r = w / 8
    for i in range(4):
        cx = x + r + i * (w - 2 * r) / 3
        out.append(p.S(f'circle cx="{cx:.1f}" cy="{y - r * 0.6:.1f}" r="{r:.1f}"'))
    return out


def icon_heater(p):
    return stove(p, 60, 160, 180, 110) + waves(p, (105, 150, 195), 115, 25)


def icon_heater_ir(p):
    out = [p.S('rect x="55" y="40" width="190" height="110" rx="14"')]
    out.append(p.A('polyline points="85,95 105,70 125,120 145,70 165,120 185,70 205,120 215,95"'))
    for x in (95, 150, 205):
        out.append(p.L(f'line x1="{x}" y1="190" x2="{x}" y2="205"'))
        out.append(p.L(f'line x1="{x}" y1="235" x2="{x}" y2="265"'))
    return out


def drop(p, cx, top, size):
    """A water drop whose point is at (cx, top)."""
    s = size
    return p.S(f'path d="M{cx} {top} C{cx + s * 0.15} {top + s * 0.35} {cx + s * 0.55} '
               f'{top + s * 0.55} {cx + s * 0.55} {top + s * 0.85} A{s * 0.55} {s * 0.55} 0 0 1 '
               f'{cx - s * 0.55} {top + s * 0.85} C{cx - s * 0.55} {top + s * 0.55} '
               f'{cx - s * 0.15} {top + s * 0.35} {cx} {top} Z"')


def icon_heater_cb(p):
    return stove(p, 40, 170, 160, 100) + waves(p, (80, 125, 170), 125, 45, 10) + [
        drop(p, 245, 40, 80)]


def icon_heater_vap(p):
    """A stove carrying a steam bowl."""
    out = [p.S('rect x="60" y="185" width="180" height="85" rx="14"')]
    out.append(p.A('line x1="95" y1="228" x2="205" y2="228"'))
    out.append(p.S('path d="M80 140 L220 140 Q215 185 150 185 Q85 185 80 140 Z"'))
    out += waves(p, (115, 150, 185), 110, 25, 10)
    return out


def rays(p, cx, cy, r0, r1, n=8, start=0):
    out = []
    for i in range(n):
        a = math.radians(start + i * 360 / n)
        out.append(p.L(f'line x1="{cx + r0 * math.cos(a):.1f}" y1="{cy + r0 * math.sin(a):.1f}" '
                       f'x2="{cx + r1 * math.cos(a):.1f}" y2="{cy + r1 * math.sin(a):.1f}"'))
    return out


def icon_light(p):
    out = [p.S('path d="M150 50 A70 70 0 0 1 192 176 L192 205 L108 205 L108 176 '
               'A70 70 0 0 1 150 50 Z"')]
    out.append(p.L('line x1="112" y1="235" x2="188" y2="235"'))
    out.append(p.L('line x1="125" y1="262" x2="175" y2="262"'))
    out.append(p.A('path d="M130 150 L150 125 L170 150"'))
    for a in (-160, -120, -60, -20):
        r = math.radians(a)
        out.append(p.L(f'line x1="{150 + 98 * math.cos(r):.1f}" y1="{120 + 98 * math.sin(r):.1f}" '
                       f'x2="{150 + 125 * math.cos(r):.1f}" y2="{120 + 125 * math.sin(r):.1f}"'))
    return out


def icon_vent(p):
    out = [p.S('circle cx="150" cy="150" r="115"')]
    for k in range(3):
        a = k * 120
        out.append(p.S(f'path d="M150 150 C150 110 175 75 205 85 C225 95 200 135 150 150 Z" '
                       f'transform="rotate({a} 150 150)"'))
    out.append(p.F('circle cx="150" cy="150" r="16"'))
    return out


def icon_aroma(p):
    out = [drop(p, 150, 95, 135)]
    out.append(p.A('path d="M115 200 Q112 225 132 240"'))
    out += waves(p, (110, 150, 190), 70, 20, 8)
    return out


def icon_temp(p):
    out = [p.S('path d="M125 185 L125 55 A25 25 0 0 1 175 55 L175 185 A55 55 0 1 1 125 185 Z"')]
    out.append(p.F('circle cx="150" cy="227" r="24"'))
    out.append(p.L('line x1="150" y1="227" x2="150" y2="105"', STROKE * 0.9))
    for y in (70, 105, 140):
        out.append(p.L(f'line x1="200" y1="{y}" x2="230" y2="{y}"'))
    return out


def icon_time(p):
    out = [p.S('circle cx="150" cy="165" r="105"')]
    out.append(p.L('line x1="150" y1="60" x2="150" y2="38"'))
    out.append(p.L('line x1="122" y1="32" x2="178" y2="32"'))
    out.append(p.L('line x1="232" y1="82" x2="248" y2="66"'))
    out.append(p.L('polyline points="150,100 150,165 200,190"'))
    out.append(p.F('circle cx="150" cy="165" r="12"'))
    return out


def icon_vap(p):
    return [drop(p, 150, 30, 120), drop(p, 80, 150, 95), drop(p, 220, 150, 95)]


def icon_set(p):
    out = []
    for x, k in ((80, 200), (150, 110), (220, 170)):
        out.append(p.L(f'line x1="{x}" y1="40" x2="{x}" y2="260"'))
        out.append(p.S(f'rect x="{x - 28}" y="{k - 20}" width="56" height="40" rx="10"'))
    return out


def icon_config(p):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / teeth / 8)
        r = 118 if (i % 4) in (0, 1) else 92
        pts.append(f"{150 + r * math.cos(a):.1f},{150 + r * math.sin(a):.1f}")
    out = [p.S(f'polygon points="{" ".join(pts)}"')]
    out.append(p.L('circle cx="150" cy="150" r="38"'))
    return out


def icon_key_enter(p):
    out = [p.S('rect x="40" y="40" width="220" height="220" rx="36"')]
    out.append(p.L('polyline points="92,155 133,196 210,108"', STROKE * 1.4))
    return out


def icon_key_up(p):
    out = [p.S('circle cx="150" cy="150" r="115"')]
    out.append(p.L('polyline points="90,180 150,115 210,180"', STROKE * 1.4))
    return out


def icon_key_dn(p):
    out = [p.S('circle cx="150" cy="150" r="115"')]
    out.append(p.L('polyline points="90,120 150,185 210,120"', STROKE * 1.4))
    return out


ICONS = [
    ("heater", icon_heater), ("heater_ir", icon_heater_ir), ("heater_cb", icon_heater_cb),
    ("heater_vap", icon_heater_vap), ("light", icon_light), ("vent", icon_vent),
    ("aroma", icon_aroma), ("temp", icon_temp), ("time", icon_time), ("vap", icon_vap),
    ("set", icon_set), ("config", icon_config), ("key_enter", icon_key_enter),
    ("key_up", icon_key_up), ("key_dn", icon_key_dn),
]


# Icons whose canvas is not the 300 x 300 square: by variant, the canvas (width, height) and the
# shift (dx, dy) that brings the 300 x 300 drawing onto it, centred on what is drawn. The
# temperature icon is 299 high in the device lists only; the navigation list keeps it square.
CANVAS = {
    "heater": {vname: (205, 300, -47.5, 0) for vname in VARIANTS},
    "temp": {"br": (170, 299, -77.5, 0), "kr": (170, 299, -77.5, 0)},
    "config": {vname: (282, 300, -9, 0) for vname in VARIANTS},
}


def icons():
    for vname, v in VARIANTS.items():
        p = Pen(v)
        for i, (name, fn) in enumerate(ICONS):
            w, h, dx, dy = CANVAS.get(name, {}).get(vname, (300, 300, 0, 0))
            defs = ""
            body = []
            if v["glow"]:
                r = min(w, h) / 2
                defs = (f'<radialGradient id="glow" cx="{w / 2:g}" cy="{h / 2:g}" r="{r:g}" '
                        f'gradientUnits="userSpaceOnUse">'
                        f'<stop offset="0" stop-color="{v["glow"]}" stop-opacity="0.75"/>'
                        f'<stop offset="0.55" stop-color="{v["glow"]}" stop-opacity="0.30"/>'
                        f'<stop offset="1" stop-color="{v["glow"]}" stop-opacity="0"/>'
                        f'</radialGradient>')
                body.append(f'<circle cx="{w / 2:g}" cy="{h / 2:g}" r="{r:g}" fill="url(#glow)"/>')
            drawing = fn(p)
            if (dx, dy) != (0, 0):
                drawing = [f'<g transform="translate({dx:g} {dy:g})">'] + drawing + ["</g>"]
            body += drawing
            write(f"{vname}/{i:02d}_{name}.svg", svg(w, h, "\n".join(body), defs))


# --- seven-segment glyphs ----------------------------------------------------------------------

SEGMENTS = {  # which of a..g are lit
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg", 6: "acdefg",
    7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def seg_polys():
    """Hexagonal segments of a 58 x 80 digit, slightly slanted."""
    t = 8.0  # thickness
    g = 1.2  # gap between segments
    x0, x1 = 9.0, 49.0
    y0, ym, y1 = 6.0, 40.0, 74.0

    def horiz(y):
        return [(x0 + t / 2 + g, y), (x0 + t + g, y - t / 2), (x1 - t - g, y - t / 2),
                (x1 - t / 2 - g, y), (x1 - t - g, y + t / 2), (x0 + t + g, y + t / 2)]

    def vert(x, ya, yb):
        return [(x, ya + t / 2 + g), (x + t / 2, ya + t + g), (x + t / 2, yb - t - g),
                (x, yb - t / 2 - g), (x - t / 2, yb - t - g), (x - t / 2, ya + t + g)]

    polys = {
        "a": horiz(y0 + t / 2), "g": horiz(ym), "d": horiz(y1 - t / 2),
        "f": vert(x0 + t / 2, y0, ym + t / 2), "b": vert(x1 - t / 2, y0, ym + t / 2),
        "e": vert(x0 + t / 2, ym - t / 2, y1), "c": vert(x1 - t / 2, ym - t / 2, y1),
    }
    slant = 0.08

    def skew(pt):
        x, y = pt
        return (x + (40 - y) * slant, y)

    return {k: " ".join(f"{x:.2f},{y:.2f}" for x, y in map(skew, v)) for k, v in polys.items()}


def seven_segment():
    polys = seg_polys()
    defs = ('<linearGradient id="lit" x1="0" y1="0" x2="0" y2="80" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#FF5A4A"/><stop offset="0.5" stop-color="#FF2A1A"/>'
            '<stop offset="1" stop-color="#E01010"/></linearGradient>')
    for digit in list(range(10)) + [None]:
        lit = SEGMENTS.get(digit, "")
        body = []
        for k, pts in polys.items():
            if k in lit:
                body.append(f'<polygon points="{pts}" fill="url(#lit)" stroke="#FF8070" '
                            f'stroke-width="0.8" stroke-linejoin="round"/>')
            else:
                body.append(f'<polygon points="{pts}" fill="#2A0606" stroke="#3A0A0A" '
                            f'stroke-width="0.8" stroke-linejoin="round"/>')
        name = "empty" if digit is None else str(digit)
        write(f"seg7/led7_{name}.svg", svg(58, 80, "\n".join(body), defs))


# --- button faces, clock, logo, application icon ----------------------------------------------

def faces():
    for i, (name, top, bottom, edge) in enumerate([
            ("black", "#2C2C2C", "#050505", "#444444"),
            ("grey", "#9A9A9A", "#505050", "#B0B0B0"),
            ("grey", "#D0D0D0", "#8A8A8A", "#E8E8E8")]):
        defs = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="90" '
                f'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="{top}"/>'
                f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
        body = (f'<rect x="1" y="1" width="158" height="88" rx="10" fill="url(#face)" '
                f'stroke="{edge}" stroke-width="2"/>\n'
                f'<line x1="12" y1="4" x2="148" y2="4" stroke="#FFFFFF" stroke-opacity="0.18" '
                f'stroke-width="2" stroke-linecap="round"/>')
        write(f"faces/face_{i}_{name}.svg", svg(160, 90, body, defs))


def clock():
    body = ['<circle cx="75" cy="75" r="71" fill="#0A0A18" stroke="#1E90FF" stroke-width="6"/>']
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 52 if i % 3 else 46
        body.append(f'<line x1="{75 + r0 * math.sin(a):.1f}" y1="{75 - r0 * math.cos(a):.1f}" '
                    f'x2="{75 + 62 * math.sin(a):.1f}" y2="{75 - 62 * math.cos(a):.1f}" '
                    f'stroke="#7CC0FF" stroke-width="{6 if i % 3 == 0 else 3}" '
                    f'stroke-linecap="round"/>')
    body.append('<circle cx="75" cy="75" r="6" fill="#7CC0FF"/>')
    write("clock.svg", svg(150, 150, "\n".join(body)))


def emblem(scale, ox, oy, glow=True):
    """The sauna emblem: a stove with heat waves in a ring; 300 x 300 units."""
    p = Pen(dict(stroke="#FF5A1F", fill="#B22222", fill_op=0.35, accent="#FFC060", glow=None))
    parts = []
    if glow:
        parts.append('<circle cx="150" cy="150" r="140" fill="url(#eglow)"/>')
    parts.append('<circle cx="150" cy="150" r="132" fill="none" stroke="#1E90FF" '
                 'stroke-width="14"/>')
    parts += stove(p, 75, 170, 150, 80)
    parts += waves(p, (110, 150, 190), 125, 45, 11)
    return f'<g transform="translate({ox} {oy}) scale({scale})">' + "\n".join(parts) + "</g>"


EGLOW = ('<radialGradient id="eglow" cx="150" cy="150" r="140" gradientUnits="userSpaceOnUse">'
         '<stop offset="0" stop-color="#FF6A00" stop-opacity="0.45"/>'
         '<stop offset="1" stop-color="#FF6A00" stop-opacity="0"/></radialGradient>')


def logo():
    body = [emblem(1.2, 10, 9),
            '<text x="375" y="245" font-family="Arial" font-weight="bold" font-size="172" '
            'fill="#1E90FF">Tepo<tspan fill="#B22222">Sauna</tspan></text>',
            '<rect x="400" y="290" width="920" height="14" rx="7" fill="#B22222"/>']
    write("logo.svg", svg(1350, 379, "\n".join(body), EGLOW))


def tick():
    """The tick of a checked check box, 16 x 16: dodger blue, and dimmed for a disabled box."""
    for name, colour in (("tick", "#1E90FF"), ("tick_disabled", "#2E4A66")):
        body = (f'<polyline points="3.5,8.5 6.5,11.5 12.5,4.5" fill="none" stroke="{colour}" '
                f'stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>')
        write(f"{name}.svg", svg(16, 16, body))


def app_icon():
    defs = (EGLOW + '<linearGradient id="bg" x1="0" y1="0" x2="0" y2="256" '
            'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#262626"/>'
            '<stop offset="1" stop-color="#000000"/></linearGradient>')
    body = ['<rect x="4" y="4" width="248" height="248" rx="44" fill="url(#bg)"/>',
            emblem(0.8, 8, 8)]
    write("TepoSauna.svg", svg(256, 256, "\n".join(body), defs))


if __name__ == "__main__":
    icons()
    seven_segment()
    faces()
    clock()
    logo()
    tick()
    app_icon()
