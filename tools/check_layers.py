#!/usr/bin/env python3
"""Fails when an include under src/ points up the layer order

    app > puzzles, meta > world > shared > sim, sdk, automaton > engine

Each subsystem may include its own headers and those of the layers below it, never those
of a layer above or beside it on the same level (puzzles and meta do not see each other;
sim, sdk and automaton neither). docs/ARCHITECTURE.md gives the reasons.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
SRC = os.path.join(ROOT, 'src')
# Test programs link only their folder's library, so they obey the same order.
TESTS = os.path.join(ROOT, 'tests')

# What each subsystem may include besides itself.
MAY_USE = {
    'engine': set(),
    'sim': {'engine'},
    'sdk': {'engine'},
    'automaton': {'engine'},
    'shared': {'sim', 'sdk', 'automaton', 'engine'},
    'world': {'shared', 'sim', 'sdk', 'automaton', 'engine'},
    'puzzles': {'world', 'shared', 'sim', 'sdk', 'automaton', 'engine'},
    'meta': {'world', 'shared', 'sim', 'sdk', 'automaton', 'engine'},
    'app': {'puzzles', 'meta', 'world', 'shared', 'sim', 'sdk', 'automaton', 'engine'},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def violations(src=SRC, strict=True):
    found = []
    for layer in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, layer)):
            continue
        if layer not in MAY_USE:
            if strict:
                found.append(f'{os.path.basename(src)}/{layer}: not a known subsystem; add it to the layer order')
            continue
        for dirpath, _, files in os.walk(os.path.join(src, layer)):
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp', '.inc', '.hpp')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target == layer or target not in MAY_USE:
                            continue
                        if target not in MAY_USE[layer]:
                            rel = os.path.relpath(path, os.path.dirname(src))
                            found.append(f'{rel}:{number}: {layer} includes {target} ({line.strip()})')
    return found


def main():
    if len(sys.argv) > 1:
        found = violations(sys.argv[1])
    else:
        found = violations(SRC) + (violations(TESTS, strict=False) if os.path.isdir(TESTS) else [])
    for v in found:
        print(v)
    if found:
        print(f'check_layers: {len(found)} include(s) point up the layer order', file=sys.stderr)
        return 1
    print('check_layers: every include points down the layer order')
    return 0


if __name__ == '__main__':
    sys.exit(main())
