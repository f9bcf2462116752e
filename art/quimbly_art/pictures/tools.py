"""The tool strip of the live screen, the partner's indicators, and what the tools' menus offer."""

from .fonts import glyph
from .palette import BLUE, GREEN, GREY, INK, LEAF, ORANGE, PINK, PURPLE, RED, SKY, SLATE, TEAL, WHITE, darker
from .picture import square
from .shapes import HEART, badge
from .svg import circle, gradient, line, lit, path, place, rect, text

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?#&"
LETTER_COLOURS = (SLATE, GREEN, PURPLE)  # in the menu, the user's own, the partner's

# The same colours, in the same order, as the lines that the live screen draws.
PAINTS = "#FF2600 #FEC8B4 #FFFB00 #00F900 #009193 #0433FF #945200 #000000 #FFFFFF #919191 #FF9300 #FF40FF".split()


def keyboard():
    white_keys = "".join(rect(x, 14, 24, 72, WHITE, 4) for x in (10, 38, 66))
    return white_keys + "".join(rect(x, 12, 16, 44, INK, 3) for x in (28, 56))


def strip():
    """Each tool's button in the order of the strip, with the name of its indicator if it has one."""
    return (
        (badge(ORANGE, glyph("emoticon")), "indicon"),
        (badge(SKY, text("Aa", 50, 75, 74, WHITE, 900)), "indletter"),
        (badge(PURPLE, glyph("headphones", y=48)), "indtb"),
        (badge(LEAF, glyph("brush")), "inddraw"),
        (badge(TEAL, glyph("camera")), "indcamera"),
        (badge(BLUE, glyph("soccer", size=108)), None),
        (badge(PINK, place(path(HEART, WHITE), y=53, size=86)), None),
        (badge(RED, keyboard()), "indnote"),
    )


def letter(character, colour):
    def layer(fill, outline, width):
        return text(character, 50, 79, 82, fill, 900, stroke=outline, stroke_width=width)

    edge = darker(colour, 0.25)
    # The outline rounds the corners, but would close the gaps of the marks.
    swell = 5 if character.isalpha() else 1.5
    return layer(WHITE, WHITE, 13) + place(layer(edge, edge, swell), y=53) + layer(lit(colour), lit(colour), swell)


def piano_key(top, bottom, edge, ink):
    side = rect(9, 5, 82, 92, edge, 14)
    face = rect(9, 3, 82, 85, gradient(top, bottom), 14, stroke=edge, stroke_width=2)
    return side + face + glyph("music-note", ink, 44, y=46)


def pictures():
    for number, (button, indicator) in enumerate(strip(), 1):
        yield square(f"mg{number}", 32, button)
        if indicator:
            # The camera also fills the screen while a photo is sent.
            size = 300 if indicator == "indcamera" else 40
            yield square(indicator, size, circle(50, 50, 50, WHITE) + place(button, size=95))

    for series, colour in enumerate(LETTER_COLOURS):
        for number, character in enumerate(LETTERS, 1):
            yield square(f"iconletters/{series}{number:02}", 50, letter(character, colour))

    for number, paint in enumerate(PAINTS, 1):
        rim = GREY if paint == WHITE else darker(paint, 0.15)
        shine = line("M22 41A30 30 0 0 1 39 22", WHITE, 5, opacity=0.5)
        yield square(f"draw/{number}", 50, circle(50, 50, 42, paint, stroke=rim, stroke_width=2.5) + shine)
    yield square(f"draw/{len(PAINTS) + 1}", 50, place(badge(SLATE, glyph("delete")), size=90))

    yield square("icons/w", 50, piano_key(WHITE, "#F6F6FA", GREY, GREY))
    yield square("icons/h", 50, piano_key(SLATE, INK, "#17121E", WHITE))
