"""The sound effects, the two push sounds and the piano's twelve notes."""

from functools import partial

import numpy as np

from .sound import Sound
from .synth import MIDDLE_C, bell, clock, decaying, faded, glide, horn, in_room, marimba, mixed, noise, piano
from .synth import swelling, thump, tick


def run(voice, pitches, step, ring):
    return mixed((step * i, voice(pitch, ring)) for i, pitch in enumerate(pitches))


def button():
    return decaying(glide(620 + 5200 * clock(0.08)), 55)


def typewriter():
    return mixed([(0, tick(0.03, 3200)), (0.004, 0.5 * thump(420, 210, 0.05)), (0.055, 0.35 * tick(0.04, 1900))])


def hit():
    return mixed([(0, thump(340, 130, 0.18)), (0, 0.35 * tick(0.03, 1100))])


def eraser():
    return mixed((0.11 * i, swelling(noise(0.11, centre, 0.5))) for i, centre in enumerate((1500, 2100, 1600)))


def trash():
    """Paper is crumpled and lands in the bin."""
    moments = np.random.default_rng(7).uniform(0, 0.32, 26)
    crackles = [(moment, 0.45 * tick(0.035, 1800 + 130 * i)) for i, moment in enumerate(moments)]
    return mixed([*crackles, (0.42, thump(210, 95, 0.22))])


def whoosh():
    return mixed((0.045 * i, swelling(noise(0.36, 320 * 1.38**i, 0.5)) * 0.88**i) for i in range(9))


def whistle():
    def blow(seconds):
        trill = np.sin(2 * np.pi * 34 * clock(seconds))
        return faded(glide(2250 + 90 * trill) * (0.8 + 0.2 * trill) + 0.15 * noise(seconds, 2300), 0.015, 0.05)

    return mixed([(0, blow(0.16)), (0.23, blow(0.55))])


def won():
    chord = [(0.39, 0.6 * horn(pitch, 0.8)) for pitch in (72, 76, 79, 84)]
    return in_room(mixed([(0, run(horn, (67, 72, 76), 0.13, 0.15)), *chord]))


def lost():
    return in_room(mixed([(0, run(horn, (62, 61, 60), 0.27, 0.27)), (0.81, horn(59, 0.8))]))


def recording_ended():
    return in_room(run(marimba, (79, 74, 67), 0.11, 0.5))


def news_dropped():
    """A drop of water."""
    drop = faded(decaying(glide(700 * 2 ** (9 * clock(0.14))), 28))
    return in_room(mixed([(0, drop), (0.09, 0.4 * bell(88, 0.5))]))


def vesk_request():
    """Rings twice, as someone is waiting."""
    ring = run(marimba, (72, 76, 79, 84, 79, 84), 0.1, 0.5)
    return in_room(mixed([(0, ring), (0.95, ring)]))


def message_arrived():
    return in_room(run(bell, (81, 86), 0.16, 1.0))


def note(pitch):
    return faded(piano(pitch, 1.3), fall=0.3)


# File name: what it sounds like, and its peak. Shrill and frequent sounds are kept softer.
EFFECTS = {
    "button": (button, 0.8),
    "typewriter": (typewriter, 0.5),
    "hit": (hit, 0.8),
    "eraser": (eraser, 0.35),
    "trash": (trash, 0.6),
    "whoosh": (whoosh, 0.55),
    "whistle": (whistle, 0.3),
    "won": (won, 0.7),
    "lost": (lost, 0.5),
    "recordend": (recording_ended, 0.6),
    "notdrop": (news_dropped, 0.8),
    "ta": (vesk_request, 0.7),
    "tm": (message_arrived, 0.6),
}


def sounds():
    for name, (make, peak) in EFFECTS.items():
        yield Sound(f"sounds/{name}.mp3", make, peak)
    for semitone in range(12):
        yield Sound(f"sounds/{semitone + 1}.mp3", partial(note, MIDDLE_C + semitone), 0.6)
