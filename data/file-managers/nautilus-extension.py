"""Velbrina in Nautilus's menus: "Draw a File Here" on a folder and on the
background of the folder shown, each starting velbrina --draw on that folder,
in a window of its own. Nautilus loads it through nautilus-python, whose two
API versions call the menu providers with and without the window first."""

import os
import subprocess

import gi

for _version in ("4.0", "3.0"):
    try:
        gi.require_version("Nautilus", _version)
        break
    except ValueError:
        pass
from gi.repository import GLib, GObject, Nautilus  # noqa: E402

PROGRAM = "@VELBRINA_PROGRAM@"
ICON = "org.velbrina.Velbrina"


def _japanese():
    # The language the desktop entries' labels follow: the first of the
    # locale's variables that is set, as gettext reads them.
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(name, "")
        if value:
            return value.split(":")[0].startswith("ja")
    return False


def _label():
    return "ここからファイルを引く" if _japanese() else "Draw a File Here"


def _tip():
    if _japanese():
        return "このフォルダからファイルを無作為に引きます"
    return "Draw a file at random from this folder"


def _folder_of(file_info):
    """The local folder's path, its bytes kept as Python keeps file names, or
    None for anything else."""
    if file_info.get_uri_scheme() != "file" or not file_info.is_directory():
        return None
    location = file_info.get_location()
    return location.get_path() if location is not None else None


def _draw(_item, folder):
    # The program directly, never a shell: the folder is one argument, after
    # the end of the options, whatever its name holds.
    process = subprocess.Popen(
        [PROGRAM, "--draw", "--", folder],
        stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        start_new_session=True,
    )
    # Reaped when it ends, so that no window left open keeps an entry behind.
    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, process.pid, lambda *_: None)


def _item(name, folder):
    item = Nautilus.MenuItem(name=name, label=_label(), tip=_tip(), icon=ICON)
    item.connect("activate", _draw, folder)
    return item


class VelbrinaMenuProvider(GObject.GObject, Nautilus.MenuProvider):
    # API 4.0: (files); 3.0: (window, files).
    def get_file_items(self, *args):
        files = args[-1]
        if len(files) != 1:
            return []
        folder = _folder_of(files[0])
        return [_item("Velbrina::DrawFromFolder", folder)] if folder else []

    # API 4.0: (current_folder); 3.0: (window, current_folder).
    def get_background_items(self, *args):
        folder = _folder_of(args[-1])
        return [_item("Velbrina::DrawFromShownFolder", folder)] if folder else []
