"""Turns a drawing into files."""

import io
import subprocess
from dataclasses import dataclass

from PIL import Image

from .svg import document, place


@dataclass(frozen=True)
class Picture:
    """A drawing 100 units high, and as wide as the proportions of `width` and `height` (pixels) make it."""

    path: str
    width: int
    height: int
    drawing: str
    mode: str = "RGBA"
    # False for a picture that has more pixels already than any screen shows of it, and is slow enough to decode.
    twin: bool = True

    def write(self, root):
        """Writes a JPEG alone, and a PNG together with its twin of twice the pixels."""
        file = root / self.path
        sharp = self._render(scale=2).convert(self.mode)
        plain = sharp.reduce(2)
        if file.suffix == ".jpg":
            plain.convert("RGB").save(file, quality=92, subsampling=0)
        else:
            plain.save(file)
            twin = file.with_stem(file.stem + "@2x")
            if self.twin:
                sharp.save(twin, compress_level=3)
            else:
                twin.unlink(missing_ok=True)

    def _render(self, scale):
        source = document(self.drawing, 100 * self.width / self.height, 100)
        command = ["rsvg-convert", f"--width={self.width * scale}", f"--height={self.height * scale}"]
        png = subprocess.run(command, input=source.encode(), stdout=subprocess.PIPE, check=True).stdout
        return Image.open(io.BytesIO(png))


def image(name, width, height, drawing, mode="RGBA", twin=True):
    return Picture(f"images/{name}.png", width, height, drawing, mode, twin)


def square(name, size, drawing, twin=True):
    return image(name, size, size, drawing, twin=twin)


def sheet(name, frame):
    """A sprite sheet: `frame(0)` to `frame(3)` side by side."""
    return image(name, 1400, 350, "".join(place(frame(i), x=50 + 100 * i) for i in range(4)), twin=False)
