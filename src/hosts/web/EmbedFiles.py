#!/usr/bin/env python3
"""Writes the page's built-in data files as C++ arrays, for the page's host to read them from
memory (the page has no file system).

    EmbedFiles.py OUT.inc FILE...

OUT.inc defines kBuiltInFiles, a table of BuiltInFile {name, bytes, size} with one entry for
each FILE under its own name; the including file declares BuiltInFile. Each file is read
within a bound, and OUT.inc is written whole or not at all."""
import os
import sys
import tempfile

# Far above the data files the game reads (a few KB each): a larger one is refused, not
# built into the page.
MAX_BYTES = 1 << 20


def read_bounded(path):
    with open(path, "rb") as f:
        data = f.read(MAX_BYTES + 1)
    if len(data) > MAX_BYTES:
        raise ValueError(f"{path}: larger than {MAX_BYTES} bytes")
    return data


def source(files):
    lines = ["// Made by EmbedFiles.py from the game's data files: do not edit."]
    entries = []
    for index, (name, data) in enumerate(files):
        lines.append(f"alignas(4) const unsigned char kBuiltIn{index}[] = {{")
        for at in range(0, len(data), 16):
            lines.append("    " + ", ".join(str(b) for b in data[at:at + 16]) + ",")
        if not data:
            lines.append("    0,")  # an array cannot be empty; the size below says 0
        lines.append("};")
        entries.append(f'    {{"{name}", kBuiltIn{index}, {len(data)}}},')
    lines.append("const BuiltInFile kBuiltInFiles[] = {")
    lines.extend(entries)
    lines.append("};")
    return "\n".join(lines) + "\n"


def write_whole(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(prefix=".embed-", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="ascii") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv):
    if len(argv) < 3:
        print("usage: EmbedFiles.py OUT.inc FILE...", file=sys.stderr)
        return 2
    try:
        files = []
        for path in argv[2:]:
            name = os.path.basename(path)
            if not name.isascii() or '"' in name or "\\" in name:
                raise ValueError(f"{path}: a name the table cannot hold")
            files.append((name, read_bounded(path)))
        write_whole(argv[1], source(files))
    except (OSError, ValueError) as e:
        print(f"EmbedFiles.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
