#!/usr/bin/env python3
"""Reads a screenshot of the picture window's client area (binary PPM) and
tells whether the drawn picture is the puzzle's solution, cell by cell.

    check_picture.py SHOT.ppm ROWS COLS SOLUTION.sol DPI

The cell size follows the window's drawing rule in twips (1440 to the inch):
the integer part of (client size - 10) / lines.  The centre pixel of every
cell is read; every cell the solution fills must show one colour, every other
cell another one (crosses are hidden on a finished picture).  Exit 0 when the
picture is the solution, 1 when not (with the first differences), 2 on bad
input."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        return 2
    shot, rows, cols, sol_path, dpi = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], float(sys.argv[5])
    try:
        width, height, pixels = read_ppm(shot)
    except (OSError, ValueError, IndexError) as error:
        print("cannot read %s: %s" % (shot, error))
        return 2
    with open(sol_path, newline="") as f:
        solution = [line.rstrip("\r\n") for line in f if line.strip()]
    if len(solution) != rows or any(len(line) != cols for line in solution):
        print("solution does not match the size")
        return 2
    twips = 1440.0 / dpi
    cell_w = int((width * twips - 10) // cols)
    cell_h = int((height * twips - 10) // rows)
    if cell_w * cols < 100 or cell_h * rows < 100:
        print("window too small to draw")
        return 1

    def colour(c, r):
        x = int(((c - 1) * cell_w + cell_w / 2) / twips)
        y = int(((r - 1) * cell_h + cell_h / 2) / twips)
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    filled = {}
    empty = {}
    for r in range(1, rows + 1):
        for c in range(1, cols + 1):
            (filled if solution[r - 1][c - 1] == "#" else empty).setdefault(colour(c, r), []).append((c, r))
    if len(filled) == 1 and len(empty) == 1 and set(filled) != set(empty):
        print("picture matches the solution: filled %s, empty %s" % (list(filled)[0], list(empty)[0]))
        return 0
    print("picture differs: filled cells show %d colours, empty cells %d" % (len(filled), len(empty)))
    for name, groups in (("filled", filled), ("empty", empty)):
        for rgb, cells in sorted(groups.items(), key=lambda kv: len(kv[1])):
            print("  %s cells in colour %s: %d, e.g. %s" % (name, rgb, len(cells), cells[:5]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
