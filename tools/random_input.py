#!/usr/bin/env python3
"""Random taps, drags, keys and tilts for the headless runner, the same script for the same seed.

  tools/random_input.py --seed 3 --frames 3000 --size 270x480 > script.txt
  tools/random_input.py --seed 3 --frames 3000 --size 270x480 --run build/tessark --data-dir /tmp/d

With --run the script is played through `tessark --headless` and the exit status is the game's;
a crash, a sanitizer report (under halt_on_error) or a script the game refuses all fail.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

KEYS = ["escape", "return", "space", "backspace", "tab", "left", "right", "up", "down",
        "shift", "a", "s", "z", "0", "1", "9"]


def generate(seed, frames, width, height):
    rng = random.Random(seed)
    lines = [f"# random input, seed {seed}, {frames} frames, {width}x{height}"]
    frame = rng.randint(1, 10)
    while frame < frames - 2:
        kind = rng.choices(["tap", "drag", "rtap", "key", "tilt", "idle"],
                           weights=[45, 20, 4, 14, 5, 12])[0]
        x, y = rng.randint(0, width - 1), rng.randint(0, height - 1)
        if kind == "tap":
            lines.append(f"{frame} down {x} {y}")
            frame += rng.randint(1, 4)
            lines.append(f"{frame} up")
        elif kind == "rtap":
            lines.append(f"{frame} rdown {x} {y}")
            frame += rng.randint(1, 4)
            lines.append(f"{frame} up")
        elif kind == "drag":
            lines.append(f"{frame} down {x} {y}")
            for _ in range(rng.randint(2, 30)):
                frame += 1
                x = min(width - 1, max(0, x + rng.randint(-24, 24)))
                y = min(height - 1, max(0, y + rng.randint(-24, 24)))
                lines.append(f"{frame} move {x} {y}")
            frame += 1
            lines.append(f"{frame} up")
        elif kind == "key":
            lines.append(f"{frame} key {rng.choice(KEYS)}")
        elif kind == "tilt":
            lines.append(f"{frame} tilt {rng.randint(-90, 90)}")
        else:
            frame += rng.randint(10, 90)  # let screens, fades and popups settle
        frame += rng.randint(1, 8)
    lines.append(f"{frames - 1} up")
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--seed", type=int, required=True)
    p.add_argument("--frames", type=int, default=3000)
    p.add_argument("--size", default="270x480")
    p.add_argument("--run", help="tessark program to play the script with")
    p.add_argument("--data-dir", help="data folder for --run (a fresh one each run)")
    p.add_argument("--scene", default="game")
    a = p.parse_args()
    width, height = (int(v) for v in a.size.lower().split("x"))
    script = generate(a.seed, a.frames, width, height)
    if not a.run:
        sys.stdout.write(script)
        return 0
    if not a.data_dir:
        p.error("--run needs --data-dir")
    # A fresh folder per seed, so a run does not depend on what an earlier one saved.
    data = os.path.join(a.data_dir, f"{a.scene}-seed-{a.seed}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(script)
        path = f.name
    try:
        cmd = [a.run, "--headless", "--frames", str(a.frames), "--script", path, "--data-dir", data,
               "--size", a.size, "--seed", str(a.seed), "--scene", a.scene]
        print(" ".join(cmd), flush=True)
        code = subprocess.run(cmd).returncode
    finally:
        os.unlink(path)
    if code != 0:
        print(f"random input seed {a.seed}: tessark exited with {code}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
