#!/usr/bin/env python3
"""Fails when an #include crosses the layers: app -> game -> platform -> engine.

  engine/    includes nothing of platform/, game/ or app/
  platform/  includes nothing of game/ or app/
  game/, platform/  include no SDL or GL header, nor engine/sdl/ or engine/render/gles3/
  the headless engine (engine/ outside engine/sdl/ and engine/render/gles3/) includes no
  SDL or GL header, nor those two folders

Usage: check_layers.py [ROOT]   (ROOT defaults to the source tree holding this script)
Prints one line per broken rule, "path:line: rule: #include ...", and exits 1 if any.
"""
import os
import re
import sys

LAYERS = ("engine", "platform", "game", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
PRESENT_DIRS = ("engine/sdl/", "engine/render/gles3/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# SDL (SDL.h, SDL2/..., SDL_mixer.h) and the GL family (GL/, GLES*/, EGL/, KHR/).
SDL_HEADER = re.compile(r"^(SDL2?/|SDL(_\w+)?\.h$)")
GL_HEADER = re.compile(r"^(GL|GLES\d*|EGL|KHR)/")


def resolve(root, including, name, quoted):
    """The include as a path relative to root, or None for a system header.

    A quoted name is looked up beside the including file first, as the compiler does,
    so "../game/x.h" from engine/ is caught too; otherwise the source root is the
    include directory every layer gets."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.exists(os.path.join(root, beside)):
            return beside.replace(os.sep, "/")
    path = os.path.normpath(name).replace(os.sep, "/")
    if path.split("/")[0] in LAYERS:
        return path
    return None


def header_kind(name):
    if SDL_HEADER.match(name):
        return "SDL"
    if GL_HEADER.match(name):
        return "GL"
    return None


def present_folder(path):
    """engine/sdl/ or engine/render/gles3/ when path lies in one, else None."""
    return next((d for d in PRESENT_DIRS if path and path.startswith(d)), None)


def violations(path, name, target):
    """Rules broken by `path` including `name` (resolved to `target`, or None)."""
    layer = path.split("/")[0]
    kind = header_kind(name)
    target_layer = target.split("/")[0] if target else None
    found = []
    if layer == "engine" and target_layer in ("platform", "game", "app"):
        found.append(f"engine must not include {target_layer}/")
    if layer == "platform" and target_layer in ("game", "app"):
        found.append(f"platform must not include {target_layer}/")
    if layer in ("game", "platform"):
        if kind:
            found.append(f"{layer} must not include {kind} headers")
        if present_folder(target):
            found.append(f"{layer} must not include {present_folder(target)}")
    if layer == "engine" and not present_folder(path):
        if kind:
            found.append(f"headless engine must not include {kind} headers")
        if present_folder(target):
            found.append(f"headless engine must not include {present_folder(target)}")
    return found


def block_comment_open(line, open_before):
    """Whether a /* */ comment is still open after `line` (string literals are not looked at)."""
    i, is_open = 0, open_before
    while i < len(line):
        if is_open:
            end = line.find("*/", i)
            if end < 0:
                return True
            is_open, i = False, end + 2
        else:
            start, slashes = line.find("/*", i), line.find("//", i)
            if start < 0 or (0 <= slashes < start):
                return False
            is_open, i = True, start + 2
    return is_open


def source_files(root):
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def check(root):
    problems = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            in_comment = False  # inside a /* */ block: an include there is text
            for number, line in enumerate(f, 1):
                m = None if in_comment else INCLUDE.match(line)
                in_comment = block_comment_open(line, in_comment)
                if not m:
                    continue
                quoted, name = m.group(1) == '"', m.group(2).strip()
                target = resolve(root, path, name, quoted)
                for rule in violations(path, name, target):
                    spelled = f'"{name}"' if quoted else f"<{name}>"
                    problems.append(f"{path}:{number}: {rule}: #include {spelled}")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    if not os.path.isdir(os.path.join(root, "engine")):
        print(f"Failed to check layers of '{root}': no engine/ folder there", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) cross the layers (app -> game -> platform -> engine)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
