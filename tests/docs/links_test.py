#!/usr/bin/env python3
"""Every relative link and image of the README and of docs/ leads somewhere.

    links_test.py SOURCE_DIR

A link to a file must name a file of the checkout; a link with a #fragment
must name a heading of its Markdown page, as the repository host makes the
fragment of a heading (lower case, punctuation dropped, spaces as hyphens,
a repeated heading numbered). Web addresses are not followed.
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^(```|~~~)")


def prose_lines(text):
    """The lines outside code: fenced blocks and indented blocks are left out."""
    fenced = False
    for line in text.splitlines():
        if FENCE.match(line):
            fenced = not fenced
            continue
        if fenced or line.startswith("    ") and not line.lstrip().startswith(("-", "*")):
            continue
        yield line


def anchors(path):
    seen = {}
    result = set()
    for line in prose_lines(path.read_text(encoding="utf-8")):
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        slug = re.sub(r"[^\w\- ]", "", m.group(1).lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        result.add(slug if n == 0 else f"{slug}-{n}")
    return result


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    broken = []
    for page in pages:
        for line in prose_lines(page.read_text(encoding="utf-8")):
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"^[a-z]+:", target):
                    continue
                file_part, _, fragment = target.partition("#")
                where = (page.parent / file_part).resolve() if file_part else page
                if not where.exists():
                    broken.append(f"{page.relative_to(root)}: {target}: no such file")
                elif fragment and where.suffix == ".md" and fragment not in anchors(where):
                    broken.append(f"{page.relative_to(root)}: {target}: no such heading")
    for b in broken:
        print(b)
    print(f"{len(pages)} pages checked, {len(broken)} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
