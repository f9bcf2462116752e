"""Portraits of the people in the server's demonstration data."""

from dataclasses import dataclass

from .palette import BLUE, INK, LEAF, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, darker, lighter
from .picture import Picture
from .svg import circle, ellipse, line, lit, path, rect, with_mirror

GLASSES = with_mirror(circle(41, 47, 7, "none", stroke=INK, stroke_width=1.5)) + line("M48 46H52", INK, 1.5)
EARRINGS = with_mirror(circle(28.5, 58, 3.6, "none", stroke=YELLOW, stroke_width=1.6))


@dataclass(frozen=True)
class Person:
    backdrop: str
    shirt: str
    skin: str
    hair: str
    fringe: str  # the outline of the hair in front of the face
    mane: str = ""  # and of the hair behind it
    beard: str = ""
    extras: str = ""


PEOPLE = {
    1001: Person(  # Ada Lindqvist
        SKY, BLUE, "#FFDCC2", "#F0C25A",
        fringe="M27 48C22 10 78 10 73 48C66 42 60 34 57 28C50 37 38 42 27 48Z",
        mane="M24 44C22 6 78 6 76 44C76 60 82 72 78 84H22C18 72 24 60 24 44Z",
    ),
    1002: Person(  # Bram de Vries
        LEAF, ORANGE, "#FAD0B0", "#B5622D",
        fringe="M29 46C22 26 32 16 42 16C52 8 80 14 71 46C69 38 68 34 65 30C54 34 42 33 35 31C32 35 31 40 29 46Z",
        beard="M29 48C29 84 71 84 71 48C68 58 62 57 50 55.5C38 57 32 58 29 48Z",
    ),
    1003: Person(  # Carmen Ortega
        YELLOW, RED, "#DFA578", "#4A2820",
        fringe="M28 48C22 12 78 12 72 48C66 40 54 37 50 27C46 37 34 40 28 48Z",
        mane="M50 13A15 15 0 0 1 74 24A14 14 0 0 1 82 46A13 13 0 0 1 82 67A13 13 0 0 1 66 82H34"
        "A13 13 0 0 1 18 67A13 13 0 0 1 18 46A14 14 0 0 1 26 24A15 15 0 0 1 50 13Z",
        extras=EARRINGS,
    ),
    1004: Person(  # Dev Patel
        PURPLE, TEAL, "#C08552", "#241C26",
        fringe="M29 46C20 20 38 12 52 14C70 10 79 28 71 46C69 40 68 35 66 31C56 36 44 28 36 32C32 36 31 40 29 46Z",
        extras=GLASSES,
    ),
    1005: Person(  # Emi Tanaka
        PINK, PURPLE, "#FBD9B8", "#2B2433",
        fringe="M27 50C20 10 80 10 73 50L68 37Q50 34 32 37Z",
        mane="M23 46C21 6 79 6 77 46C78 58 78 68 70 71H30C22 68 22 58 23 46Z",
        extras=line("M62 28L69 33", YELLOW, 3),
    ),
}


def portrait(person):
    shadow = darker(person.skin, 0.14)
    eye = ellipse(41, 47, 2.1, 2.7, INK) + line("M37 40.5Q41 38.5 45 40.2", darker(person.hair), 1.4)
    layers = (
        rect(0, 0, 100, 100, lit(lighter(person.backdrop, 0.45))),
        path(person.mane, darker(person.hair, 0.12)),
        path("M14 102C14 82 32 77 50 77S86 82 86 102Z", lit(person.shirt)),
        path("M42 62V78C44 87 56 87 58 78V62Z", shadow),
        with_mirror(ellipse(29.5, 50, 3.5, 5, shadow)),
        path("M30 42C30 16 70 16 70 42C72 80 28 80 30 42Z", person.skin),
        with_mirror(eye + ellipse(37, 55, 4, 2.6, PINK, opacity=0.3)),
        path(person.beard, person.hair),
        line("M48 53.5Q50 55.5 52 53.5", darker(person.skin, 0.3), 1.3),
        path("M43 59Q50 61 57 59C55 67 45 67 43 59Z", WHITE, stroke="#B5484F", stroke_width=1.2),
        path(person.fringe, person.hair),
        person.extras,
    )
    return "".join(layers)


def pictures():
    for number, person in PEOPLE.items():
        yield Picture(f"demo/people/{number}.jpg", 200, 200, portrait(person))
