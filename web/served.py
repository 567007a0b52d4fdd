#!/usr/bin/env python3
"""The served edition: the page as index.html in a folder of its own, with a web app manifest, the
icons a tablet puts on its home screen and a service worker that keeps them all for use without
network. Every name in the folder is given here; web/assemble.py writes index.html and then the
rest through write_folder().

Run alone, it writes the service worker of a folder anew for the files the folder holds now:
    served.py --refresh FOLDER --worker web/service_worker.js"""

import argparse
import hashlib
import json
import pathlib
import subprocess
import sys

PAGE = "index.html"
MANIFEST = "manifest.json"
WORKER = "service_worker.js"
# The icons of the manifest by their size in pixels; Chromium asks for 192 and 512 to install.
ICONS = {192: "icon_192.png", 512: "icon_512.png"}
# Safari's icon for the home screen: it shows a transparent part black, so it stands on white.
TOUCH_ICON, TOUCH_SIZE = "icon_180.png", 180

# The short name stands under the icon, where a tablet shows a dozen characters.
SHORT_NAME = "Zerfall"


def head_links() -> str:
    """What the served page's head adds to the single file's: the manifest and Safari's icon."""
    return (f'<link rel="manifest" href="{MANIFEST}">\n'
            f'<link rel="apple-touch-icon" href="{TOUCH_ICON}">\n')


def manifest(caption: str) -> str:
    """The manifest. Its start and scope are relative to its own place, so the folder works in any
    folder of any server; it opens at index.html by name, since not every server (nor every
    learning platform) answers a folder's address with its index."""
    return json.dumps({
        "name": caption,
        "short_name": SHORT_NAME,
        "lang": "de",
        "dir": "ltr",
        "start_url": PAGE,
        "scope": "./",
        "display": "standalone",
        "background_color": "#ffffff",
        "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size, name in ICONS.items()],
    }, ensure_ascii=False, indent=2) + "\n"


def render_icons(folder: pathlib.Path, svg: pathlib.Path, rsvg: str) -> None:
    sizes = [(size, name, []) for size, name in ICONS.items()]
    sizes.append((TOUCH_SIZE, TOUCH_ICON, ["--background-color=white"]))
    for size, name, options in sizes:
        subprocess.run([rsvg, f"--width={size}", f"--height={size}", *options,
                        f"--output={folder / name}", str(svg)], check=True)


def write_worker(folder: pathlib.Path, source: pathlib.Path) -> None:
    """The service worker, with what it keeps before it: each file of the folder by its SHA-256,
    and the version, a hash of them all. A folder with other content thus has another worker,
    which is how a browser learns that there is a new version."""
    files = {path.name: hashlib.sha256(path.read_bytes()).hexdigest()
             for path in sorted(folder.iterdir()) if path.is_file() and path.name != WORKER}
    if PAGE not in files:
        sys.exit(f"served.py: {folder} holds no {PAGE}")
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode("ascii")).hexdigest()[:16]
    kept = json.dumps({"version": version, "page": PAGE, "files": files}, indent=2)
    (folder / WORKER).write_text(f"const kept = {kept};\n\n" + source.read_text(encoding="utf-8"),
                                 encoding="utf-8")


def write_folder(folder: pathlib.Path, caption: str, svg: pathlib.Path, rsvg: str,
                 worker: pathlib.Path) -> None:
    """Everything of the folder but its page, which must stand there already. Files of an older
    build that are no longer made go, lest the worker keep them."""
    made = {PAGE, MANIFEST, WORKER, TOUCH_ICON, *ICONS.values()}
    for path in folder.iterdir():
        if path.is_file() and path.name not in made:
            path.unlink()
    (folder / MANIFEST).write_text(manifest(caption), encoding="utf-8")
    render_icons(folder, svg, rsvg)
    write_worker(folder, worker)


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--refresh", type=pathlib.Path, required=True, help="the folder")
    p.add_argument("--worker", type=pathlib.Path, required=True,
                   help="the service worker's source (web/service_worker.js)")
    a = p.parse_args()
    write_worker(a.refresh, a.worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
