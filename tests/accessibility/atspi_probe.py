"""Follows the program through AT-SPI as a screen reader does, and checks what it reads and hears.

Started by atspi_e2e.sh inside a D-Bus session whose AT-SPI bus is up. It listens for events first
and then starts the program, so that Qt's bridge knows of the listeners from its first moment. It
keeps what it reads in libatspi's cache, as a screen reader running its event loop does: a name or
state it has read stays as it was until an event says otherwise, so a change the program fails to
announce shows as a stale text. Then it presses "Start", follows the run to its closing scene,
turns the language with L to English and on through every language back to German (as many as
U235_LANGUAGES says), presses "Nochmal" and at last "Ende". On the way it reads the summary of the scene at each stage,
the nuclides as names and the burst picture's text alternative, and hears each event of the run
once, as a notification that shows. Exits 0 when every check passed and 1 otherwise, printing
each check.
"""

import argparse
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TITLE = "Die Grundlagen des Zerfalls"
ENGLISH_TITLE = "The Basics of Nuclear Fission"
ENGLISH_HEADING = "The process of Nuklitrese by neutron capture in uranium-235"
ENGLISH_CLOSING = ("The fission products (here: krypton-89 and barium-144) and 3 fast neutrons fly "
                   "apart. The neutrons can set off further Nuklitresen (see chain reaction).")
TWIPS_PER_PIXEL = 15

HEADING = "Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235"
PHASE_ONE = ("Ein langsames (\"thermisches\") Neutron prallt auf einen Uran-235 Kern und wird "
             "dort eingefangen.")
PHASE_TWO = ("Für kurze Zeit entsteht ein U-236-Kern, welcher fast sofort wieder in 2 leichtere "
             "Spaltprodukte (hier: Krypton und Barium) und 3 Neutronen zerfällt. Dabei wird sehr "
             "viel Energie (=Wärme) freigesetzt.")
CLOSING = ("Die Spaltprodukte (hier: Krypton-89 und Barium-144) sowie 3 schnelle Neutronen "
           "fliegen auseinander. Die Neutronen können weitere Nuklitresen auslösen (s. "
           "Kettenreaktion).")
URANIUM_235 = "Uran-235: Massenzahl 235, Ordnungszahl 92"
URANIUM_236 = "Uran-236: Massenzahl 236, Ordnungszahl 92"
KRYPTON = "Krypton-89: Massenzahl 89, Ordnungszahl 36"
BARIUM = "Barium-144: Massenzahl 144, Ordnungszahl 56"

# The summary of the scene and the notification of the last event change as the run goes on:
# the window's reading shows them as these, and each stage says which words they hold.
SUMMARY = ("paragraph", "<summary>")
NOTICE = ("notification", "<notice>")

# What the first picture offers, in reading order: (role, name, rectangle in twips of the client
# area) as the scene table has them: the title as a heading, the summary over the whole scene,
# the nucleus's three labels as one name over their rectangles. Labels 6 to 13, the picture and
# the notification are hidden and must not be there.
FIRST_PICTURE = [
    ("heading", HEADING, (2280, 120, 9855, 615)),
    (*SUMMARY, (0, 0, 14910, 11400)),
    ("label", URANIUM_235, (5040, 4800, 855, 615)),
    ("label", PHASE_ONE, (480, 3720, 3855, 975)),
    ("push button", "Start", (960, 9360, 1695, 855)),
    ("push button", "Ende", (2760, 9360, 1815, 855)),
]


def labels(*names):
    return [("label", name) for name in names]


BUTTONS = [("push button", "Nochmal"), ("push button", "Ende")]
PICTURE = ("image", "Explosionswolke im Comicstil: ein schwarzer, gebauschter Rand, innen fein "
           "gepunktet, in der Mitte das Wort „Bumm“")

# The timers of the run (in a release build on an idle machine: the capture 2.8 s after Start,
# the burst 6 s later, the closing scene 2.25 s after that) are no business of this test: each
# stage is waited for this long.
STAGE_SECONDS = 60

# What the window reads while a run goes on, in reading order, after each of its steps.
TITLE_AND_SUMMARY = [("heading", HEADING), SUMMARY]
PHASE_ONE_PICTURE = TITLE_AND_SUMMARY + labels(URANIUM_235, PHASE_ONE) + BUTTONS + [NOTICE]
PHASE_TWO_PICTURE = TITLE_AND_SUMMARY + labels(PHASE_TWO, URANIUM_236) + BUTTONS + [NOTICE]
CLOSING_PICTURE = (TITLE_AND_SUMMARY + [PICTURE] + labels(KRYPTON, BARIUM, CLOSING) + BUTTONS
                   + [NOTICE])

# The words that the summary and the notification hold at each stage of the run: the nuclides
# by their names, and what a pupil sees happen.
SUMMARY_SAYS = {
    "first": ["Neutron", "Uran-235"],
    "approach": ["Neutron", "gleitet", "Uran-235"],
    "captured": ["eingefangen", "Uran-236"],
    "closing": ["Krypton-89", "Barium-144", "steht still"],
}
EVENTS = [("start", ["Start", "Uran-235"]), ("capture", ["eingefangen", "Uran-236"]),
          ("burst", ["zerplatzt"]), ("rest", ["Krypton-89", "Barium-144", "steht still"])]

# How Qt's bridge tells a change: ObjectShow and ObjectHide of a label as its state "showing"
# set and cleared, NameChanged as a change of its accessible name. It sends no children-changed
# for them, and drops LocationChanged: a client asks for a window's children and for places
# afresh, as Qt offers no cache of them.
SHOWN, HIDDEN, RENAMED = "shown", "hidden", "renamed"
EVENT_OF = {
    SHOWN: ("object:state-changed:showing", 1),
    HIDDEN: ("object:state-changed:showing", 0),
    RENAMED: ("object:property-change:accessible-name", 0),
}

failures = []
heard = []  # (event type, detail1, role, name read when it came) of every event, in order


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def listen(event):
    # Read at once, as a screen reader speaks at once: what is read later may have changed again.
    try:
        source = event.source
        heard.append((event.type, event.detail1, source.getRoleName(), source.name))
    except Exception as error:  # an object gone meanwhile
        heard.append((event.type, event.detail1, "?", f"<{error}>"))


def dispatch():
    """Hands the events that have come in to listen(), as a screen reader's event loop does."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(find, seconds, step=0.1):
    """Calls find until it returns something true or the time is up; returns the last result.
    Events are dispatched in between."""
    deadline = time.monotonic() + seconds
    while True:
        dispatch()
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


def reading(frame):
    """The window's children as (role, name), the summary and the notification as placeholders."""
    placeholders = {SUMMARY[0]: SUMMARY, NOTICE[0]: NOTICE}
    return [placeholders.get(child.getRoleName(), (child.getRoleName(), child.name))
            for child in frame]


def text_of(frame, role):
    for child in frame:
        if child.getRoleName() == role:
            return child.name
    return ""


def says(text, words):
    return all(word in text for word in words)


def short(text):
    return repr(text if len(text) <= 40 else text[:37] + "...")


def show_reading(items):
    for role, name in items:
        print(f"     {role} {short(name)}")


def press(button, name):
    """Presses a push button through its action "Press", as a screen reader's command does."""
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check("Press" in names, f"{name} offers the action Press (offers {names})"):
        return False
    return check(action.doAction(names.index("Press")), f"{name} is pressed through AT-SPI")


def was_told(kind, role, name, since):
    """Where in heard, from since on, the event of that kind about that object is; or None."""
    event_type, detail1 = EVENT_OF[kind]
    for index in range(since, len(heard)):
        if heard[index] == (event_type, detail1, role, name):
            return index
    return None


def notices(since):
    """The notifications shown from since on, as their texts read when they showed."""
    event_type, detail1 = EVENT_OF[SHOWN]
    return [name for (kind, detail, role, name) in heard[since:]
            if (kind, detail, role) == (event_type, detail1, "notification")]


def check_events(stage, since, expected):
    """Checks that a screen reader heard exactly the expected events, once each and in order,
    from since on."""
    # The last may wait to be dispatched.
    poll(lambda: len(notices(since)) >= len(expected), 10)
    named = []
    for text in notices(since):
        match = [name for name, words in EVENTS if says(text, words)]
        named.append(match[0] if len(match) == 1 else repr(text))
    check(named == expected, f"{stage}: heard the events {expected} once each, in order "
          f"(heard {named})")


def check_summary(frame, stage, key):
    text = text_of(frame, SUMMARY[0])
    check(says(text, SUMMARY_SAYS[key]), f"{stage}: the summary says {SUMMARY_SAYS[key]} "
          f"({short(text)})")


def follow(frame, stage, picture, told, since):
    """Waits until the window reads picture, then checks that a screen reader was told of each
    change on the way there (events heard from since on). Returns where each was heard."""
    found = poll(lambda: reading(frame) == picture, STAGE_SECONDS)
    if not check(bool(found), f"{stage}: the window reads {len(picture)} items in order"):
        print("     expected:")
        show_reading(picture)
        print("     reads:")
        show_reading(poll(lambda: reading(frame), 5) or [])
        return None
    where = {}
    for kind, role, name in told:
        # The events left before the answer that showed the change; they may wait to be
        # dispatched.
        where[kind, name] = poll(lambda: was_told(kind, role, name, since), 10)
        check(where[kind, name] is not None, f"{stage}: told that the {role} {short(name)} "
              f"was {kind}")
    return where


def check_first_picture(frame):
    children = poll(lambda: list(frame) if frame.childCount == len(FIRST_PICTURE) else None, 20)
    if not check(children is not None,
                 f"the frame has {len(FIRST_PICTURE)} children (has {frame.childCount})"):
        show_reading(reading(frame))
        return None
    fx, fy, _, _ = extents(frame)
    read = reading(frame)
    for index, (child, (role, name, twips)) in enumerate(zip(children, FIRST_PICTURE)):
        check(read[index] == (role, name),
              f"child {index} is the {role} {short(name)} (is the {child.getRoleName()} "
              f"{short(child.name)})")
        x, y, w, h = pixels(twips)
        check(extents(child) == (fx + x, fy + y, w, h),
              f"child {index} lies at {(fx + x, fy + y, w, h)} on the screen "
              f"(at {extents(child)})")
        check(child.getIndexInParent() == index, f"child {index} knows its place")
    return children


def turn_language(frame):
    """Presses L at rest and checks, from what the events alone tell a screen reader, that the
    window, its heading, its texts and its summary read in English, and that the new summary is
    heard once; then L through every further language, each renaming the window, and after the
    last the window reads in German as before."""
    since = len(heard)
    subprocess.run(["xdotool", "key", "l"], check=False, timeout=30)
    check(bool(poll(lambda: frame.name == ENGLISH_TITLE, 20)),
          f"after L: the window is called {ENGLISH_TITLE!r} (is {frame.name!r})")
    check(bool(poll(lambda: text_of(frame, "heading") == ENGLISH_HEADING, 10)),
          f"after L: the heading reads {short(ENGLISH_HEADING)}")
    check(bool(poll(lambda: was_told(RENAMED, "label", ENGLISH_CLOSING, since) is not None, 10)),
          "after L: the closing text is renamed in English")
    poll(lambda: notices(since), 10)
    summary = text_of(frame, SUMMARY[0])
    check(summary.startswith("The closing picture") and "krypton-89" in summary,
          f"after L: the summary is English ({short(summary)})")
    check(notices(since) == [summary], f"after L: the new summary is heard once "
          f"(heard {[short(n) for n in notices(since)]})")

    titles = [TITLE, ENGLISH_TITLE]
    for turn in range(2, int(os.environ["U235_LANGUAGES"])):
        subprocess.run(["xdotool", "key", "l"], check=False, timeout=30)
        check(bool(poll(lambda: frame.name not in titles, 20)),
              f"after L {turn} times: the window has a new name (is {frame.name!r})")
        titles.append(frame.name)
    since = len(heard)
    subprocess.run(["xdotool", "key", "l"], check=False, timeout=30)
    check(bool(poll(lambda: frame.name == TITLE, 20)),
          f"after L again: the window is called {TITLE!r} (is {frame.name!r})")
    check(bool(poll(lambda: text_of(frame, "heading") == HEADING, 10)),
          "after L again: the heading reads in German")
    heard_again = poll(lambda: notices(since), 10)
    check(bool(heard_again) and says(heard_again[-1], SUMMARY_SAYS["closing"]),
          "after L again: the German summary is heard")


def follow_a_run(frame, start, end):
    """Presses Start and follows the run to its closing scene; then presses Nochmal and checks
    that the first picture reads as it did, renamed nucleus included."""
    since = len(heard)
    if not press(start, "Start"):
        return
    if follow(frame, "after Start", PHASE_ONE_PICTURE,
              [(RENAMED, "push button", "Nochmal")], since) is None:
        return
    check_summary(frame, "after Start", "approach")
    check(bool(poll(lambda: end.getState().contains(pyatspi.STATE_SENSITIVE), 10)),
          "Ende can be pressed now")

    if follow(frame, "the nucleus has caught the neutron", PHASE_TWO_PICTURE,
              [(SHOWN, "label", PHASE_TWO), (HIDDEN, "label", PHASE_ONE),
               (RENAMED, "label", URANIUM_236)], since) is None:
        return
    check_summary(frame, "the nucleus has caught the neutron", "captured")
    # The picture of the burst lasts too short a time to be waited for; its events stay.
    if follow(frame, "the closing scene", CLOSING_PICTURE,
              [(HIDDEN, "label", URANIUM_236), (SHOWN, PICTURE[0], PICTURE[1])]
              + [(SHOWN, "label", name) for name in (KRYPTON, BARIUM, CLOSING)]
              + [(HIDDEN, "label", PHASE_TWO)], since) is None:
        return
    check_summary(frame, "the closing scene", "closing")
    check_events("the whole run", since, ["start", "capture", "burst", "rest"])
    turn_language(frame)

    # A screen reader read the nucleus as Uran-236 before it burst; the next run's first picture
    # must not read it so.
    since = len(heard)
    if not press(start, "Nochmal"):
        return
    where = follow(frame, "after Nochmal", PHASE_ONE_PICTURE,
                   [(RENAMED, "label", URANIUM_235), (SHOWN, "label", URANIUM_235),
                    (SHOWN, "label", PHASE_ONE), (HIDDEN, "label", CLOSING),
                    (HIDDEN, PICTURE[0], PICTURE[1])], since)
    if where and None not in (where[RENAMED, URANIUM_235], where[SHOWN, URANIUM_235]):
        check(where[RENAMED, URANIUM_235] < where[SHOWN, URANIUM_235],
              "after Nochmal: the nucleus is renamed before it is shown again")
    check_events("after Nochmal", since, ["start"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True, help="where the program's output goes")
    parser.add_argument("program")
    options = parser.parse_args()

    # A screen reader's listeners, registered before the program starts.
    pyatspi.Registry.registerEventListener(listen, "object:state-changed",
                                           "object:property-change", "object:children-changed",
                                           "focus")
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with open(options.log, "w") as log:
        program = subprocess.Popen([options.program], env=environment, stdout=log,
                                   stderr=subprocess.STDOUT)
    try:
        run(program)
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    if failures and heard:
        print("--- events heard:")
        for event_type, detail1, role, name in heard:
            print(f"     {event_type} {detail1} {role} {short(name)}")
    print(f"{len(failures)} checks failed" if failures else "every check passed")
    return 1 if failures else 0


def run(program):
    frame = poll(lambda: program.poll() is not None or the_frame(program.pid), 60)
    if program.poll() is not None:
        check(False, f"the program keeps running (it ended with status {program.returncode})")
        return
    if not check(bool(frame), f"an application frame titled {TITLE!r} appears"):
        return
    application = frame.getApplication()
    check(application.name == "u235", "the application is called u235")
    # From here on, what is read is kept until an event changes it.
    application.set_cache_mask(Atspi.Cache.DEFAULT)

    children = check_first_picture(frame)
    if children is None:
        return
    check_summary(frame, "the first picture", "first")
    start, end = children[-2], children[-1]
    check(start.getState().contains(pyatspi.STATE_SENSITIVE), "Start can be pressed")
    check(not end.getState().contains(pyatspi.STATE_SENSITIVE), "Ende cannot be pressed yet")

    # Once the window has the keyboard (a desktop's window manager gives it at once; the bare X
    # server here needs asking), the focus is on Start.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE,
                    "windowfocus", "--sync"], check=False, timeout=30, stdout=subprocess.DEVNULL)
    focused = poll(lambda: start.getState().contains(pyatspi.STATE_FOCUSED), 20)
    check(bool(focused), "Start has the keyboard focus")

    follow_a_run(frame, start, end)

    if press(end, "Ende"):
        ended = poll(lambda: program.poll() is not None, 30)
        check(bool(ended) and program.returncode == 0,
              f"Ende ends the program with status 0 (status {program.poll()})")


if __name__ == "__main__":
    sys.exit(main())
