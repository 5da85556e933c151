#!/usr/bin/env python3
"""Checks that the program's folders include one another in one direction only.

Each folder may include its own files and those of the folders below it:

    startup/  ->  window/  ->  texts/  ->  conversion/
    web/      ->  texts/   ->  conversion/

A quoted #include is traced to the folder whose file it names; an include that
runs back up (window/ including start-up, say) is printed and fails the check.

    check_include_layers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

# The folders each folder may include from, itself included.
ALLOWED = {
    "conversion": {"conversion"},
    "texts": {"texts", "conversion"},
    "window": {"window", "texts", "conversion"},
    "startup": {"startup", "window", "texts", "conversion"},
    "web": {"web", "texts", "conversion"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main(root: pathlib.Path) -> int:
    sources = {layer: [p for p in (root / layer).rglob("*") if p.suffix in {".cpp", ".hpp"}] for layer in ALLOWED}
    owner = {}  # file name -> the folders that hold a file of that name
    for layer, files in sources.items():
        for path in files:
            owner.setdefault(path.name, set()).add(layer)
    wrong = []
    for layer, files in sources.items():
        for path in files:
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                held_by = owner.get(pathlib.PurePath(name).name, set())
                if held_by and not held_by & ALLOWED[layer]:
                    wrong.append(f"{path.relative_to(root)} includes {name} from {', '.join(sorted(held_by))}/")
    for line in wrong:
        print(line)
    if not any(sources.values()):
        print(f"no sources found under {root}")
        return 1
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
