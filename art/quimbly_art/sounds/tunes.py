"""Six tunes of half a minute for the server's demonstration data."""

from dataclasses import dataclass
from functools import partial

from . import synth
from .sound import Sound

SECONDS = 30
STEPS = 8  # quavers in a bar
MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)


@dataclass(frozen=True)
class Tune:
    """Patterns have one character a quaver: a digit starts a note, "-" holds it and "." is a rest."""

    tempo: int  # beats a minute
    key: int
    scale: tuple
    chords: str  # the scale degree of each bar's root
    lead: synth.Instrument
    melody: str  # scale degrees
    backing: synth.Instrument
    strum: str
    bass: str  # degrees above the chord's root
    drums: str  # k kick, s snare, h hi-hat

    def pitch(self, degree):
        octave, step = divmod(degree - 1, len(self.scale))
        return self.key + 12 * octave + self.scale[step]


TUNES = (
    Tune(112, 60, MAJOR, "15641541", synth.marimba,
         "3-355-3. 2-255-2. 1-136-53 4-6-5--. 3-358-5. 7-759-7. 8-6-4-2- 1---....",
         synth.piano, "1--1--1-", "1--1--5-", "khshkksh"),
    Tune(84, 57, MINOR, "16371647", synth.piano,
         "5--31-35 6--58--. 7-5-3-57 4---2--. 5--31-35 8--68-6- 6-4-6-8- 7---4-2-",
         synth.pad, "1-------", "1-----5-", "k.h.s.hh"),
    Tune(126, 62, MINOR, "11671137", synth.guitar,
         "1.15.53. 5.58.75. 6.68.63. 7.79.74. 8.85.53. 1.13.45. 7.57.53. 4-2-7--.",
         synth.horn, ".1.1.1.1", "18181818", "khkhkhkh"),
    Tune(96, 65, MAJOR, "16251451", synth.flute,
         "5--3-58- 6--3-13- 4--2-46- 5---2--. 3--5-85- 6--4-68- 7-5-2-7- 8-----..",
         synth.guitar, "1-11-1-1", "1--55--1", "khhskhsh"),
    Tune(72, 63, MAJOR, "13461425", synth.bell,
         "8-5-3-5- 7-5-3--- 6-8-6-4- 3---6--- 5-3-1-3- 4-6-8--- 9-6-4-6- 5---7---",
         synth.pad, "1-------", "1---5---", "k..hs..h"),
    Tune(138, 55, MAJOR, "14154151", synth.horn,
         "1.3.5-53 6.6.8-6. 5.5.3-13 2-2-5--. 4.6.8-86 5.8.5-3. 2.5.7-9- 8---....",
         synth.piano, ".1.1.11.", "1-3-5-3-", "khshkhss"),
)


def notes(pattern):
    """The (first step, degree, length in steps) of each note of a pattern."""
    for step, mark in enumerate(pattern):
        if mark.isdigit():
            rest = pattern[step + 1 :]
            yield step, int(mark), 1 + len(rest) - len(rest.lstrip("-"))


def perform(tune):
    quaver = 30 / tune.tempo
    kit = dict(k=0.7 * synth.thump(140, 52, 0.2), s=0.35 * synth.tick(0.14, 2400), h=0.12 * synth.tick(0.05, 8500))
    phrases = tune.melody.split()

    def bar(number):
        """The (step, samples) of one bar. The drums wait two bars before they join."""
        root = int(tune.chords[number % len(tune.chords)])
        for step, degree, length in notes(phrases[number % len(phrases)]):
            yield step, 0.5 * tune.lead(tune.pitch(degree) + 12, length * quaver + 0.08)
        for step, _, length in notes(tune.strum):
            for interval in (0, 2, 4):
                # Folded into one octave, so that the chords move smoothly and stay below the melody.
                yield step, 0.15 * tune.backing(tune.pitch((root + interval - 1) % 7 + 1), length * quaver + 0.05)
        for step, degree, length in notes(tune.bass):
            yield step, 0.4 * synth.bass(tune.pitch(root + degree - 1) - 24, length * quaver)
        if number >= 2:
            yield from ((step, kit[mark]) for step, mark in enumerate(tune.drums) if mark in kit)

    bars = int(SECONDS / (STEPS * quaver)) + 1
    events = (((number * STEPS + step) * quaver, samples) for number in range(bars) for step, samples in bar(number))
    return synth.faded(synth.in_room(synth.mixed(events))[: SECONDS * synth.RATE], fall=2.5)


def sounds():
    for number, tune in enumerate(TUNES, 1):
        yield Sound(f"demo/tunes/{number}.mp3", partial(perform, tune), 0.85)
