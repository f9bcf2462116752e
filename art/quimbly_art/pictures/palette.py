"""The colours that all pictures share."""

GREEN = "#4ED955"  # the user's own colour
PURPLE = "#8C43AA"  # the partner's colour

WHITE = "#FFFFFF"
MIST = "#EEEFF3"
GREY = "#A9AEBA"
SLATE = "#5B6478"
INK = "#33293F"
RED = "#F0384F"
PINK = "#FF6FA5"
ORANGE = "#FF8A1F"
YELLOW = "#FFC72C"
LEAF = "#2FB84A"
TEAL = "#17B8B0"
SKY = "#3FA9F5"
BLUE = "#4468E0"
SKIN = "#FFCBA0"


def mix(colour, other, share):
    """`colour` moved `share` (0 to 1) of the way to `other`."""
    pairs = zip(bytes.fromhex(colour[1:]), bytes.fromhex(other[1:]))
    return "#" + bytes(round(a + (b - a) * share) for a, b in pairs).hex()


def lighter(colour, share=0.3):
    return mix(colour, WHITE, share)


def darker(colour, share=0.2):
    return mix(colour, INK, share)
