#!/usr/bin/python3
"""What a screen reader finds in velbrina's window over the accessibility bus.

Usage: window_accessibility.py WILDCARD_NAME ACTION_NAME BROWSE_NAME LOCK_NAME RESULT_START
       GO_NAME GONE_TEXT ABOUT_TITLE OPTIONS_TITLE [KEY=NAME]...

The two drop-downs are named by their labels, whatever they show; the browse
button by its whole text; the status line is the one status bar; each access
key (an xdotool chord such as alt+f) puts the focus on the control of that
name; and the draw that Enter starts is told to the screen reader as the
status line's new name: the drawn file's name, then on a line of its own the
status line's text, which begins with RESULT_START; each text of the status
line is told once. The search lock
(the check box LOCK_NAME) toggled from the bus, with no click, locks the
folder field and frees it again. Go (GO_NAME) pressed once the drawn file
has been moved away says GONE_TEXT in the status line and is disabled. F1
opens the about box (ABOUT_TITLE) and Ctrl+, the options (OPTIONS_TITLE),
each closed again with Esc.
"""
import os
import subprocess
import sys

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from accessible_windows import (  # noqa: E402
    act,
    control,
    controls,
    enabled,
    fail,
    fresh,
    has_state,
    press,
    text_of,
    wait_for,
    wait_gone,
    window,
)
from gi.repository import Atspi, GLib  # noqa: E402

(wildcard_name, action_name, browse_name, lock_name, result_start, go_name, gone_text,
 about_title, options_title) = sys.argv[1:10]
access_keys = [argument.split("=", 1) for argument in sys.argv[10:]]
# The one file of the folder, which every draw gives.
drawn_name = "song.mp3"

main = window("Velbrina")
combos = sorted(c.get_name() for c in controls(main) if c.get_role_name() == "combo box")
if combos != sorted([wildcard_name, action_name]):
    fail(f"the drop-downs are named {combos}, not by their labels "
         f"{[wildcard_name, action_name]}")
status_bars = [c for c in controls(main) if c.get_role_name() == "status bar"]
if len(status_bars) != 1:
    fail(f"{len(status_bars)} status bars, not one")

buttons = [c.get_name() for c in controls(main) if c.get_role_name() == "push button"]
if browse_name not in buttons:
    fail(f"no button {browse_name!r} among {buttons}")


def focused_name():
    """The name of the control with the focus, or of the control whose part
    has it (the edit field of a drop-down)."""
    for control in controls(main):
        if has_state(control, Atspi.StateType.FOCUSED):
            parent = control.get_parent()
            if control.get_name() == "" and parent is not None and parent != main:
                return parent.get_name()
            return control.get_name()
    return None


for chord, name in access_keys:
    subprocess.run(["xdotool", "key", chord], check=True)
    wait_for(lambda: focused_name() == name, f"{chord} putting the focus on {name!r} "
             f"(it is on {focused_name()!r})")
# The last key has left the focus in the folder field, where Enter draws.

# The status line's changes as they are told.
status_told = []


def record_status(event):
    # The event carries no name: the name read now may be a later one's.
    if event.source.get_role_name() == "status bar":
        status_told.append(fresh(event.source).get_name())


listener = Atspi.EventListener.new(record_status)
listener.register("object:property-change:accessible-name")
# The window has the keyboard focus, and Enter clicks its draw button.
subprocess.run(["xdotool", "key", "Return"], check=True)
context = GLib.MainContext.default()
heard = f"{drawn_name}\n{result_start}"


def result_told():
    while context.iteration(False):
        pass
    return any(name.startswith(heard) for name in status_told)


wait_for(result_told, f"the status line telling the draw's result, {heard!r} first ({status_told})")

folder = next(c for c in controls(main) if c.get_role_name() == "text")
lock = control(main, "check box", lock_name)
for locked in (True, False):
    act(lock, "Toggle")
    wait_for(lambda: enabled(folder) != locked,
             f"the folder field {'locked' if locked else 'freed'} by the lock's toggle")

# The bus keeps the program's order: every change of the draw has been told
# by now, each once (searching, then the result).
while context.iteration(False):
    pass
if len(status_told) != 2:
    fail(f"the status line told {len(status_told)} changes for its two texts: {status_told}")

# The drawn file moved away, and back for the next run.
go = control(main, "push button", go_name)
drawn = next(text_of(c) for c in controls(main)
             if c.get_role_name() == "text" and text_of(c).endswith("/" + drawn_name))
os.rename(drawn, drawn + ".away")
try:
    press(go)
    wait_for(lambda: text_of(status_bars[0]) == gone_text and not enabled(go),
             f"Go saying {gone_text!r} and disabled (the status line shows "
             f"{text_of(status_bars[0])!r})")
finally:
    os.rename(drawn + ".away", drawn)

for chord, title in (("F1", about_title), ("ctrl+comma", options_title)):
    subprocess.run(["xdotool", "key", chord], check=True)
    window(title)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(title)
    # With no window manager nothing hands the keyboard back to the window.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velbrina$", "windowfocus"],
                   check=True)
    wait_for(lambda: has_state(main, Atspi.StateType.ACTIVE), "the window active again")
