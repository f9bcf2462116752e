"""Album covers for the server's demonstration data: six patterns, each in two sets of colours."""

import math

from .palette import BLUE, GREEN, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, mix
from .picture import Picture
from .svg import around, circle, gradient, line, path, place, rect, through

NIGHT = "#1D2150"
CREAM = "#FFF1D6"

# The ground and two inks.
COLOURS = (
    (PURPLE, YELLOW, RED), (CREAM, TEAL, NIGHT), (NIGHT, PINK, SKY), (CREAM, ORANGE, BLUE),
    (ORANGE, CREAM, PURPLE), (INK, GREEN, SKY), (TEAL, CREAM, YELLOW), (NIGHT, ORANGE, PURPLE),
    (YELLOW, RED, INK), (INK, PINK, GREEN), (BLUE, SKY, YELLOW), (PINK, CREAM, PURPLE),
)


def sunset(ground, first, second):
    haze = "".join(rect(0, 52 + 6 * i, 100, 1 + 0.6 * i, ground) for i in range(5))
    hills = path("M0 78L22 62L44 80L70 66L100 84V100H0Z", mix(ground, INK, 0.6))
    return circle(50, 46, 32, gradient(first, second)) + haze + hills


def waves(_ground, first, second):
    drawing = circle(74, 20, 10, ORANGE)
    for i in range(6):
        crest = [(x, 34 + 11 * i + 6 * math.sin(x / 13 + 1.3 * i)) for x in range(101)]
        drawing += path(through(crest) + "V100H0Z", mix(first, second, i / 5))
    return drawing


def ripples(_ground, first, second):
    def ring(i):
        return circle(32 + i, 66 - i, 6 + 9 * i, "none", stroke=mix(first, second, i / 8), stroke_width=5 - i / 2.5)

    return "".join(map(ring, range(9)))


def quarters(_ground, first, second):
    inks = (first, second, mix(first, WHITE, 0.5))
    quarter = "M0 0H100A100 100 0 0 1 0 100Z"
    cells = ((i, 12.5 + 25 * (i % 4), 12.5 + 25 * (i // 4)) for i in range(16))
    return "".join(place(path(quarter, inks[i % 3]), x, y, 25, 90 * (i * i + i // 3)) for i, x, y in cells)


def rays(ground, first, second):
    beams = around(path("M50 50L41 -30H59Z", first), 14)
    return beams + circle(50, 50, 22, ground) + circle(50, 50, 15, second)


def levels(_ground, first, second):
    heights = (6 + 30 * abs(math.sin(0.9 * i + 0.4)) * math.sin(math.pi * (i + 1) / 12) for i in range(11))
    bars = (f"M{10 + 8 * i} {50 - height}v{2 * height}" for i, height in enumerate(heights))
    return "".join(line(bar, mix(first, second, i / 10), 5) for i, bar in enumerate(bars))


def pictures():
    patterns = (sunset, waves, ripples, quarters, rays, levels)
    for i, colours in enumerate(COLOURS):
        drawing = rect(0, 0, 100, 100, colours[0]) + patterns[i % len(patterns)](*colours)
        yield Picture(f"demo/covers/{i + 1}.jpg", 300, 300, drawing)
