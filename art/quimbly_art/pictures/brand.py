"""Quimbly's own marks. The logo is two fingertips that touch, and together make a heart."""

from .controls import crowd
from .palette import GREEN, GREY, INK, PURPLE, WHITE, lighter
from .picture import image, square
from .shapes import fingertip, hand, ridges
from .svg import circle, ellipse, gradient, place, rect, text

SOCIAL_BLUE = "#3B5998"
PALE = gradient(lighter(PURPLE, 0.94), lighter(PURPLE, 0.8))


def logo():
    left = ellipse(50, 50, 38, 52, WHITE) + fingertip(GREEN)
    return place(fingertip(PURPLE), 65, 50, 80, 40) + place(left, 35, 50, 80, -40)


def upright(name, width, height, drawing):
    """A picture taller than wide, showing the middle of a square drawing."""
    return image(name, width, height, place(drawing, x=50 * width / height))


def pictures():
    yield upright("finger1", 40, 56, fingertip(GREEN))
    yield upright("finger2", 40, 56, fingertip(PURPLE))
    yield upright("finger1org", 172, 240, fingertip(GREEN))
    # A watermark behind the lists, drawn half as wide as the screen.
    yield upright("finger800x1200", 200, 300, ridges(lighter(GREY, 0.55), 8, 2.1))
    yield square("demo", 150, hand())
    yield square("fingerdemo", 50, fingertip(GREEN))

    yield image("logo", 240, 80, place(logo(), 50, 50, 94) + text("Quimbly", 104, 66, 50, INK, anchor="start"))
    yield square("appavatar", 128, rect(0, 0, 100, 100, PALE) + place(logo(), y=52, size=76))
    yield square("appicon", 128, rect(3, 3, 94, 94, PALE, 22) + place(logo(), y=51, size=80))
    yield square("fblogo", 64, circle(50, 50, 50, SOCIAL_BLUE) + place(crowd(), size=92))
