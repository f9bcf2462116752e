"""The pictures of Vidavedoz, the music snippets."""

from .fonts import emoji, glyph
from .palette import BLUE, GREEN, GREY, INK, LEAF, ORANGE, PINK, PURPLE, RED, SKY, SLATE, TEAL, WHITE, YELLOW, lighter
from .picture import image, sheet, square
from .shapes import glyph_badge, sparkle
from .svg import circle, gradient, line, lit, place, rect, text

# The items of each category after the first, which is always "any".
THEMES = "🎄🏖🎂💖😄🎉💌"  # Christmas, holiday, birthday, love, happy, party, miss you
PERIODS = "🎧📱💿📼🕹🕺☮📻"  # now, the 2010s back to the 1960s, oldies
GENRES = "🎤🎸🤘💃🎷🎙"  # pop, rock, metal, dance, blues, soul
CATEGORIES = ((THEMES, PINK), (PERIODS, SKY), (GENRES, YELLOW))

# Name, icon file, colour and a neutral symbol.
SOURCES = (("Spotify", "iconspot", LEAF, "music-note"), ("Deezer", "icondeezer", BLUE, "playlist-play"))


def record(label):
    grooves = "".join(circle(50, 50, radius, "none", stroke=SLATE, stroke_width=0.8) for radius in (25, 31, 37, 43))
    shine = line("M20 34A34 34 0 0 1 34 20M80 66A34 34 0 0 1 66 80", WHITE, 4, opacity=0.45)
    return circle(50, 50, 48, INK) + grooves + shine + circle(50, 50, 18, lit(label)) + circle(50, 50, 3, WHITE)


def playing(frame):
    """A spinning record with two notes dancing beside it."""
    sway = (0, 1, 0, -1)[frame]
    lift = (1, 0, -1, 0)[frame]
    notes = place(glyph("music-note", PURPLE), 84, 19 + 3 * lift, 32, 12 * sway)
    notes += place(glyph("music-note", ORANGE), 14, 17 - 3 * lift, 24, -12 * sway)
    return place(record(GREEN), 48, 58, 78 + 2 * lift, 45 * frame) + notes


def pictures():
    for category, (items, colour) in enumerate(CATEGORIES, 1):
        card = rect(2, 2, 96, 96, gradient(lighter(colour, 0.85), lighter(colour, 0.62)), 22)
        for number, symbol in enumerate([glyph("shuffle-variant", SLATE), *map(emoji, items)], 1):
            yield square(f"tb/cats/{category}{number}", 64, card + place(symbol, size=70))

    for number, (name, icon, colour, symbol) in enumerate(SOURCES, 1):
        yield square(f"tb/{icon}", 64, place(glyph_badge(colour, symbol), size=80))
        caption = text(name, 106, 69, 56, INK, 500, anchor="start")
        yield image(f"tb/tbsrc{number}", 240, 80, place(glyph_badge(colour, symbol), size=84) + caption)
    yield square("tb/iconunknown", 64, place(glyph_badge(GREY, "help"), size=80))

    yield sheet("tb/tbsheet", playing)
    yield square("tb/defpic", 100, rect(0, 0, 100, 100, lit(lighter(TEAL, 0.5))) + place(record(RED), size=82))
    stars = place(sparkle(), 80, 22, 22) + place(sparkle(), 19, 74, 15)
    yield square("tb/ms", 100, rect(0, 0, 100, 100, gradient(PINK, PURPLE)) + text("?", 50, 77, 76, WHITE, 900) + stars)
