"""The icons that fly across a vesk, and the themes that fall when the phone is shaken."""

from . import faces
from .fonts import emoji, glyph
from .palette import BLUE, GREEN, INK, MIST, ORANGE, PINK, PURPLE, RED, SKY, SLATE, TEAL, WHITE, YELLOW, lighter
from .picture import sheet, square
from .shapes import flower, heart, sparkle, star
from .svg import around, circle, clipped, gradient, line, lit, path, place, polar, rect, through

ANIMATED = (faces.laughing, faces.winking, faces.crying, faces.fuming, faces.cool)

# One arm of a snowflake each, besides its stem.
SNOW_BRANCHES = (
    "M38 14L50 25L62 14",
    "M42 10L50 18L58 10M39 24L50 34L61 24",
    "M50 8L58 19L50 30L42 19Z",
    "M40 12L50 21L60 12M50 31L66.5 40.5",
    "M41 16H59M43 29H57",
    "M36 20L50 32L64 20M46 8H54",
)


def snowflake(kind):
    return around(line("M50 50V6" + SNOW_BRANCHES[kind], (SKY, "#6CC4FA", "#5B8DEF")[kind % 3], 5.5), 6)


def ball():
    def patch(y, turn):
        return path(through(polar(16, turn + 72 * i, y=y) for i in range(5)) + "Z", INK)

    leather = circle(50, 50, 47, gradient(WHITE, "#D9DCE6"))
    seams = around(line("M50 35V22L29 10M50 22L71 10", SLATE, 1.8), 5)
    patches = patch(50, 0) + place(around(patch(0, 180), 5), turn=36)
    return leather + clipped(seams + patches, leather) + circle(50, 50, 47, "none", stroke=INK, stroke_width=2.5)


def snapshot():
    frame = rect(10, 6, 80, 88, WHITE, 6, stroke=lighter(SLATE, 0.5), stroke_width=2)
    return place(frame + rect(17, 13, 66, 62, lit(SKY), 3) + glyph("account", MIST, 74, y=50), size=92, turn=-7)


def icons():
    """Icons 1 to 20. Numbers 1, 7, 8 and 10 choose a falling theme, 17 is the ball and 19 the own photo."""
    yield from (face(0) for face in ANIMATED)
    yield from (emoji("👍"), heart(), flower(PINK), emoji("🎉"), snowflake(1))
    yield from map(emoji, "🎂🌈☕🎁🚀")
    yield from (star(), ball(), emoji("🏆"), snapshot(), emoji("🍀"))


def themes():
    streamer = line("M22 86C-2 50 70 78 48 50S92 40 78 12", PURPLE, 17)
    return (
        (faces.laughing(), faces.smiling(), faces.winking(), faces.cool()),
        (star(), streamer, sparkle(PINK), rect(14, 28, 72, 44, lit(GREEN), 10)),
        [heart(colour) for colour in (RED, PINK, PURPLE, "#FF5C6C")],
        (flower(PINK), flower(YELLOW, 8, ORANGE), flower(lighter(PURPLE), 6), flower(lighter(BLUE), 5)),
        [snowflake(kind) for kind in range(len(SNOW_BRANCHES))],
    )


def pictures():
    for number, face in enumerate(ANIMATED, 1):
        yield sheet(f"icons/is{number}", face)
    for number, drawing in enumerate(icons(), 1):
        yield square(f"icons/{number}", 50, drawing)
    yield square("icons/games/1", 75, line("M4 62L20 54M10 80L26 68M28 92L39 80", TEAL, 5) + place(ball(), 60, 42, 78))
    for theme, drawings in enumerate(themes(), 1):
        for number, drawing in enumerate(drawings, 1):
            yield square(f"snow/{theme}t{number}", 50, drawing)
