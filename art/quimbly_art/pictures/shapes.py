"""Shapes that several families of pictures use."""

import itertools
import math

from .fonts import glyph
from .palette import RED, SKIN, WHITE, YELLOW, darker
from .svg import around, circle, ellipse, group, line, lit, path, place, polar, rect, through

HEART = (
    "M50 92C38 82 4 62 4 35C4 19 16 10 29 10C38 10 46 15 50 24"
    "C54 15 62 10 71 10C84 10 96 19 96 35C96 62 62 82 50 92Z"
)
DROP = "M50 4C60 24 80 44 80 65A30 30 0 0 1 20 65C20 44 40 24 50 4Z"


def heart(colour=RED):
    return path(HEART, lit(colour)) + line("M15 35C15 27 21 21 29 21", WHITE, 5, opacity=0.6)


def star(fill=lit(YELLOW), points=5, inner=23, y=54):
    corners = [polar(inner if i % 2 else 45, 180 * i / points, y=y) for i in range(2 * points)]
    return path(through(corners) + "Z", fill, stroke=fill, stroke_width=8)


def sparkle(colour=YELLOW):
    return path("M50 2Q56 44 98 50Q56 56 50 98Q44 56 2 50Q44 44 50 2Z", colour)


def flower(colour, petals=5, middle=YELLOW):
    petal = ellipse(50, 26, 92 / petals, 23, lit(colour), stroke=darker(colour, 0.1), stroke_width=1)
    return around(petal, petals) + circle(50, 50, 14, lit(middle), stroke=WHITE, stroke_width=2.5)


def badge(colour, symbol):
    """A white symbol on a coloured disc."""
    return circle(50, 50, 48, lit(colour)) + place(symbol, size=62)


def glyph_badge(colour, name):
    return badge(colour, glyph(name))


def tile(colour, symbol):
    """A white symbol on a coloured square, with room for a round mask."""
    return rect(0, 0, 100, 100, lit(colour)) + place(symbol, size=62)


def ridges(colour, count, width):
    """The lines of a fingerprint: `count` loops round one core, cut off by an oval 64 by 92."""

    def loop(radius):
        arch = [polar(radius, angle, y=46) for angle in range(-90, 91, 2)]
        arch = [(x, 46 + (y - 46) * 1.18) for x, y in arch]
        fall = [(-0.0075 * drop**2, 46 + drop) for drop in (i / 2 for i in range(1, 110))]
        left = [(50 - radius + lean, y) for lean, y in reversed(fall)]
        right = [(50 + radius + lean, y) for lean, y in fall]
        return left + arch + right if radius else right

    drawing = ""
    spacing = 34 / count
    for ring in range(count + 2):
        points = loop(ring * spacing)
        # Real ridges break off here and there; the golden ratio keeps the breaks from lining up.
        gap = points[int(len(points) * (0.2 + 0.6 * (ring * 0.618 % 1)))]

        def inked(point):
            in_oval = math.hypot((point[0] - 50) / 31, (point[1] - 50) / 45) <= 1
            return in_oval and (ring == 0 or math.dist(point, gap) > width * 0.95)

        for visible, run in itertools.groupby(points, inked):
            run = list(run)
            if visible and len(run) > 8:
                drawing += line(through(run), colour, width)
    return drawing


def fingertip(colour):
    """The mark of a finger on the glass, 70 by 98."""
    return ellipse(50, 50, 35, 49, lit(colour)) + place(ridges(WHITE, 4, 4.2), size=92, opacity=0.92)


def hand():
    """A pointing hand, its fingertip at (40, 4)."""
    outline = (
        "M32 56V12A8 8 0 0 1 48 12V38A7 7 0 0 1 62 40A6.5 6.5 0 0 1 75 44A6 6 0 0 1 87 48V68"
        "C87 86 77 96 61 96C47 96 40 91 33 81L16 58C11 50 21 43 27 50Z"
    )
    creases = line("M48 38V51M62 40V52M75 44V54", darker(SKIN, 0.25), 2)
    nail = rect(35.5, 8, 9, 10, WHITE, 4, opacity=0.6)
    return group(path(outline, lit(SKIN), stroke=darker(SKIN, 0.25), stroke_width=2), creases, nail)
