"""A small vocabulary for writing SVG.

A drawing is a string of elements. Unless it says otherwise it fills a square from (0, 0) to (100, 100).
Keyword arguments become attributes, with hyphens for underscores.
"""

import math
import re
import zlib
from xml.sax.saxutils import escape

from .palette import lighter


def element(tag, content="", **attributes):
    pairs = " ".join(f'{name.replace("_", "-")}="{value}"' for name, value in attributes.items())
    return f"<{tag} {pairs}>{content}</{tag}>"


def group(*drawings, **style):
    return element("g", "".join(drawings), **style)


def circle(x, y, radius, fill, **style):
    return element("circle", cx=x, cy=y, r=radius, fill=fill, **style)


def ellipse(x, y, rx, ry, fill, **style):
    return element("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=fill, **style)


def rect(x, y, width, height, fill, corner=0, **style):
    return element("rect", x=x, y=y, width=width, height=height, rx=corner, fill=fill, **style)


def path(outline, fill, **style):
    return element("path", d=outline, fill=fill, **style)


def line(course, colour, width, **style):
    return path(course, "none", stroke=colour, stroke_width=width, **style)


def text(words, x, baseline, size, fill, weight=700, anchor="middle", **style):
    font = dict(font_family="Lato", font_size=size, font_weight=weight, text_anchor=anchor)
    return element("text", escape(words), x=x, y=baseline, fill=fill, **font, **style)


def through(points):
    """The path data of straight lines through `points`."""
    return "M" + "L".join(f"{x:.2f} {y:.2f}" for x, y in points)


def polar(radius, degrees, x=50, y=50):
    """The point at `radius` from (x, y), `degrees` clockwise from straight up."""
    return x + radius * math.sin(math.radians(degrees)), y - radius * math.cos(math.radians(degrees))


def place(drawing, x=50, y=50, size=100, turn=0, **style):
    """`drawing` with its centre at (x, y), `size` wide and turned clockwise by `turn` degrees."""
    transform = f"translate({x} {y}) rotate({turn}) scale({size / 100}) translate(-50 -50)"
    return group(drawing, transform=transform, **style)


def around(drawing, count):
    """`count` copies of `drawing`, turned evenly about the centre."""
    return "".join(place(drawing, turn=360 * i / count) for i in range(count))


def with_mirror(drawing):
    """`drawing` and its mirror image, left to right."""
    return drawing + group(drawing, transform="translate(100 0) scale(-1 1)")


def clipped(drawing, shape):
    name = f"clip{zlib.crc32(shape.encode())}"
    return element("clipPath", shape, id=name) + group(drawing, clip_path=f"url(#{name})")


def gradient(top, bottom):
    """A fill that runs from `top` to `bottom`. Its name holds the colours, so `document` can define it."""
    return f"url(#from{top[1:]}to{bottom[1:]})"


def lit(colour):
    """`colour` lit from above: the house style of every solid shape."""
    return gradient(lighter(colour), colour)


def document(drawing, width, height):
    """A whole SVG file that shows `drawing` from (0, 0) to (width, height)."""
    definitions = ""
    for top, bottom in sorted(set(re.findall(r"url\(#from(\w{6})to(\w{6})\)", drawing))):
        stops = element("stop", offset=0, stop_color=f"#{top}") + element("stop", offset=1, stop_color=f"#{bottom}")
        definitions += element("linearGradient", stops, id=f"from{top}to{bottom}", x2=0.3, y2=1)
    content = element("defs", definitions) + group(drawing, stroke_linecap="round", stroke_linejoin="round")
    return element("svg", content, xmlns="http://www.w3.org/2000/svg", viewBox=f"0 0 {width} {height}")
