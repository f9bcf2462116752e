"""The buttons of the bars and the marks in list rows."""

from .fonts import glyph
from .palette import GREEN, GREY, LEAF, MIST, ORANGE, PINK, PURPLE, SKY, SLATE, TEAL, WHITE, YELLOW, lighter
from .picture import image, sheet, square
from .shapes import badge, glyph_badge, ridges, star, tile
from .svg import circle, line, lit, path, place, rect, with_mirror

# White on whatever colour the bar or the button has.
BAR_GLYPHS = {
    "contacts": "account-multiple",
    "profile": "account-circle",
    "icontbfavs": "headphones",
    "icontbsearch": "magnify",
    "refresh": "refresh",
    "iconsecret": "incognito",
    "icontgact": "message-text",
    "icontgwho": "account-multiple",
    "icontgaddc": "account-plus",
    "iconeraser": "eraser",
    "disconnect": "phone-hangup",
    "iconcc": "broom",
    "iconreport": "flag",
    "iconlor": "logout",
}

TICK = line("M22 52L42 72L79 31", WHITE, 13)
CROSS = line("M28 28L72 72M72 28L28 72", WHITE, 8)


def crowd():
    def person(x, y, size):
        return place(circle(50, 28, 20, WHITE) + path("M14 92V82C14 48 86 48 86 82V92Z", WHITE), x, y, size)

    return person(14.5, 52, 38) + person(85.5, 52, 38) + person(50, 47, 52)


def bar_buttons():
    drawings = {name: glyph(symbol, size=80) for name, symbol in BAR_GLYPHS.items()}
    drawings["back"] = line("M61 24L35 50L61 76", WHITE, 8)
    drawings["mclose"] = CROSS
    drawings["iconreg"] = line("M22 52L42 72L79 31", WHITE, 8)
    drawings["finger"] = place(ridges(WHITE, 4, 5), size=86)
    drawings["icontmg"] = place(crowd(), size=90)
    for name, drawing in drawings.items():
        yield square(name, 40, drawing)
    yield square("iconli", 64, glyph("login", size=84))
    yield square("iconrp", 64, glyph("email-secure", size=84))


def radio_waves():
    waves = line("M33 33A24 24 0 0 0 33 67", WHITE, 7) + line("M19 19A44 44 0 0 0 19 81", WHITE, 7, opacity=0.6)
    return circle(50, 50, 11, WHITE) + with_mirror(waves)


def new_veskmail(frame):
    halo = circle(50, 50, (40, 44, 47, 50)[frame], PURPLE, opacity=(0.5, 0.36, 0.24, 0.12)[frame])
    return halo + place(glyph_badge(PURPLE, "email"), size=(78, 82, 80, 78)[frame], turn=(0, -9, 9, 0)[frame])


def blinking_dot(colour):
    def frame(number):
        halo = circle(50, 50, (36, 43, 49, 42)[number], colour, opacity=0.22)
        return halo + circle(50, 50, (34, 31, 25, 29)[number], lit(colour), opacity=(1, 0.85, 0.45, 0.7)[number])

    return frame


def row_marks():
    slash = line("M22 22L78 78", lighter(GREY, 0.15), 14) + line("M22 22L78 78", WHITE, 6)
    marks = {
        "indcr": glyph_badge(ORANGE, "account-plus"),
        "indcc": glyph_badge(GREEN, "account-check"),
        "icontmold": glyph("email-open-outline", GREY, 68),
        "mrightgreen": line("M42 29L63 50L42 71", GREEN, 8),
        "icontmgrowon": place(badge(GREEN, TICK), size=68),
        "icontmgrowoff": circle(50, 50, 30.5, WHITE, stroke=GREY, stroke_width=4),
        "fy": place(star(), size=62),
        "fr": place(glyph_badge(ORANGE, "timer-sand"), size=62),
        "fn": place(badge(SKY, line("M50 20V80M20 50H80", WHITE, 13)), size=62),
        # These take the place of an avatar.
        "invite": glyph_badge(GREEN, "message-plus"),
        "icontgaddgr": glyph_badge(GREEN, "account-multiple-plus"),
        "icontmgrow": tile(ORANGE, glyph("send", x=56, size=90)),
        "icontgrow": tile(TEAL, place(crowd(), size=120)),
        "userst": tile(SLATE, glyph("incognito")),
    }
    for name, drawing in marks.items():
        yield square(name, 64, drawing)
    yield sheet("icontmnew", new_veskmail)
    for name, colour in (("purple", PURPLE), ("green", GREEN), ("orange", ORANGE)):
        yield sheet(f"indbl{name}", blinking_dot(colour))
    yield square("iconston", 96, glyph_badge(LEAF, "incognito"))
    yield square("iconstoff", 96, glyph_badge(GREY, "incognito") + slash)


def search_field():
    field = rect(18, 12, 675, 76, MIST, 24)
    yield image("searchbar", 320, 45, field + glyph("magnify", GREY, 52, x=62, y=51))
    yield square("searchgo", 24, glyph("magnify", LEAF, 112))
    yield square("searchclose", 24, badge(GREY, line("M26 26L74 74M74 26L26 74", WHITE, 14)))


def profile_choices():
    yield square("genderM", 96, glyph_badge(SKY, "gender-male"))
    yield square("genderF", 96, glyph_badge(PINK, "gender-female"))
    yield square("genderU", 96, glyph_badge(GREY, "help"))
    dial = circle(50, 50, 44, WHITE, stroke=lit(PURPLE), stroke_width=10)
    yield square("tzclock", 40, dial + line("M50 25V50L67 61", PURPLE, 7) + circle(50, 50, 6, YELLOW))


def pictures():
    yield from bar_buttons()
    yield from row_marks()
    yield from search_field()
    yield from profile_choices()
    yield square("indconnect", 100, radio_waves())
    yield square("icons/connect", 100, radio_waves())
    yield square("defaultpic", 200, rect(0, 0, 100, 100, lit(GREY)) + glyph("image", size=44))
