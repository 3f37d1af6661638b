#!/usr/bin/python3
"""What a screen reader finds in velbrina's window over the accessibility bus.

Usage: window_accessibility.py WILDCARD_NAME ACTION_NAME RESULT_START

The two drop-downs are named by their labels, whatever they show; the status
line is the one status bar; and the draw that Enter starts is told to the
screen reader as the status line's new name, which begins with RESULT_START.
"""
import os
import subprocess
import sys

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from accessible_windows import Watch, controls, fail, wait_for, window  # noqa: E402
from gi.repository import GLib  # noqa: E402

wildcard_name, action_name, result_start = sys.argv[1:4]

main = window("Velbrina")
combos = sorted(c.get_name() for c in controls(main) if c.get_role_name() == "combo box")
if combos != sorted([wildcard_name, action_name]):
    fail(f"the drop-downs are named {combos}, not by their labels "
         f"{[wildcard_name, action_name]}")
status_bars = [c for c in controls(main) if c.get_role_name() == "status bar"]
if len(status_bars) != 1:
    fail(f"{len(status_bars)} status bars, not one")

told = Watch("object:property-change:accessible-name")
# The window has the keyboard focus, and Enter clicks its draw button.
subprocess.run(["xdotool", "key", "Return"], check=True)
context = GLib.MainContext.default()


def result_told():
    while context.iteration(False):
        pass
    return any(name.startswith(result_start) for name, _ in told.seen)


wait_for(result_told, f"the status line telling the draw's result ({told.seen})")
