"""Masks, which are opaque and grey: white shows, black hides. Also the pictures that pick a photo's mask."""

from .fonts import glyph
from .palette import BLUE, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW
from .picture import image, square
from .shapes import HEART
from .svg import circle, lit, path, place, polar, rect, through

BLACK = "#000000"
DISC = "M0 50A50 50 0 0 1 100 50A50 50 0 0 1 0 50Z"


def rounded(corners, share):
    """The polygon through `corners`, with `share` of each side given to the curve at either end."""

    def towards(a, b):
        return f"{a[0] + (b[0] - a[0]) * share:.2f} {a[1] + (b[1] - a[1]) * share:.2f}"

    neighbours = zip(corners[-1:] + corners, corners, corners[1:] + corners[:1])
    curves = (f"{towards(at, before)}Q{at[0]:.2f} {at[1]:.2f} {towards(at, after)}" for before, at, after in neighbours)
    return "M" + "L".join(curves) + "Z"


def spikes(count, outer, inner, y=50):
    return [polar(inner if i % 2 else outer, 180 * i / count, y=y) for i in range(2 * count)]


def blossom():
    notches = ("{} {}".format(*polar(35, 30 + 60 * i)) for i in range(7))
    return "M" + "A17.5 17.5 0 0 1 ".join(notches) + "Z"


def photo_shapes():
    """The outline of each photo mask, and the colour of its picker."""
    return (
        (DISC, GREEN),
        (HEART, RED),
        (rounded(spikes(5, 55, 30, y=54), 0.18), YELLOW),
        (rounded([(4, 4), (96, 4), (96, 96), (4, 96)], 0.22), SKY),
        (blossom(), PINK),
        (rounded([polar(51, 60 * i) for i in range(6)], 0.14), PURPLE),
        ("M22 6H78Q96 6 96 24V60Q96 78 78 78H46L20 97L24 78Q4 78 4 60V24Q4 6 22 6Z", TEAL),
        (rounded([(50, -3), (103, 50), (50, 103), (-3, 50)], 0.12), BLUE),
        (through(spikes(14, 49, 39)) + "Z", ORANGE),
    )


def mask(name, width, height, shape):
    return image(name, width, height, rect(0, 0, 100 * width / height, 100, BLACK) + shape, mode="L")


def pictures():
    for name in ("iconmask", "masks/iconmask"):
        yield mask(name, 200, 200, circle(50, 50, 49.5, WHITE))
    yield mask("Mask640x400", 640, 400, rect(1, 1, 158, 98, WHITE, 8))
    for number, (outline, colour) in enumerate(photo_shapes(), 1):
        yield mask(f"masks/iconmask{number}", 200, 200, place(path(outline, WHITE), size=98))
        picker = path(outline, lit(colour)) + glyph("camera", size=36, y=48)
        yield square(f"masks/im{number}", 75, place(picker, size=96))
