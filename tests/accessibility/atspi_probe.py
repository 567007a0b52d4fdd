"""Looks at the running program through AT-SPI as a screen reader would, and checks what it finds.

Started by atspi_e2e.sh inside a D-Bus session whose AT-SPI bus is up, with the program just
launched. Exits 0 when every check passed and 1 otherwise, printing each check.
"""

import argparse
import subprocess
import sys
import time

import pyatspi

TITLE = "Die Grundlagen des Zerfalls"
TWIPS_PER_PIXEL = 15

# What the first picture offers, in reading order: (role, name, rectangle in twips of the client
# area) as the scene table has them. Labels 6 to 13 are hidden and must not be there.
FIRST_PICTURE = [
    ("label", "Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235",
     (2280, 120, 9855, 615)),
    ("label", "235", (5040, 4800, 855, 495)),
    ("label", "U", (5400, 4920, 495, 495)),
    ("label", "Ein langsames (\"thermisches\") Neutron prallt auf einen Uran-235 Kern und wird "
              "dort eingefangen.", (480, 3720, 3855, 975)),
    ("label", "92", (5160, 5160, 255, 255)),
    ("push button", "Start", (960, 9360, 1695, 855)),
    ("push button", "Ende", (2760, 9360, 1815, 855)),
]

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def poll(find, seconds, step=0.2):
    """Calls find until it returns something true or the time is up; returns the last result."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # the program may still be registering; AT-SPI then raises
            found = None
        if found or time.monotonic() > deadline:
            return found
        time.sleep(step)


def the_frame(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        for child in app:
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == TITLE:
                return child
    return None


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def pixels(twips):
    return tuple(round(v / TWIPS_PER_PIXEL) for v in twips)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    pid = parser.parse_args().pid

    frame = poll(lambda: the_frame(pid), 60)
    if not check(frame is not None, f"an application frame titled {TITLE!r} appears"):
        return 1
    check(frame.getApplication().name == "u235", "the application is called u235")

    children = poll(lambda: list(frame) if frame.childCount == len(FIRST_PICTURE) else None, 20)
    if not check(children is not None,
                 f"the frame has {len(FIRST_PICTURE)} children (has {frame.childCount})"):
        for child in frame:
            print(f"     {child.getRoleName()} {child.name!r}")
        return 1
    fx, fy, _, _ = extents(frame)
    for index, (child, (role, name, twips)) in enumerate(zip(children, FIRST_PICTURE)):
        check((child.getRoleName(), child.name) == (role, name),
              f"child {index} is the {role} {name[:40]!r} (is the {child.getRoleName()} "
              f"{child.name[:40]!r})")
        x, y, w, h = pixels(twips)
        check(extents(child) == (fx + x, fy + y, w, h),
              f"child {index} lies at {(fx + x, fy + y, w, h)} on the screen "
              f"(at {extents(child)})")
        check(child.getIndexInParent() == index, f"child {index} knows its place")

    start, end = children[-2], children[-1]
    check(start.getState().contains(pyatspi.STATE_SENSITIVE), "Start can be pressed")
    check(not end.getState().contains(pyatspi.STATE_SENSITIVE), "Ende cannot be pressed yet")
    check("Press" in [start.queryAction().getName(i) for i in range(start.queryAction().nActions)],
          "Start offers the action Press")

    # Once the window has the keyboard (a desktop's window manager gives it at once; the bare X
    # server here needs asking), the focus is on Start.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE,
                    "windowfocus", "--sync"], check=False, timeout=30, stdout=subprocess.DEVNULL)
    focused = poll(lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 20)
    check(bool(focused), "Start has the keyboard focus")

    print(f"{len(failures)} checks failed" if failures else "every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
