"""velbrina's main window under Wayland, driven through the accessibility
bus and the compositor's keyboard and pointer; one step of
window_wayland_e2e.sh or clipboard_wayland_e2e.sh per command:

  first-start             the window as a first start shows it; Shift+F10 on a
                          check box, the Menu key on a button and Alt+Space
                          in a text field open the system menu, whose
                          entries open the about box and the options; Escape
                          then ends the program
  set-up-start TREE       the stored settings shown (TREE, subfolders on,
                          *.txt; the action is not on the bus)
  draw TREE N             a draw from TREE's N files; with the search lock on,
                          a draw from the same list even after a file is added
  stop FIFO               a search held at a folder until FIFO is opened,
                          stopped by the draw button, draws from what it found
  draw-once               one draw, whose path is printed
  steps                   three draws that repeat none, two steps back with
                          Alt+Left and one forward with Alt+Right, then the
                          execute button from the keyboard; the path shown
                          is printed
  drop FOLDER LOG         FOLDER dragged from the window "drag source" (its
                          protocol record in LOG) onto the window by the
                          pointer: the folder field takes it
  quit                    Escape ends the program
"""

import os
import re
import sys

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from accessible_windows import (  # noqa: E402
    Atspi, Watch, checked, compositor_input, control, controls, enabled, fail, focus, give_focus, has_state, keys,
    open_menu, press, scene, shot, text_of, wait_active, wait_for, wait_gone, wait_text, window,
)

TIME = r"処理時間\d+ミリ秒。"


class MainWindow:
    def __init__(self, active=True):
        self.window = window("Velbrina")
        w = self.window
        if active:
            wait_active(w)
        self.folder = control(w, "text", "対象フォルダ")
        self.browse = control(w, "push button", "参照")
        self.subfolders = control(w, "check box", "サブフォルダも対象にする")
        # The action list's choice is not on the bus: the settings that a
        # close writes tell it.
        self.wildcard = control(control(w, "combo box", "ワイルドカード"), "text")
        self.lock = control(w, "check box", "再検索を行わない")
        self.draw = control(w, "push button", "ファイルを引く")
        self.result = control(w, "text", "引いたファイル")
        self.auto = control(w, "check box", "引いたときに自動実行")
        self.execute = control(w, "push button", "実行")
        self.status = control(w, "status bar")

    def shown(self):
        return {
            "folder": text_of(self.folder),
            "subfolders": checked(self.subfolders),
            "wildcard": text_of(self.wildcard),
            "auto": checked(self.auto),
            "lock enabled": enabled(self.lock),
            "execute enabled": enabled(self.execute),
        }

    def expect(self, **expected):
        shown = self.shown()
        wrong = {k: shown[k] for k, v in expected.items() if shown[k] != v}
        if wrong:
            fail(f"the window shows {wrong}, not {expected}")

    @staticmethod
    def click(check_box):
        # The bus's toggle changes the state without the click that the
        # window handles: Space on the focused box is the user's click.
        focus(check_box)
        keys("space")

    def draw_and_wait(self, status):
        """Draws and waits for the completion, which ends with the execute
        button enabled for the drawn file; the status line must match."""
        watch = Watch("object:state-changed:enabled")
        press(self.draw)
        watch.wait("実行", 1, "the execute button enabled by a completion")
        shown = text_of(self.status)
        if not re.fullmatch(status, shown):
            fail(f"the status line shows {shown!r}, not {status!r}")


def open_by_menu(menu_key, focused, entry_key, title):
    focus(focused)
    open_menu(menu_key)
    keys(entry_key)
    return window(title)


def first_start():
    main = MainWindow()
    main.expect(folder="", subfolders=False, wildcard="*", auto=False)
    main.expect(**{"lock enabled": False, "execute enabled": False})
    shot("window")

    about = open_by_menu("shift+F10", main.subfolders, "a", "ﾊﾞｰｼﾞｮﾝ情報")
    labels = [text_of(c) for c in controls(about) if c.get_role_name() == "label"]
    if not any(t.startswith("Velbrina Version") for t in labels):
        fail(f"the about box shows {labels}")
    shot("about")
    press(control(about, "push button", "OK"))
    wait_gone("ﾊﾞｰｼﾞｮﾝ情報")
    give_focus(main.window)

    options = open_by_menu("Menu", main.browse, "o", "オプション")
    control(options, "check box", "一度引いたファイルは、すべて引くまで引かない")
    shot("options")
    press(control(options, "push button", "キャンセル"))
    wait_gone("オプション")
    give_focus(main.window)

    # weston leaves Alt+Space to the window, even in a text field.
    about = open_by_menu("alt+space", main.folder, "a", "ﾊﾞｰｼﾞｮﾝ情報")
    press(control(about, "push button", "OK"))
    wait_gone("ﾊﾞｰｼﾞｮﾝ情報")
    give_focus(main.window)
    keys("Escape")


def set_up_start(tree):
    main = MainWindow()
    main.expect(folder=tree, subfolders=True, wildcard="*.txt", auto=False)


def draw(tree, count):
    main = MainWindow()
    done = rf"{count}のファイルを発見、{TIME}全ファイルを検索完了しました。"
    main.draw_and_wait(done)
    drawn = text_of(main.result)
    if not (drawn.startswith(tree + "/") and drawn.endswith(".txt") and os.path.isfile(drawn)):
        fail(f"the drawn file is {drawn!r}")
    wait_for(lambda: enabled(main.execute) and enabled(main.lock), "execute and lock enabled")
    shot("drawn")

    main.click(main.lock)
    wait_for(lambda: not enabled(main.folder), "the folder field locked")
    for name in ("subfolders", "wildcard", "browse"):
        if enabled(getattr(main, name)):
            fail(f"the search lock left {name} enabled")
    # A file added now is in no list: a locked draw does not search again.
    with open(os.path.join(tree, "added.txt"), "w") as added:
        added.write("added\n")
    for _ in range(4):
        main.draw_and_wait(done)
        if text_of(main.result).endswith("added.txt"):
            fail("a locked draw searched again")
    main.click(main.lock)
    wait_for(lambda: enabled(main.folder), "the folder field unlocked")
    main.draw_and_wait(rf"{count + 1}のファイルを発見、{TIME}全ファイルを検索完了しました。")


def stop(fifo):
    main = MainWindow()
    press(main.draw)
    wait_for(lambda: text_of(main.draw) == "検索を中止", "the draw button's caption to stop")
    # The bus's press lets the button up, and clicks it, a moment later, in
    # one go: once the window says it is up, the click has been handled.
    press(main.draw)
    wait_for(lambda: not has_state(main.draw, Atspi.StateType.PRESSED), "the stop button up")
    # Opening the FIFO to write lets the held walk go on.
    with open(fifo, "w"):
        pass
    wait_text(main.status, rf"\d+のファイルを発見、{TIME}指示により中断しました。", "the status line")
    wait_for(lambda: text_of(main.draw) == "ファイルを引く", "the draw button's caption back")


def draw_once():
    main = MainWindow()
    main.draw_and_wait(rf"\d+のファイルを発見、{TIME}全ファイルを検索完了しました。")
    print(text_of(main.result))


def steps():
    main = MainWindow()
    drawn = []
    for _ in range(3):
        main.draw_and_wait(rf"\d+のファイルを発見、{TIME}全ファイルを検索完了しました。(.|\n)*")
        drawn.append(text_of(main.result))
    if len(set(drawn)) != 3:
        fail(f"the draws repeated one: {drawn}")
    focus(main.folder)
    for chord, shown in (("alt+Left", 1), ("alt+Left", 0), ("alt+Right", 1)):
        keys(chord)
        name = re.escape(os.path.basename(drawn[shown]))
        wait_text(main.status, f"3件中{shown + 1}件目の引いたファイル: {name}", "the status line")
    if text_of(main.result) != drawn[1]:
        fail(f"the field shows {text_of(main.result)!r}, not {drawn[1]!r}")
    # A key press is an input event of the program's own, which a copy needs
    # under Wayland.
    focus(main.execute)
    keys("space")
    print(drawn[1])


def inside(point, rect):
    return rect[0] <= point[0] < rect[2] and rect[1] <= point[1] < rect[3]


def said(log, pattern):
    """Whether a client's record of the protocol holds a line matching."""
    with open(log, errors="replace") as lines:
        return any(re.search(pattern, line) for line in lines)


def last_said(log, pattern):
    """The pattern's group in the last line of a client's record of the
    protocol that matches it, or None."""
    with open(log, errors="replace") as lines:
        found = re.findall(pattern, lines.read())
    return found[-1] if found else None


def drop(folder, source_log):
    # The other window may take the keyboard first: this needs the pointer only.
    main = MainWindow(active=False)
    windows_now = wait_for(
        lambda: (lambda s: s if {"Velbrina", "drag source"} <= s.keys() else None)(scene()),
        "both windows in weston's scene",
    )
    target, source = windows_now["Velbrina"], windows_now["drag source"]
    if target[4] != "org.velbrina.Velbrina":
        fail(f"weston knows the window by the app id {target[4]}")
    start = ((source[0] + source[2]) // 2, (source[1] + source[3]) // 2)
    # On the status line, below every control, where the other window
    # (160 pixels wide) leaves one of three points free.
    left, right, y = target[0], target[2], target[3] - 12
    candidates = [(x, y) for x in (left + 30, (left + right) // 2, right - 30)]
    end = next((p for p in candidates if not inside(p, source)), None)
    if end is None:
        fail(f"the other window {source} covers the window {target}")
    # The button stays down until each side has seen the drag: weston takes
    # a drag only while the press that began it lasts, and xdotool is faster
    # than the source's request and weston's hand-over of the drag.
    # The window that showed last may still lie over the other one's middle:
    # a click where it leaves the other free raises the other. A press
    # reaches the other window only once weston has given it the pointer,
    # which follows the motion a moment later.
    # Clear of the edges, where the window's frame takes no pointer.
    free = next(
        (
            (x, y)
            for y in range(source[1] + 10, source[3] - 10, 4)
            for x in (start[0], source[0] + 12, source[2] - 12)
            if not inside((x, y), target)
        ),
        None,
    )
    if free is None:
        fail(f"the window {target} covers the other window {source}")
    nudge = [0]

    def pointed(point):
        def entered():
            nudge[0] ^= 1
            compositor_input("mousemove", str(point[0] + nudge[0]), str(point[1]))
            return last_said(source_log, r"wl_pointer@\d+\.(enter|leave)\(") == "enter"

        return entered

    wait_for(pointed(free), "the pointer over the other window")
    compositor_input("click", "1")
    wait_for(pointed(start), "the pointer over the other window's middle")
    compositor_input("mousedown", "1")
    wait_for(lambda: said(source_log, r"-> wl_data_device@\d+\.start_drag\("), "the drag begun")

    def entered():
        nudge[0] ^= 1
        compositor_input("mousemove", str(end[0] + nudge[0]), str(end[1]))
        return said(os.environ["VELBRINA_TEST_CLIENT_LOG"], r"wl_data_device@\d+\.enter\(")

    wait_for(entered, "the drag over the window")
    # weston drops only on a window that has taken the drag's type, with an
    # action, by the time the button goes up, and cancels the drag otherwise;
    # it tells the source of both once it knows them.
    wait_for(
        lambda: last_said(source_log, r'wl_data_source@\d+\.target\("([^"]*)"\)') == "text/uri-list"
        and last_said(source_log, r"wl_data_source@\d+\.action\((\d+)\)") not in (None, "0"),
        "the window taking the drag",
    )
    compositor_input("mouseup", "1")
    wait_text(main.folder, re.escape(folder), "the folder field")
    # A click there gives the window the keyboard for the Escape that ends it.
    compositor_input("click", "1")
    wait_active(main.window)


def main():
    command, *args = sys.argv[1:]
    if command == "first-start":
        first_start()
    elif command == "set-up-start":
        set_up_start(*args)
    elif command == "draw":
        draw(args[0], int(args[1]))
    elif command == "stop":
        stop(*args)
    elif command == "draw-once":
        draw_once()
    elif command == "steps":
        steps()
    elif command == "shown":
        wait_for(lambda: "Velbrina" in scene(), "the window in weston's scene")
    elif command == "drop":
        drop(*args)
    elif command == "quit":
        MainWindow()
        keys("Escape")
    else:
        fail(f"no step {command}")


main()
