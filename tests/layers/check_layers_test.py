#!/usr/bin/env python3
"""The layer check rejects the fixture tree with exactly these lines: one per broken rule,
none for the allowed includes beside them (the SDL and GL folders, app/, comments, strings),
and the first after a block comment closes."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_layers.py")

EXPECTED = """\
engine/core/clock.cpp:3: engine must not include game/: #include "../../game/gym/station.h"
engine/core/clock.h:6: engine must not include platform/: #include "platform/ads/ads.h"
engine/core/clock.h:7: engine must not include game/: #include "game/gym/station.h"
engine/core/clock.h:8: engine must not include app/: #include "app/options.h"
engine/core/clock.h:9: headless engine must not include SDL headers: #include <SDL2/SDL.h>
engine/core/clock.h:10: headless engine must not include GL headers: #include <GLES3/gl3.h>
engine/core/clock.h:11: headless engine must not include engine/sdl/: #include "engine/sdl/window.h"
engine/core/clock.h:12: headless engine must not include engine/render/gles3/: #include "engine/render/gles3/gl_program.h"
engine/sdl/window.cpp:7: engine must not include game/: #include "game/gym/station.h"
platform/ads/ads.cpp:4: platform must not include game/: #include "game/gym/station.h"
platform/ads/ads.cpp:5: platform must not include app/: #include "app/options.h"
platform/ads/ads.cpp:6: platform must not include SDL headers: #include <SDL.h>
platform/ads/ads.cpp:7: platform must not include GL headers: #include <GL/gl.h>
platform/ads/ads.cpp:8: platform must not include engine/sdl/: #include "engine/sdl/window.h"
platform/ads/ads.cpp:9: platform must not include engine/render/gles3/: #include "engine/render/gles3/gl_program.h"
game/gym/station.h:6: game must not include SDL headers: #include <SDL2/SDL_mixer.h>
game/gym/station.h:7: game must not include GL headers: #include <GLES2/gl2.h>
game/gym/station.h:8: game must not include engine/render/gles3/: #include "engine/render/gles3/gl_program.h"
game/gym/station.h:9: game must not include engine/sdl/: #include "engine/sdl/window.h"
game/widgets/label.cpp:12: game must not include GL headers: #include <GLES3/gl3.h>
""".splitlines()


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    fixture = run(os.path.join(HERE, "fixture"))
    if fixture.returncode != 1:
        failures.append(f"fixture: expected exit 1, got {fixture.returncode}")
    got = fixture.stdout.splitlines()
    for line in sorted(set(EXPECTED) - set(got)):
        failures.append(f"missing:    {line}")
    for line in sorted(set(got) - set(EXPECTED)):
        failures.append(f"unexpected: {line}")

    missing = run(os.path.join(HERE, "no-such-tree"))
    if missing.returncode != 2 or "Failed to check layers of" not in missing.stderr:
        failures.append(f"a missing tree must fail with exit 2 and a message, got {missing.returncode}: {missing.stderr!r}")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
