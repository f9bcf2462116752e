"""Turns samples into an MP3 file."""

import subprocess
import tempfile
import wave
from dataclasses import dataclass
from typing import Callable

import numpy as np

from .synth import RATE, faded


@dataclass(frozen=True)
class Sound:
    path: str
    make: Callable[[], np.ndarray]
    peak: float = 0.7  # of full scale

    def write(self, root):
        samples = faded(self.make())
        pcm = (samples * (32767 * self.peak / np.abs(samples).max())).astype(np.int16)
        with tempfile.NamedTemporaryFile(suffix=".wav") as source:
            with wave.open(source.name, "wb") as recording:
                recording.setnchannels(1)
                recording.setsampwidth(pcm.itemsize)
                recording.setframerate(RATE)
                recording.writeframes(pcm.tobytes())
            subprocess.run(["lame", "--quiet", "-b", "96", "-q", "5", source.name, root / self.path], check=True)
