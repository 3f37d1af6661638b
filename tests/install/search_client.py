"""Asks the installed search service what GNOME Shell and KRunner ask, on the
session bus of the test (DBUS_SESSION_BUS_ADDRESS), which starts it by D-Bus
activation, and checks the answers; activations are seen as the windows they
open, drawing at once from their folder (the drawn file's URI on the
clipboard, through xclip).

Usage: search_client.py PROGRAM LANGUAGE FOLDERS...
  PROGRAM   the installed velbrina, which every activation must start
  LANGUAGE  en or ja: the language of the results' names
  FOLDERS   music, pictures, hostile, line break, gone: the folders of the
            test's setup (see search_service_e2e.sh)
"""

import os
import subprocess
import sys
import time
import urllib.parse

import dbus

program, language = sys.argv[1], sys.argv[2]
music, pictures, hostile, line_break, gone = [os.fsencode(f) for f in sys.argv[3:8]]

NAME = "org.velbrina.Velbrina.SearchProvider"
bus = dbus.SessionBus()
gnome = dbus.Interface(bus.get_object(NAME, "/org/velbrina/Velbrina/SearchProvider"),
                       "org.gnome.Shell.SearchProvider2")
runner = dbus.Interface(bus.get_object(NAME, "/org/velbrina/Velbrina/Runner"), "org.kde.krunner1")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def uri(folder):
    return "file://" + urllib.parse.quote(folder, safe="/-._~")


def label(name):
    return name + "からファイルを引く" if language == "ja" else "Draw a File from " + name


def shown(folder):
    # What a host shows of a path: UTF-8, any other byte in its stead.
    return folder.decode("utf-8", "replace")


def drawn_uri():
    out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/uri-list"],
                         capture_output=True).stdout
    return out.split(b"\r\n")[0]


def program_windows():
    """The running copies of the program but the service: (pid, argv)."""
    windows = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as handle:
                argv = handle.read().split(b"\0")[:-1]
            with open("/proc/%s/stat" % pid) as handle:
                # An ended copy that nobody has reaped yet has ended.
                if handle.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
        except OSError:
            continue
        if argv and argv[0] == os.fsencode(program) and b"--search-service" not in argv:
            windows.append((int(pid), argv))
    return windows


def environment(pid):
    with open("/proc/%d/environ" % pid, "rb") as handle:
        pairs = [entry.split(b"=", 1) for entry in handle.read().split(b"\0") if b"=" in entry]
    return {key: value for key, value in pairs}


def close_windows():
    for pid, _ in program_windows():
        # The dialog has the keyboard once it has the focus.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                                capture_output=True, text=True, timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
        subprocess.run(["xdotool", "key", "Escape"])
        for _ in range(200):
            if pid not in [p for p, _ in program_windows()]:
                break
            time.sleep(0.05)
        else:
            failures.append("the window of %r did not close" % program_windows())


def activated(what, folder, start):
    """Runs start(), then waits for the one window it opens to draw from folder."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=b"")
    start()
    expected = uri(folder).encode() + b"/song.txt"
    for _ in range(200):
        if drawn_uri() == expected:
            break
        time.sleep(0.05)
    windows = program_windows()
    check(drawn_uri() == expected, "%s drew %r, not from %r" % (what, drawn_uri(), folder))
    check([argv for _, argv in windows] == [[os.fsencode(program), b"--draw", b"--", folder]],
          "%s started %r" % (what, windows))
    return environment(windows[0][0]) if len(windows) == 1 else {}


# Results: the words as each host sends them; recent folders first.
for words, expected in [
    (["music"], [music]),
    (["Random", "mu"], [music]),
    (["くじ", "写"], [pictures]),
    (["draw"], [hostile, line_break, music]),
    (["line"], [line_break]),
    (["gone"], []),
    (["videos"], []),
    (["nothing", "at", "all"], []),
    (["m"], []),
]:
    ids = [str(i) for i in gnome.GetInitialResultSet(words)]
    check(ids == [uri(f) for f in expected], "GetInitialResultSet(%r) gave %r" % (words, ids))
    narrower = [str(i) for i in gnome.GetSubsearchResultSet(ids, words)]
    check(narrower == ids, "GetSubsearchResultSet(%r) gave %r" % (words, narrower))
    matches = runner.Match(" ".join(words))
    check([str(m[0]) for m in matches] == [uri(f) for f in expected],
          "Match(%r) gave %r" % (words, matches))

metas = gnome.GetResultMetas([uri(music), uri(hostile), "file:///etc", "bogus", uri(gone)])
check([str(m["id"]) for m in metas] == [uri(music), uri(hostile)], "metas of %r" % metas)
for meta, folder in zip(metas, [music, hostile]):
    name = shown(folder).rsplit("/", 1)[1]
    check(str(meta["name"]) == label(name), "name %r" % meta["name"])
    check(str(meta["description"]) == shown(folder), "description %r" % meta["description"])
    check(str(meta["gicon"]) == "org.velbrina.Velbrina", "icon %r" % meta["gicon"])
match = runner.Match("random music")[0]
check((str(match[1]), str(match[2]), int(match[3]), str(match[5]["subtext"])) ==
      (label("Music"), "org.velbrina.Velbrina", 100, shown(music)), "Match gave %r" % (match,))
check(list(runner.Actions()) == [], "Actions gave %r" % runner.Actions())

# Activations. An id that names no folder offered starts nothing: each of
# these is answered before the good one, whose window is then the only one.
for bogus in ["file:///etc", "bogus", uri(gone), uri(music) + "/..", uri(music).upper()]:
    gnome.ActivateResult(bogus, ["x"], dbus.UInt32(1))
    runner.Run(bogus, "")
env = activated("ActivateResult", hostile,
                lambda: gnome.ActivateResult(uri(hostile), ["draw"], dbus.UInt32(4242)))
check(env.get(b"DESKTOP_STARTUP_ID", b"").endswith(b"_TIME4242"), "startup id %r" % env)
check(b"XDG_ACTIVATION_TOKEN" not in env, "the service passed its own token: %r" % env)
close_windows()

runner.SetActivationToken("krunner-token-1")
env = activated("Run", line_break, lambda: runner.Run(uri(line_break), ""))
check(env.get(b"XDG_ACTIVATION_TOKEN") == b"krunner-token-1", "token %r" % env)
close_windows()
runner.Teardown()

# LaunchSearch: the window, with no draw and no startup id of the service's own.
gnome.LaunchSearch(["music"], dbus.UInt32(0))
for _ in range(200):
    if program_windows():
        break
    time.sleep(0.05)
windows = program_windows()
check([argv for _, argv in windows] == [[os.fsencode(program)]], "LaunchSearch started %r" % windows)
if windows:
    env = environment(windows[0][0])
    check(b"DESKTOP_STARTUP_ID" not in env and b"XDG_ACTIVATION_TOKEN" not in env,
          "LaunchSearch passed the service's own startup id: %r" % env)
close_windows()

# How long a call takes, as the host sees it: a figure, not a limit checked.
for what, call in [("GetInitialResultSet", lambda: gnome.GetInitialResultSet(["random", "mu"])),
                   ("GetResultMetas", lambda: gnome.GetResultMetas([uri(music)])),
                   ("Match", lambda: runner.Match("random music"))]:
    times = []
    for _ in range(100):
        start = time.perf_counter()
        call()
        times.append((time.perf_counter() - start) * 1000)
    times.sort()
    print("%s over 100 calls: mean %.2f ms, median %.2f ms, max %.2f ms" %
          (what, sum(times) / len(times), times[50], times[-1]))

if failures:
    print("\n".join("FAIL: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
