"""The four standing figures, built from solids in picture pixels.

A figure is placed by its bounds (head top, soles, outer fingertips) and thickened or thinned by
its girth, which leaves the head, hands and feet alone so the bounds stay where they are.
"""

from dataclasses import dataclass

from shapes import Bump, Ellipse, Mark, Profile, Tube

# Lit brightness and colour of each material: hair and "cloth" are tinted, and they make about
# one pixel in ten of a figure; everything else is grey.
MATERIALS = {
    "skin": (212, (1.0, 1.0, 1.0)),
    "hair": (105, (1.0, 0.92, 0.84)),
    "brown hair": (125, (1.0, 0.88, 0.74)),
    "fair hair": (190, (1.0, 0.95, 0.80)),
    "cloth": (160, (0.92, 0.97, 1.0)),
    "linen": (165, (1.0, 1.0, 1.0)),
}

# Trunk outline per build: (height fraction from the top, half width, depth).
MALE_TRUNK = [(0.150, 5.5, 5), (0.172, 13, 8), (0.197, 20.5, 10.5), (0.218, 21.5, 11.5),
              (0.262, 18.5, 12.5), (0.31, 18, 12.5), (0.38, 15, 11.5), (0.445, 16.5, 12),
              (0.50, 16, 11), (0.535, 9, 8)]
FEMALE_TRUNK = [(0.150, 4.8, 4.5), (0.176, 11, 7.5), (0.202, 16.5, 9.5), (0.222, 17, 10),
                (0.262, 14.5, 10.5), (0.31, 14.8, 11.5), (0.375, 11.8, 10), (0.445, 18, 12.5),
                (0.50, 17.5, 11.5), (0.54, 9, 8)]


@dataclass(frozen=True)
class Kind:
    female: bool
    elf: bool


@dataclass
class Bounds:
    left: int
    top: int
    right: int
    bottom: int


@dataclass
class Fit:
    """What the fitting tunes: nudges of the outermost parts, and the girth."""
    top: float = 0.0
    bottom: float = 0.0
    reach: float = 0.0
    girth: float = 1.0


@dataclass
class Figure:
    solids: list
    bumps: list
    marks: list
    relabels: list  # (region test, material) applied to pixels already in the figure


def _mirrored(make):
    """make(side) for side -1 (picture left) and +1 (picture right)."""
    return [part for side in (-1, 1) for part in make(side)]


def build(kind, bounds, fit):
    cx = (bounds.left + bounds.right) / 2
    # A pixel belongs to the figure when its centre is inside, so the outermost parts reach
    # 0.4 beyond the bounding pixel centres: the bounding pixels are in, their neighbours out.
    top = bounds.top - 0.4 + fit.top
    bottom = bounds.bottom + 0.4 + fit.bottom
    reach = (bounds.right - bounds.left) / 2 + 0.4 + fit.reach
    height = bottom - top
    g = fit.girth

    def Y(f):
        return top + f * height

    head_ry, head_rx = 0.064 * height, 0.051 * height
    hair_lift = 2.2 if kind.female else 1.5
    head_cy = top + hair_lift + head_ry
    solids, bumps, marks, relabels = [], [], [], []

    # Head: cranium and a narrower jaw, ears, hair.
    solids += [Ellipse(cx, head_cy - 0.8, head_rx, head_ry - 0.8, head_rx),
               Ellipse(cx, head_cy + 1.8, head_rx * 0.8, head_ry - 2.2, head_rx * 0.85)]
    if kind.elf:
        solids += _mirrored(lambda s: [Tube(cx + s * (head_rx - 1), head_cy + 2.5,
                                            cx + s * (head_rx + 6.5), head_cy - 7.5, 2.4, 0.5,
                                            z=1.0)])
    else:
        solids += _mirrored(lambda s: [Ellipse(cx + s * (head_rx - 0.2), head_cy + 1.2, 1.6,
                                               3.0, 1.5, z=-1.0)])
    hair = ("fair hair" if kind.elf else "brown hair") if kind.female else "hair"
    solids.append(Ellipse(cx, head_cy - 0.7, head_rx + hair_lift - 1.2, head_ry + hair_lift - 0.3,
                          head_rx + hair_lift, hair, y_max=head_cy - 0.5 * head_ry))
    # The hairline runs across the top of the brow and dips towards the temples.
    relabels.append((lambda x, y: abs(x - cx) <= head_rx + hair_lift and
                     y <= head_cy - 0.5 * head_ry + 0.55 * head_ry * ((x - cx) / head_rx) ** 2
                     and y <= head_cy, hair))
    if kind.female or kind.elf:
        # Long hair falling behind the head and onto the back.
        end = 0.30 if kind.female and kind.elf else 0.235
        spread = 3.5 if kind.female else 2.2
        solids.append(Profile(cx, [(head_cy - head_ry, head_rx, 4), (head_cy, head_rx + spread, 5),
                                   (Y(end - 0.05), head_rx + spread + 1.5, 5),
                                   (Y(end), head_rx + spread - 1, 4)], hair, z=-6))
    if kind.female and kind.elf:
        marks.append(Mark(cx, head_cy - head_ry * 0.45, head_rx + 0.5, 0.7, 1.25))  # circlet

    # Face.
    marks += _mirrored(lambda s: [Mark(cx + s * 3.3, head_cy + 0.4, 1.4, 0.75, 0.42),
                                  Mark(cx + s * 3.4, head_cy - 1.9, 2.0, 0.6, 0.72)])
    marks += [Mark(cx + 0.8, head_cy + 3.4, 0.8, 1.6, 0.8),
              Mark(cx, head_cy + 6.2, 2.1 if kind.female else 2.4, 0.6, 0.62)]

    # Neck and trunk.
    solids.append(Tube(cx, head_cy + head_ry - 3, cx, Y(0.17), 4.3 * g, 5.0 * g, z=1.0))
    trunk = FEMALE_TRUNK if kind.female else MALE_TRUNK
    solids.append(Profile(cx, [(Y(f), w * g, d * g) for f, w, d in trunk]))
    if kind.female:
        bumps += _mirrored(lambda s: [Bump(cx + s * 6.2 * g, Y(0.285), 6.0 * g, 5.0, 4.5)])
        relabels.append((lambda x, y: Y(0.27) <= y <= Y(0.305) and abs(x - cx) <= 16 * g,
                         "cloth"))
    else:
        bumps += _mirrored(lambda s: [Bump(cx + s * 7.5 * g, Y(0.27), 8.0 * g, 5.5, 2.5)])
        marks += _mirrored(lambda s: [Mark(cx + s * 8.0 * g, Y(0.29), 0.9, 0.9, 0.75)])
    marks.append(Mark(cx, Y(0.405), 0.8, 1.0, 0.6))  # navel
    relabels.append((lambda x, y: Y(0.45) <= y <= Y(0.545) - 0.33 * abs(x - cx) * height / 168
                     and abs(x - cx) <= 19 * g, "linen" if kind.female else "cloth"))

    # Arms hang outwards to the fingertips at the outer bounds.
    shoulder_x = (16.5 if kind.female else 18.5) * g
    hand_y = Y(0.575)

    def arm(s):
        sx, sy = cx + s * shoulder_x, Y(0.215)
        tx, ty = cx + s * (reach - 2.2), hand_y
        ex, ey = sx + 0.46 * (tx - sx) - s * 1.0, sy + 0.46 * (ty - sy)
        wx, wy = sx + 0.81 * (tx - sx), sy + 0.81 * (ty - sy)
        bumps.append(Bump(sx + s * 1.0, sy + 2, 5.0 * g, 6.0, 1.2))  # shoulder muscle
        marks.append(Mark(tx - s * 1.2, ty - 0.5, 1.4, 0.5, 0.75))  # finger line
        return [Tube(sx, sy, ex, ey, 5.4 * g, 4.0 * g, z=1.5),
                Tube(ex, ey, wx, wy, 4.1 * g, 2.9 * g, z=1.5),
                Tube(wx, wy, tx - s * 0.6, ty - 1.0, 3.8, 2.6, z=1.5),
                Tube(wx - s * 0.5, wy + 1.5, wx - s * 2.5, wy + 5.5, 1.4, 1.0, z=2.5)]
    solids += _mirrored(arm)

    # Legs and feet.
    def leg(s):
        hx, hy = cx + s * 8.5 * g, Y(0.50)
        kx, ky = cx + s * (6.6 if kind.female else 8.0), Y(0.725)
        ax, ay = cx + s * (6.3 if kind.female else 7.2), Y(0.945)
        thigh = (8.8 if kind.female else 8.2) * g
        bumps.append(Bump(kx, ky, 3.0, 2.6, 0.8))  # knee cap
        marks.append(Mark(cx + s * 9.5, bottom - 1.0, 3.5, 0.5, 0.78))  # toes
        return [Tube(hx, hy, kx, ky, thigh, 5.4 * g, z=1.0),
                Tube(kx, ky, ax, ay, 5.0 * g, 3.0 * g, z=1.0),
                Ellipse(kx + s * 0.6, Y(0.795), 5.0 * g, 10.0, 4.5, z=1.0),
                Ellipse(cx + s * 9.3, bottom - 2.8, 5.4, 4.6, 4.0, z=1.0, y_max=bottom)]
    solids += _mirrored(leg)
    return Figure(solids, bumps, marks, relabels)
