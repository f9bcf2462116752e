"""Smileys. Those that take a frame number (0 to 3) are animated."""

from .palette import INK, ORANGE, PINK, RED, SKY, WHITE, YELLOW, mix
from .shapes import DROP, heart, sparkle
from .svg import circle, clipped, ellipse, gradient, line, lit, path, place, rect, with_mirror

FEATURE = "#5A3214"
OPEN_EYES = with_mirror(ellipse(35, 42, 4.8, 7, FEATURE))
HAPPY_EYES = with_mirror(line("M27 43Q35 32 43 43", FEATURE, 4.5))
CHEEKS = with_mirror(ellipse(22, 56, 7, 5, PINK, opacity=0.45))
SMILE = line("M32 62Q50 80 68 62", FEATURE, 4.5)


def head(top="#FFE566", bottom="#FFB421"):
    return circle(50, 50, 44, gradient(top, bottom)) + line("M20 31A36 36 0 0 1 38 16", WHITE, 3.5, opacity=0.55)


def grin(depth=26):
    mouth = path(f"M28 56Q50 60 72 56C72 {56 + depth * 1.3} 28 {56 + depth * 1.3} 28 56Z", FEATURE)
    inside = ellipse(50, 57 + depth, 13, 9, PINK) + path("M26 52H74V61Q50 66 26 61Z", WHITE)
    return mouth + clipped(inside, mouth)


def smiling():
    return head() + OPEN_EYES + CHEEKS + SMILE


def laughing(frame=0):
    face = head() + HAPPY_EYES + CHEEKS + grin((25, 20, 28, 22)[frame])
    return place(face, y=(50, 52, 48, 52)[frame], turn=(0, -10, 0, 10)[frame])


def winking(frame=0):
    closing = (line("M58 43Q65 36 73 43", FEATURE, 4.5), ellipse(65, 42, 5.5, 3.5, FEATURE))
    right_eye = (closing[0], closing[1], ellipse(65, 42, 4.8, 7, FEATURE), closing[0])[frame]
    tip = (80, 75, 71, 77)[frame]
    tongue = path(f"M42 66V{tip - 3}A9 9 0 0 0 60 {tip - 3}V66Z", lit(RED))
    mouth = tongue + line("M30 60Q50 73 70 60", FEATURE, 4.5)
    return place(head() + ellipse(35, 42, 4.8, 7, FEATURE) + right_eye + CHEEKS + mouth, turn=(8, 3, 0, 5)[frame])


def crying(frame=0):
    brows = line("M25 34Q34 33 40 27", FEATURE, 3.5) + line("M27 45Q35 52 43 45", FEATURE, 4.5)
    mouth = line(f"M39 73Q50 {(62, 65, 60, 64)[frame]} 61 73", FEATURE, 4.5)
    tear = path(DROP, lit(SKY))
    tears = place(tear, 27, 61 + 8 * frame, 22) + place(tear, 73, 61 + 8 * ((frame + 2) % 4), 22)
    return head() + with_mirror(brows) + mouth + tears


def fuming(frame=0):
    heat = (0.6, 0.8, 1, 0.8)[frame]
    eyes = with_mirror(ellipse(36, 49, 4.5, 5.5, FEATURE) + line("M25 35L43 43", FEATURE, 4.5))
    teeth = rect(34, 64, 32, 12, WHITE, 6, stroke=FEATURE, stroke_width=3) + line("M45 65V75M55 65V75", FEATURE, 2)
    face = head(mix(ORANGE, RED, heat), mix(YELLOW, ORANGE, heat)) + eyes + teeth
    return place(face, x=(50, 47, 50, 53)[frame], size=(98, 101, 106, 101)[frame], turn=(0, -4, 0, 4)[frame])


def cool(frame=0):
    lens = path("M17 35H47V42C47 60 19 60 17 42Z", INK, stroke=INK, stroke_width=3)
    glasses = with_mirror(lens + line("M9 36H50", INK, 4)) + line("M25 46L31 39M61 46L67 39", WHITE, 2.5, opacity=0.5)
    face = head() + glasses + line("M36 69Q54 79 68 64", FEATURE, 4.5)
    glint = place(sparkle(WHITE), (76, 24, 42, 60)[frame], 38, (24, 12, 18, 14)[frame])
    return place(face + glint, y=(50, 53, 50, 47)[frame], turn=(-7, 0, 7, 0)[frame])


def smitten():
    return head() + with_mirror(place(heart(), 32, 39, 29, -12)) + grin(23)
