#!/usr/bin/env python3
"""Makes a colour puzzle from a random picture of overlapping shapes.

    bench/colour_picture.py ROWS COLUMNS COLOURS SEED > PUZZLE.non

The picture: rectangles and ellipses of random colours laid over each other
on the background, large enough that colour line logic usually finishes the
puzzle.  The output is a .non file of nonogram-db's dialect (`color a
#rrggbb` lines, clues such as `3a,1b`), its `goal` the picture (`0` the background).  The same
arguments give the same file.
"""

import random
import sys

PALETTE = ["#000000", "#d01010", "#1060d0", "#10a030", "#f0c000", "#a040c0",
           "#f08020", "#20b0b0", "#806040", "#f060a0"]


def picture(rows, cols, colours, rng):
    cells = [[0] * cols for _ in range(rows)]
    for _ in range(max(8, rows * cols // 400)):
        colour = rng.randint(1, colours)
        height = rng.randint(max(2, rows // 10), max(3, rows // 3))
        width = rng.randint(max(2, cols // 10), max(3, cols // 3))
        top = rng.randint(-height // 2, rows - height // 2)
        left = rng.randint(-width // 2, cols - width // 2)
        ellipse = rng.random() < 0.5
        for r in range(max(0, top), min(rows, top + height)):
            for c in range(max(0, left), min(cols, left + width)):
                if ellipse:
                    dy = (r - top + 0.5) / height - 0.5
                    dx = (c - left + 0.5) / width - 0.5
                    if dx * dx + dy * dy > 0.25:
                        continue
                cells[r][c] = colour
    return cells


def clues(line):
    out = []
    for p, colour in enumerate(line):
        if colour == 0:
            continue
        if p > 0 and line[p - 1] == colour:
            out[-1][0] += 1
        else:
            out.append([1, colour])
    return ",".join(f"{length}{chr(ord('a') + colour - 1)}" for length, colour in out) or "0"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    rows, cols, colours, seed = (int(a) for a in sys.argv[1:])
    if not (1 <= colours <= len(PALETTE)):
        sys.exit(f"colour_picture: 1 to {len(PALETTE)} colours")
    cells = picture(rows, cols, colours, random.Random(seed))
    print(f'title "shapes {rows}x{cols}, {colours} colours, seed {seed}"')
    print('by "bench/colour_picture.py"')
    for colour in range(colours):
        print(f"color {chr(ord('a') + colour)} {PALETTE[colour]}")
    print(f"width {cols}\nheight {rows}\n\nrows")
    for row in cells:
        print(clues(row))
    print("\ncolumns")
    for c in range(cols):
        print(clues([row[c] for row in cells]))
    print('\ngoal "' + "".join(chr(ord('a') + v - 1) if v else "0" for row in cells for v in row) + '"')


if __name__ == "__main__":
    main()
