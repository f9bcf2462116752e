"""Checks the pictures and sounds that the build wrote into the folder given as the argument."""

import io
import itertools
import subprocess
import sys
import unittest
import wave
from pathlib import Path

import numpy as np
from PIL import Image

BUILD = Path(sys.argv.pop(1))
IMAGES = BUILD / "images"
SHEETS = "icontmnew indblgreen indblorange indblpurple tb/tbsheet".split() + [f"icons/is{n}" for n in range(1, 6)]


def pixels(name):
    return np.asarray(Image.open(IMAGES / f"{name}.png"), dtype=float)


def decode(file):
    """The samples of an MP3 file, from -1 to 1, and their rate."""
    data = subprocess.run(["lame", "--quiet", "--decode", file, "-"], capture_output=True, check=True).stdout
    with wave.open(io.BytesIO(data)) as sound:
        return np.frombuffer(sound.readframes(len(data)), "<i2") / 32768, sound.getframerate()


def signature(file):
    """How the first second's energy is spread over time and pitch, as a unit vector."""
    samples, _ = decode(file)
    slices = np.pad(samples, (0, 45056))[:45056].reshape(-1, 2048)
    spectrogram = np.abs(np.fft.rfft(slices * np.hanning(2048))).ravel()
    return spectrogram / np.linalg.norm(spectrogram)


class Pictures(unittest.TestCase):
    def test_every_picture_shows_something_and_has_a_twin_of_twice_the_size(self):
        files = [file for file in IMAGES.rglob("*.png") if not file.stem.endswith("@2x")]
        self.assertTrue(files)
        for file in files:
            with self.subTest(file), Image.open(file) as plain:
                self.assertGreater(np.asarray(plain).std(axis=(0, 1)).max(), 10)
                if plain.size != (1400, 350) and file.parent.name != "asm":
                    with Image.open(file.with_stem(file.stem + "@2x")) as twin:
                        self.assertEqual(twin.size, (2 * plain.width, 2 * plain.height))

    def test_the_four_frames_of_a_sheet_differ(self):
        for name in SHEETS:
            with self.subTest(name):
                sheet = pixels(name)
                self.assertEqual(sheet.shape, (350, 1400, 4))
                for one, other in itertools.combinations(np.hsplit(sheet, 4), 2):
                    self.assertGreater((np.abs(one - other).max(axis=2) > 20).mean(), 0.01)

    def test_the_masks_are_nine_shapes_that_show_the_middle_and_hide_the_corners(self):
        masks = {n: pixels(f"masks/iconmask{n}") for n in range(1, 10)}
        for n, mask in masks.items():
            self.assertEqual((mask.shape, mask[100, 100], mask[0, 0]), ((200, 200), 255, 0), n)
        for a, b in itertools.combinations(masks, 2):
            self.assertGreater(np.abs(masks[a] - masks[b]).mean() / 255, 0.05, (a, b))


class Sounds(unittest.TestCase):
    def test_the_notes_are_a_chromatic_octave_from_middle_c(self):
        for semitone in range(12):
            samples, rate = decode(BUILD / f"sounds/{semitone + 1}.mp3")
            loudest = np.abs(np.fft.rfft(samples, 8 * rate)).argmax() / 8
            self.assertAlmostEqual(12 * np.log2(loudest / 261.626), semitone, delta=0.03)

    def test_no_two_effects_or_tunes_are_alike(self):
        files = [*BUILD.glob("sounds/[a-z]*.mp3"), *BUILD.glob("demo/tunes/*.mp3")]
        self.assertTrue(files)
        signatures = {file.name: signature(file) for file in files}
        for a, b in itertools.combinations(signatures, 2):
            self.assertLess(signatures[a] @ signatures[b], 0.7, (a, b))


if __name__ == "__main__":
    unittest.main()
