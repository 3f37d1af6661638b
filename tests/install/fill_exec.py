"""Fills in an installed entry's command for a folder as its host does, and
starts the argument vector that the host would start, never through a shell;
or checks the vectors for many folders without starting them.

Usage: fill_exec.py --run HOST FILE [GROUP] FOLDER
       fill_exec.py --check EXPECTED HOST FILE [GROUP] [FOLDER...]
  --check: each folder's vector must be EXPECTED (arguments separated by
  blanks), then --, then the folder; without a folder, EXPECTED alone.

HOST is how the entry's host reads FILE and fills in its command:
  desktop-action GROUP  a desktop entry's Exec, as freedesktop.org's desktop
                        entry rules have it (KDE's service menus, the
                        launcher's actions; GROUP is the group of the Exec):
                        the line is split by its own quoting, then %f and %F
                        each become the folder as one argument, never read
                        again as part of the line;
  quoted-line GROUP     Nemo's actions and the file-manager actions of Caja
                        and PCManFM-Qt: %f, %F and %P become the folder
                        shell-quoted inside the line, which is then split as
                        GLib's g_shell_parse_argv splits one (no shell runs);
  nautilus-file, nautilus-background, nautilus-file-3, nautilus-background-3
                        the nautilus-python extension, loaded with a stand-in
                        for Nautilus, asked for its items with API 4.0's or
                        3.0's signature, its one item activated.
"""

import configparser
import os
import re
import shlex
import subprocess
import sys
import types


def key_file_value(path, group, key):
    # Desktop entries' own escapes (\s \n \t \r \\) on top of an ini file.
    parser = configparser.RawConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    with open(path, encoding="utf-8") as handle:
        parser.read_file(handle)
    value = parser.get(group, key)
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1]))
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def desktop_action(path, group, folder):
    line = key_file_value(path, group, "Exec")
    # Split on unquoted blanks; inside double quotes \" \` \$ \\ stand for the
    # character itself.
    words, word, quoted, i, started = [], [], False, 0, False
    while i < len(line):
        c = line[i]
        if quoted and c == "\\" and i + 1 < len(line) and line[i + 1] in '"`$\\':
            word.append(line[i + 1])
            i += 2
            continue
        if c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started:
                words.append("".join(word))
            word, started = [], False
        else:
            word.append(c)
            started = True
        i += 1
    if started:
        words.append("".join(word))
    argv = []
    for word in words:
        if word in ("%f", "%F"):
            if folder is not None:
                argv.append(folder)
        elif "%" in word:
            raise SystemExit("field code the entry's host would not fill: " + word)
        else:
            argv.append(word)
    return argv


def quoted_line(path, group, folder):
    line = key_file_value(path, group, "Exec")
    quoted = "'" + folder.replace("'", "'\\''") + "'"
    # One pass over the line: a code inside the folder's name is never filled.
    line = re.sub(r"%[fFP]", lambda _: quoted, line)
    return shlex.split(line, posix=True)


class StandInFile:
    def __init__(self, path):
        self.path = path

    def get_uri_scheme(self):
        return "file"

    def is_directory(self):
        return os.path.isdir(self.path)

    def get_location(self):
        return types.SimpleNamespace(get_path=lambda: self.path)


def nautilus(path, host, folder, run):
    class MenuItem:
        def __init__(self, **properties):
            self.properties = properties
            self.handlers = []

        def connect(self, signal, handler, *data):
            self.handlers.append((signal, handler, data))

    stand_in = types.ModuleType("gi.repository.Nautilus")
    stand_in.MenuItem = MenuItem
    stand_in.MenuProvider = type("MenuProvider", (), {})
    import gi.repository

    sys.modules["gi.repository.Nautilus"] = stand_in
    gi.repository.Nautilus = stand_in
    started = []
    if not run:
        from gi.repository import GLib

        subprocess.Popen = lambda argv, **_: started.append(argv) or types.SimpleNamespace(pid=0)
        GLib.child_watch_add = lambda *_: 0
    namespace = {"__name__": "velbrina_extension"}
    with open(path, encoding="utf-8") as handle:
        exec(compile(handle.read(), path, "exec"), namespace)
    provider = namespace["VelbrinaMenuProvider"]()
    given = StandInFile(folder)
    window = object()
    items = {
        "nautilus-file": lambda: provider.get_file_items([given]),
        "nautilus-file-3": lambda: provider.get_file_items(window, [given]),
        "nautilus-background": lambda: provider.get_background_items(given),
        "nautilus-background-3": lambda: provider.get_background_items(window, given),
    }[host]()
    if len(items) != 1:
        raise SystemExit("the extension offered %d items" % len(items))
    label = items[0].properties["label"]
    if label not in ("Draw a File Here", "ここからファイルを引く"):
        raise SystemExit("the item is labelled " + label)
    for signal, handler, data in items[0].handlers:
        if signal == "activate":
            handler(items[0], *data)
    return started[0] if started else None


def vector(host, path, group, folder, run=False):
    if host.startswith("nautilus"):
        return nautilus(path, host, folder, run)
    fill = desktop_action if host == "desktop-action" else quoted_line
    return fill(path, group, folder)


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "--check":
        expected, args = args[0].split(" "), args[1:]
    host, path, args = args[0], args[1], args[2:]
    group = None
    if not host.startswith("nautilus"):
        group, args = args[0], args[1:]
    if mode == "--run":
        argv = vector(host, path, group, args[0], run=True)
        if argv is not None:
            subprocess.Popen(argv, start_new_session=True)
        return
    for folder in args or [None]:
        argv = vector(host, path, group, folder)
        wanted = expected + (["--", folder] if folder is not None else [])
        if argv != wanted:
            raise SystemExit("%s on %r starts %r" % (path, folder, argv))


main()
