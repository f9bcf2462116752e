"""The large symbols of the set "valo": nine ways to say love."""

from . import faces
from .palette import GREEN, GREY, LEAF, ORANGE, PINK, PURPLE, RED, SKY, WHITE, YELLOW, darker, lighter
from .picture import square
from .shapes import HEART, heart, sparkle
from .svg import circle, gradient, line, lit, path, place, rect, with_mirror

GOLD = "#F2A81D"


def sparkles(*spots):
    return "".join(place(sparkle(), *spot) for spot in spots)


def shining_heart():
    return place(heart(), 50, 53, 84) + sparkles((85, 17, 26), (14, 76, 20), (82, 78, 13))


def two_hearts():
    gap = place(path(HEART, WHITE, stroke=WHITE, stroke_width=8), 38, 58, 64, -12)
    return place(heart(PURPLE), 64, 39, 62, 14) + gap + place(heart(GREEN), 38, 58, 64, -12)


def pierced_heart():
    feathers = line("M6 50H40M2 44L8 50L2 56M9 44L15 50L9 56", GOLD, 3.2)
    head = line("M62 50H96", GOLD, 3.2) + path("M105 50L92 43V57Z", GOLD, stroke=GOLD, stroke_width=2)
    return place(feathers, turn=-32) + place(heart(PINK), 50, 52, 72) + place(head, turn=-32)


def love_letter():
    paper = rect(6, 21, 88, 60, gradient("#FFF8FB", "#FFE0EC"), 7, stroke=PINK, stroke_width=2)
    folds = line("M8 24L50 57L92 24M8 78L38 48M92 78L62 48", PINK, 2)
    return place(paper + folds + place(heart(), 50, 55, 32), size=96, turn=-8)


def balloons():
    strings = line("M31 56Q36 78 50 96M72 60Q62 76 50 96M52 40Q47 70 50 96", GREY, 1.3)
    behind = place(heart(PURPLE), 53, 22, 42, 4) + place(heart(PINK), 75, 46, 40, 14)
    return strings + behind + place(heart(), 27, 41, 46, -12)


def rose():
    stem = line("M50 50Q47 74 51 96", darker(LEAF, 0.1), 4)
    leaves = path("M49 82C34 84 24 76 21 64C36 62 46 70 49 82ZM50 74C54 62 66 58 78 60C74 72 64 77 50 74Z", lit(LEAF))
    bud = path("M33 14C36 1 64 1 67 14L62 40H38Z", darker(RED, 0.25))
    curl = line("M43 14C42 8 58 8 57 14C56 18 49 18 48 14", lighter(RED), 2)
    right = path("M75 14C58 14 40 30 42 55C68 58 78 38 75 14Z", lit(darker(RED, 0.1)))
    left = path("M25 14C44 16 62 34 60 54C34 62 22 40 25 14Z", lit(RED))
    return place(stem + leaves + bud + curl + right + left, turn=14)


def winged_heart():
    wing = "M36 44C26 30 14 32 4 24C1 34 4 41 10 44C7 50 12 55 18 55C18 62 28 65 37 60Z"
    wings = with_mirror(path(wing, gradient(WHITE, lighter(SKY, 0.6)), stroke=SKY, stroke_width=1.6))
    halo = line("M36 20A14 4.5 0 1 0 64 20A14 4.5 0 1 0 36 20", YELLOW, 3)
    return wings + halo + place(heart(), 50, 57, 56)


def ring():
    band = circle(50, 64, 27, "none", stroke=gradient(YELLOW, ORANGE), stroke_width=8)
    gem = path("M37 8H63L73 21L50 42L27 21Z", lit(SKY))
    facets = line("M28 21H72M38 9L42 21L50 40L58 21L62 9M42 21L50 9L58 21", WHITE, 1.3, opacity=0.8)
    return band + gem + facets + sparkles((84, 16, 18), (16, 32, 13))


def pictures():
    symbols = (shining_heart, two_hearts, pierced_heart, faces.smitten, rose, love_letter, balloons, winged_heart, ring)
    for number, symbol in enumerate(symbols, 1):
        yield square(f"asm/valo{number}", 500, symbol(), twin=False)
