"""Solid shapes seen from the front, rasterised as a height field and lit from the upper left.

Every solid gives a height over the picture plane where it covers a pixel centre; the figure is
the union of the solids (the highest one wins), so overlapping parts meet in a visible crease.
Bumps only raise the surface where a solid already is; marks only darken it.
"""

import math
from dataclasses import dataclass

LIGHT = (-0.45, -0.55, 0.70)
AMBIENT = 0.30
DARKEST = 18  # the figure never holds pure black, which is the background
BLEND = 2.5  # how softly overlapping solids merge (in pixels of height)


def _clip(value, low, high):
    return max(low, min(high, value))


@dataclass
class Ellipse:
    cx: float
    cy: float
    rx: float
    ry: float
    depth: float
    material: str = "skin"
    z: float = 0.0
    y_max: float = math.inf  # cut off below this line (a flat sole)
    y_min: float = -math.inf

    def bbox(self):
        return (self.cx - self.rx, max(self.cy - self.ry, self.y_min),
                self.cx + self.rx, min(self.cy + self.ry, self.y_max))

    def height(self, x, y):
        if not self.y_min <= y <= self.y_max:
            return None
        q = ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2
        return None if q > 1 else self.z + self.depth * math.sqrt(1 - q)


@dataclass
class Tube:
    """A limb: a round-ended tube from (x0, y0) to (x1, y1) tapering from r0 to r1."""
    x0: float
    y0: float
    x1: float
    y1: float
    r0: float
    r1: float
    material: str = "skin"
    z: float = 0.0

    def bbox(self):
        r = max(self.r0, self.r1)
        return (min(self.x0, self.x1) - r, min(self.y0, self.y1) - r,
                max(self.x0, self.x1) + r, max(self.y0, self.y1) + r)

    def height(self, x, y):
        dx, dy = self.x1 - self.x0, self.y1 - self.y0
        t = _clip(((x - self.x0) * dx + (y - self.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0)
        r = self.r0 + (self.r1 - self.r0) * t
        d2 = (x - self.x0 - t * dx) ** 2 + (y - self.y0 - t * dy) ** 2
        return None if d2 > r * r else self.z + math.sqrt(r * r - d2)


@dataclass
class Profile:
    """A trunk: half-widths and depths given at rows, linearly in between, round across."""
    cx: float
    rows: list  # (y, half width, depth), y increasing
    material: str = "skin"
    z: float = 0.0

    def _at(self, y):
        for (ya, wa, da), (yb, wb, db) in zip(self.rows, self.rows[1:]):
            if ya <= y <= yb:
                t = (y - ya) / (yb - ya)
                return wa + (wb - wa) * t, da + (db - da) * t
        return None

    def bbox(self):
        w = max(r[1] for r in self.rows)
        return (self.cx - w, self.rows[0][0], self.cx + w, self.rows[-1][0])

    def height(self, x, y):
        at = self._at(y)
        if at is None or abs(x - self.cx) > at[0]:
            return None
        return self.z + at[1] * math.sqrt(1 - ((x - self.cx) / at[0]) ** 2)


@dataclass
class Spot:
    """An elliptic patch of the surface; value is what a kind of spot does inside it."""
    cx: float
    cy: float
    rx: float
    ry: float
    value: float

    def closeness(self, x, y):
        """1 at the centre, falling to 0 at the rim and beyond."""
        q = ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2
        return max(0.0, 1 - q)


class Bump(Spot):
    """Raises the surface smoothly by up to value: muscles, knees, a chest."""

    def apply(self, x, y):
        return self.value * self.closeness(x, y) ** 2


class Mark(Spot):
    """Multiplies the lit value by value (< 1 darkens): eyes, mouth, navel."""

    def apply(self, x, y):
        return self.value if self.closeness(x, y) > 0 else 1.0


def _smooth_max(a, b):
    """max(a, b), rounded off where the two are close, so joins show as folds, not seams."""
    return max(a, b) + max(BLEND - abs(a - b), 0.0) ** 2 / (4 * BLEND)


def height_field(solids, width, height):
    """The highest solid at each pixel centre: a list of (height, material) or None."""
    field = [None] * (width * height)
    for s in solids:
        x0, y0, x1, y1 = s.bbox()
        for y in range(max(0, math.floor(y0)), min(height - 1, math.ceil(y1)) + 1):
            for x in range(max(0, math.floor(x0)), min(width - 1, math.ceil(x1)) + 1):
                h = s.height(x, y)
                if h is not None:
                    cell = field[y * width + x]
                    if cell is None:
                        field[y * width + x] = (h, s.material)
                    else:
                        material = s.material if h > cell[0] else cell[1]
                        field[y * width + x] = (_smooth_max(h, cell[0]), material)
    return field


def shade(field, width, height, bumps, marks, materials):
    """Lit (r, g, b) per pixel, black outside the figure.

    materials: name -> (base brightness, (red, green, blue) multipliers).
    """
    heights = [0.0 if c is None else c[0] for c in field]
    for i, cell in enumerate(field):
        if cell is not None:
            x, y = i % width, i // width
            heights[i] += sum(b.apply(x, y) for b in bumps)
    length = math.sqrt(sum(c * c for c in LIGHT))
    lx, ly, lz = (c / length for c in LIGHT)
    out = []
    for i, cell in enumerate(field):
        if cell is None:
            out.append((0, 0, 0))
            continue
        x, y = i % width, i // width
        left = heights[i - 1] if x > 0 else 0.0
        right = heights[i + 1] if x < width - 1 else 0.0
        up = heights[i - width] if y > 0 else 0.0
        down = heights[i + width] if y < height - 1 else 0.0
        gx = _clip((right - left) / 2, -3.0, 3.0)
        gy = _clip((down - up) / 2, -3.0, 3.0)
        n = math.sqrt(gx * gx + gy * gy + 1)
        diffuse = max(0.0, (-gx * lx - gy * ly + lz) / n)
        base, tint = materials[cell[1]]
        value = base * (AMBIENT + (1 - AMBIENT) * diffuse)
        for m in marks:
            value *= m.apply(x, y)
        out.append(tuple(_clip(int(round(value * t)), DARKEST, 255) for t in tint))
    return out


def relabel(field, width, relabels):
    """Gives a new material to figure pixels inside a region (clothing), keeping the shape."""
    for i, cell in enumerate(field):
        if cell is not None:
            for inside, material in relabels:
                if inside(i % width, i // width):
                    field[i] = (cell[0], material)
