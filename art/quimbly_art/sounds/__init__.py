"""The sounds: effects, the piano's notes and the demonstration tunes."""

from . import effects, tunes


def catalogue():
    yield from tunes.sounds()
    yield from effects.sounds()
