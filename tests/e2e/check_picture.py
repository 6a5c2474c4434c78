#!/usr/bin/env python3
"""Reads a screenshot of the picture window's client area (binary PPM) and
tells whether the drawn picture is the puzzle's solution, cell by cell.

    check_picture.py SHOT.ppm ROWS COLS SOLUTION.sol DPI [COLOURS]

The cell size follows the window's drawing rule in twips (1440 to the inch):
the integer part of (client size - 10) / lines.  The centre pixel of every
cell is read; every cell the solution fills must show one colour, every other
cell another one (crosses are hidden on a finished picture).  Exit 0 when the
picture is the solution, 1 when not (with the first differences), 2 on bad
input.

A colour picture: COLOURS maps the solution's letters to their colours
("a=d01010,b=f0f0f0"; any other character is the background).  Every cell
of a colour must then show that colour (give or take a little), every
background cell a colour none of them has.  The palette below the picture
takes a strip of the client area whose height depends on the desktop's
style: the heights it can have are tried, and the picture matches when one
of them puts every cell right."""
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


def check_colours(solution, colours, colour, tell):
    """Each cell against its colour; the background against every colour."""
    def near(a, b):
        return all(abs(x - y) <= 8 for x, y in zip(a, b))

    wrong = []
    for r, line in enumerate(solution, 1):
        for c, letter in enumerate(line, 1):
            shown = colour(c, r)
            if letter in colours:
                if not near(shown, colours[letter]):
                    wrong.append((c, r, letter, shown))
            elif any(near(shown, rgb) for rgb in colours.values()):
                wrong.append((c, r, "background", shown))
    if not wrong:
        if tell:
            print("picture matches the solution in its colours")
        return 0
    if tell:
        print("picture differs in %d cells, e.g. (column, row, expected, shown): %s" % (len(wrong), wrong[:5]))
    return 1


def main():
    if len(sys.argv) not in (6, 7):
        print(__doc__)
        return 2
    shot, rows, cols, sol_path, dpi = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], float(sys.argv[5])
    colours = {}
    if len(sys.argv) > 6:
        for item in sys.argv[6].split(","):
            letter, rgb = item.split("=")
            colours[letter] = tuple(int(rgb[k:k + 2], 16) for k in (0, 2, 4))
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

    def cells(strip):
        """The cell size and a reader of each cell's centre colour."""
        cell_w = int((width * twips - 10) // cols)
        cell_h = int(((height - strip) * twips - 10) // rows)

        def colour(c, r):
            x = int(((c - 1) * cell_w + cell_w / 2) / twips)
            y = int(((r - 1) * cell_h + cell_h / 2) / twips)
            i = (y * width + x) * 3
            return tuple(pixels[i:i + 3])

        return cell_w, cell_h, colour

    if colours:
        for strip in range(0, 80):
            cell_w, cell_h, colour = cells(strip)
            if cell_w * cols >= 100 and cell_h * rows >= 100 and check_colours(solution, colours, colour, False) == 0:
                return check_colours(solution, colours, colour, True)
        return check_colours(solution, colours, cells(40)[2], True)

    cell_w, cell_h, colour = cells(0)
    if cell_w * cols < 100 or cell_h * rows < 100:
        print("window too small to draw")
        return 1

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
