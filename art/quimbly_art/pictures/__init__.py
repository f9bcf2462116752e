"""The pictures: each module that lists some has a generator `pictures()`."""

from . import brand, controls, covers, icons, masks, music, portraits, symbols, tips, tools


def catalogue():
    for module in (icons, symbols, controls, brand, tools, masks, music, tips, portraits, covers):
        yield from module.pictures()
