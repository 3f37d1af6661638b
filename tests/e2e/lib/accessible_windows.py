"""The program's windows as Qt shows them on the accessibility bus: waits
for a window, finds its controls by role and name, reads them, presses
them, and gives the compositor real input. Pressing through the bus
makes no input event; it runs the control's own click, as a mouse click
would (a check box's toggle there changes its state without one).

Every wait is bounded (20 s) and ends the test with a message."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_NAME = "org.velbrina.Velbrina"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"never happened: {what}")
        time.sleep(0.05)


def fresh(accessible):
    # The client keeps what it has read; the bus tells it of changes late.
    accessible.clear_cache()
    return accessible


def application():
    def find():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == APP_NAME:
                return app
        return None

    return wait_for(find, f"the application {APP_NAME} on the bus")


def windows():
    app = fresh(application())
    # A window that goes while it is read leaves a gap.
    found = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    return [w for w in found if w is not None]


def window(title):
    return wait_for(
        lambda: next((w for w in windows() if w.get_name() == title), None),
        f'the window "{title}"',
    )


def wait_gone(title):
    wait_for(lambda: all(w.get_name() != title for w in windows()), f'"{title}" gone')


def controls(root):
    """Every accessible below root, in the order of the tree."""
    found = []
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is not None:
            found.append(child)
            found.extend(controls(child))
    return found


def control(root, role, name=None):
    """The first control of that role (Atspi role name), and that name when
    given."""
    for child in controls(root):
        if child.get_role_name() == role and (name is None or child.get_name() == name):
            return child
    fail(f"no {role} {name!r} in {root.get_name()!r}: {describe(root)}")


def text_of(accessible):
    fresh(accessible)
    text = accessible.get_text_iface()
    if text is not None:
        return text.get_text(0, text.get_character_count())
    return accessible.get_name()


def has_state(accessible, state):
    return fresh(accessible).get_state_set().contains(state)


def checked(accessible):
    return has_state(accessible, Atspi.StateType.CHECKED)


def enabled(accessible):
    return has_state(accessible, Atspi.StateType.ENABLED)


def act(accessible, action):
    actions = accessible.get_action_iface()
    names = [actions.get_action_name(i) for i in range(actions.get_n_actions())] if actions else []
    if action not in names:
        fail(f"{accessible.get_name()!r} cannot {action}: it offers {names}")
    actions.do_action(names.index(action))


def press(accessible):
    act(accessible, "Press")


def focus(accessible):
    act(accessible, "SetFocus")


def wait_text(accessible, pattern, what):
    """Waits until the control's text matches the regular expression; returns
    the text."""
    def find():
        text = text_of(accessible)
        return [text] if re.fullmatch(pattern, text) else None

    return wait_for(find, f"{what} matching {pattern!r} (it shows {text_of(accessible)!r})")[0]


class Watch:
    """The changes of one kind (an event type of the bus, such as
    "object:state-changed:enabled") that the program's controls report from
    now on; where polling could miss a change and its undoing, a wait for
    the report cannot."""

    def __init__(self, event_type):
        self.event_type = event_type
        self.seen = []
        self.listener = Atspi.EventListener.new(self.record)
        self.listener.register(event_type)

    def record(self, event):
        self.seen.append((event.source.get_name(), event.detail1))

    def wait(self, name, detail, what):
        """Waits for a report from the control of that name, with that
        detail (for a state: 1 set, 0 cleared)."""
        context = GLib.MainContext.default()

        def find():
            while context.iteration(False):
                pass
            return (name, detail) in self.seen

        wait_for(find, what)
        self.listener.deregister(self.event_type)


def describe(root):
    return "; ".join(f"{c.get_role_name()} {c.get_name()!r}" for c in controls(root))


def compositor_input(*command):
    """Real input (an xdotool command) on the compositor's X server, whose one
    window, at its corner, has the keyboard: weston hands it on as the seat's
    own, keys to the focused Wayland window, the pointer to the window under
    it."""
    display = {**os.environ, "DISPLAY": os.environ["VELBRINA_TEST_WESTON_DISPLAY"]}
    subprocess.run(["xdotool", *command], env=display, check=True)


def keys(*names, action="key"):
    """Key presses (xdotool's names; with action "keydown" or "keyup" half of
    them) for the focused window."""
    compositor_input(action, *names)


def wait_active(window):
    """Waits until the window has the keyboard: a key pressed before that is
    no key press to it (the compositor hands it over as held already)."""
    wait_for(lambda: has_state(window, Atspi.StateType.ACTIVE), f"{window.get_name()!r} active")


def give_focus(main):
    """A click on the corner of the main window's background, as a user gives
    a window the keyboard back: weston focuses no window when a box closes.
    The kiosk shell centres the window on the 1024x768 screen."""
    extents = main.get_extents(Atspi.CoordType.WINDOW)
    x = (1024 - extents.width) // 2 + 3
    y = (768 - extents.height) // 2 + extents.height - 3
    compositor_input("mousemove", str(x), str(y), "click", "1")
    wait_active(main)


def scene():
    """weston's own report of its scene (weston-debug, with --debug): each
    top-level window by its title, as (left, top, right, bottom, app id)."""
    report = subprocess.run(
        ["timeout", "5", "weston-debug", "scene-graph"], capture_output=True, text=True, check=False
    ).stdout
    found = {}
    for match in re.finditer(
        r"top-level window '([^']*)' of (\S+), [^\n]*\n\s*position: \((-?\d+), (-?\d+)\) -> "
        r"\((-?\d+), (-?\d+)\)",
        report,
    ):
        title, app_id, *edges = match.groups()
        found[title] = (*map(int, edges), app_id)
    return found


def menus_shown():
    """How many menus the compositor has shown the program so far, from the
    program's record of the protocol (WAYLAND_DEBUG=1, its output in
    VELBRINA_TEST_CLIENT_LOG): the compositor's configure of each popup."""
    with open(os.environ["VELBRINA_TEST_CLIENT_LOG"], errors="replace") as log:
        return sum(1 for line in log if re.match(r"\[[0-9. ]+\] xdg_popup@\d+\.configure\(", line))


def open_menu(chord):
    """Opens a menu with a key chord ("shift+F10") held down until the menu
    shows: weston grants a menu's grab only for the latest key event, and
    xdotool lets go faster than the program asks for its menu."""
    before = menus_shown()
    keys(chord, action="keydown")
    try:
        wait_for(lambda: menus_shown() > before, f"a menu shown for {chord}")
    except SystemExit:
        with open(os.environ["VELBRINA_TEST_CLIENT_LOG"], errors="replace") as log:
            said = [line for line in log if re.search(r"wl_keyboard|popup|toplevel@\d+\.configure", line)]
        print("The keyboard and the menus as the program saw them:", *said[-12:], file=sys.stderr)
        raise
    keys(chord, action="keyup")


def shot(name):
    """With a folder for screenshots (VELBRINA_TEST_SHOTS), what the
    compositor shows goes to NAME.png there, through weston's own protocol."""
    folder = os.environ.get("VELBRINA_TEST_SHOTS")
    if not folder:
        return
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["weston-screenshooter"], cwd=scratch, check=True, capture_output=True)
        (taken,) = os.listdir(scratch)
        shutil.move(os.path.join(scratch, taken), os.path.join(folder, f"{name}.png"))
