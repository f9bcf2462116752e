"""The illustrations of the help tips, each 200 by 100."""

from .controls import crowd
from .fonts import glyph
from .music import record
from .palette import GREEN, GREY, MIST, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE
from .picture import image
from .shapes import badge, fingertip, glyph_badge, hand
from .svg import circle, line, place, rect
from .tools import strip


def dotted(course, colour=GREY):
    return line(course, colour, 4, stroke_dasharray="0.1 8")


def person(colour, x, y, size):
    return place(glyph_badge(colour, "account"), x, y, size)


def invite():
    message = glyph("message-text", ORANGE, 46, 100, 28)
    newcomer = place(glyph_badge(PURPLE, "account-plus"), 168, 58, 60)
    return person(GREEN, 32, 58, 60) + dotted("M70 64Q100 76 132 64") + message + newcomer


def finger():
    trail = line("M14 70C34 0 62 20 72 50S112 84 138 28", GREEN, 13, opacity=0.45)
    return trail + place(fingertip(GREEN), 140, 25, 44) + place(hand(), 153, 61, 74, -8)


def swipe():
    row = rect(4, 10, 192, 46, MIST, 10) + person(PURPLE, 28, 33, 34)
    arrow = line("M184 33H62M74 22L62 33L74 44M172 22L184 33L172 44", GREEN, 6)
    return row + arrow + place(hand(), 128, 62, 70)


def tools():
    return "".join(place(button, 28 + 48 * (i % 4), 26 + 48 * (i // 4), 42) for i, (button, _) in enumerate(strip()))


def recording():
    light = circle(28, 42, 21, "none", stroke=RED, stroke_width=4) + circle(28, 42, 13, RED)
    doodle = line("M62 54C72 10 88 18 92 42S114 68 132 34", GREEN, 7)
    progress = line("M10 88H190", MIST, 8) + line("M10 88H124", RED, 8)
    return light + doodle + place(glyph_badge(PURPLE, "email"), 170, 42, 50) + progress


def group():
    members = ((GREEN, 24, 24), (PURPLE, 176, 24), (ORANGE, 34, 77), (SKY, 166, 77))
    spokes = "".join(dotted(f"M100 50L{x} {y}") + person(colour, x, y, 40) for colour, x, y in members)
    return spokes + circle(100, 50, 38, WHITE) + place(badge(TEAL, place(crowd(), size=120)), 100, 50, 72)


def music():
    bars = zip((18, 44, 70, 36, 56, 22), (GREEN, TEAL, SKY, PURPLE, PINK, ORANGE))
    levels = (line(f"M{112 + 15 * i} {50 - high / 2}v{high}", colour, 9) for i, (high, colour) in enumerate(bars))
    return place(record(GREEN), 52, 50, 92) + "".join(levels)


def pictures():
    scenes = dict(invite=invite, finger=finger, swipe=swipe, tools=tools, record=recording, group=group, music=music)
    for name, scene in scenes.items():
        yield image(f"help/{name}", 160, 80, scene())
