"""A small synthesiser. Sounds are arrays of samples, times are seconds and pitches are MIDI note numbers."""

import functools

import numpy as np

RATE = 44100
MIDDLE_C = 60


def clock(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def hertz(pitch):
    return 440 * 2 ** ((pitch - 69) / 12)


def faded(samples, rise=0.002, fall=0.015):
    """`samples` with soft ends, since a sudden start or stop is heard as a click."""
    t = np.arange(len(samples)) / RATE
    return samples * np.minimum(1, t / rise) * np.minimum(1, t[::-1] / fall)


def decaying(samples, rate):
    return samples * np.exp(-rate * np.arange(len(samples)) / RATE)


def swelling(samples, power=2):
    """`samples` rising from silence and sinking back to it."""
    return samples * np.sin(np.linspace(0, np.pi, len(samples), endpoint=False)) ** power


def glide(frequencies):
    """A sine wave that follows one frequency per sample."""
    return np.sin(2 * np.pi * np.cumsum(frequencies) / RATE)


def noise(seconds, centre, octaves=0.7):
    """Noise in a band round the frequency `centre`; the same on every build."""
    white = np.random.default_rng(round(centre)).standard_normal(len(clock(seconds)))
    frequencies = np.fft.rfftfreq(len(white), 1 / RATE) + 1
    band = np.fft.irfft(np.fft.rfft(white) * np.exp(-((np.log2(frequencies / centre) / octaves) ** 2)), len(white))
    return band / np.abs(band).max()


def mixed(events):
    """The sum of (start time, samples) pairs."""
    events = [(round(start * RATE), samples) for start, samples in events]
    total = np.zeros(max(start + len(samples) for start, samples in events))
    for start, samples in events:
        total[start : start + len(samples)] += samples
    return total


def in_room(samples):
    """`samples` with a few soft echoes."""
    return mixed((delay, level * samples) for delay, level in ((0, 1), (0.043, 0.16), (0.097, 0.11), (0.171, 0.07)))


class Instrument:
    """Plays a pitch for some seconds. Each of its partials is (frequency ratio, level, decay rate)."""

    def __init__(self, *partials, rise=0.004, fall=0.06):
        self.partials = partials
        self.rise = rise
        self.fall = fall

    @functools.cache
    def __call__(self, pitch, seconds):
        phase = 2 * np.pi * hertz(pitch) * clock(seconds)
        tone = sum(decaying(level * np.sin(ratio * phase), rate) for ratio, level, rate in self.partials)
        return faded(tone, self.rise, self.fall)


piano = Instrument((1, 1, 2.8), (2, 0.5, 3.6), (3.002, 0.24, 5), (4.005, 0.13, 7), (5.01, 0.06, 9), (6.02, 0.03, 12))
marimba = Instrument((1, 1, 7), (4, 0.3, 22), (9.9, 0.06, 50))
bell = Instrument((1, 1, 4), (2, 0.3, 6), (3.01, 0.12, 9), (5.4, 0.05, 16))
guitar = Instrument(*((n, 1 / n**1.3, 3 + 2 * n) for n in range(1, 9)))
flute = Instrument((1, 0.7, 0.7), (2, 0.18, 1), (3, 0.07, 1.5), rise=0.04)
horn = Instrument(*((n, 1 / n**1.5, 1.5) for n in range(1, 7)), rise=0.025)
pad = Instrument((1, 0.4, 0.3), (1.004, 0.3, 0.3), (2.003, 0.15, 0.5), (2.996, 0.05, 0.8), rise=0.15, fall=0.25)
bass = Instrument((1, 1, 2), (2, 0.5, 3.5), (3, 0.2, 6), rise=0.008)


def thump(start, end, seconds):
    """A drum whose pitch drops from `start` to `end` hertz."""
    t = clock(seconds)
    return faded(decaying(glide(end + (start - end) * np.exp(-35 * t)), 4.5 / seconds))


def tick(seconds, centre):
    return faded(decaying(noise(seconds, centre), 5 / seconds), rise=0.0005, fall=0.005)
