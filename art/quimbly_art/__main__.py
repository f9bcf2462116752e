"""Writes images/, sounds/ and demo/ into a folder, one file per job on all cores."""

import argparse
import shutil
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

from . import pictures, sounds


def main():
    parser = argparse.ArgumentParser(prog="quimbly_art", description=__doc__)
    parser.add_argument("folder", type=Path)
    root = parser.parse_args().folder

    # The tunes take longest, so the sounds start first.
    assets = [*sounds.catalogue(), *pictures.catalogue()]
    folders = sorted({(root / asset.path).parent for asset in assets})
    for folder in folders:
        # A file left by an earlier build would hide that nothing makes it any more.
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)

    with ProcessPoolExecutor() as pool:
        for job in [pool.submit(asset.write, root) for asset in assets]:
            job.result()


if __name__ == "__main__":
    main()
