"""Drawings taken from the installed symbol fonts."""

import base64
import functools
import io
from pathlib import Path
from xml.etree import ElementTree

from PIL import Image, ImageDraw, ImageFont

from .palette import WHITE
from .svg import element, path, place

FONTS = Path("/usr/share/fonts")
GLYPH_FONT = FONTS / "svg/materialdesignicons-webfont/materialdesignicons-webfont.svg"
EMOJI_FONT = FONTS / "truetype/noto/NotoColorEmoji.ttf"
EMOJI_STRIKE = 109  # the one size at which the font holds its bitmaps
EMOJI_PIXELS = 136


@functools.cache
def _outlines():
    return {node.get("glyph-name"): node.get("d") for node in ElementTree.parse(GLYPH_FONT).iterfind(".//{*}glyph")}


def glyph(name, colour=WHITE, size=100, x=50, y=50):
    """The Material Design icon called `name`."""
    # The font's square is 512 units, with y upwards from a baseline 448 below its top.
    upright = f"scale({100 / 512} {-100 / 512}) translate(0 -448)"
    return place(path(_outlines()[name], colour, transform=upright), x, y, size)


def emoji(character):
    """A colour emoji. It is a bitmap, and so stays sharp only up to about 70 content units."""
    bitmap = Image.new("RGBA", (EMOJI_PIXELS, EMOJI_PIXELS), (255, 255, 255, 0))
    font = ImageFont.truetype(str(EMOJI_FONT), EMOJI_STRIKE)
    ImageDraw.Draw(bitmap).text((0, 4), character, font=font, embedded_color=True)
    if not bitmap.getchannel("A").getbbox():
        raise ValueError(f"{EMOJI_FONT} has no picture for {character!r}")
    png = io.BytesIO()
    bitmap.save(png, "PNG", compress_level=1)
    address = "data:image/png;base64," + base64.b64encode(png.getvalue()).decode()
    return element("image", href=address, x=-2, y=-2, width=104, height=104)
