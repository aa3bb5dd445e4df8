#!/usr/bin/python3
"""The accessibility tier, over AT-SPI as a screen reader sees it.

Run inside a D-Bus session on an X display, with Kvotla already started:
    accessibility.py PID
Reads the window's accessibility tree (roles, names, what is absent), then types with
xdotool and checks that the event a screen reader speaks from (a notification becoming
showing) carries the right text for a fraction, a whole number, and after an error, and
that nothing is announced for the error itself.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testing/desktop"))
from atspi import Atspi, check, children, failures, pump, wait_for, walk, xdotool  # noqa: E402

CAPTION = "ДЕЛИТЕЛЬ ДРОБЕЙ!"


def find_application(pid, deadline=10.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        for app in children(Atspi.get_desktop(0)):
            if app.get_process_id() == pid:
                for window in children(app):
                    if window.get_name() == CAPTION:
                        return app, window
        time.sleep(0.1)
    return None, None


def main():
    pid = int(sys.argv[1])
    app, window = find_application(pid)
    check(window is not None, "the program is on the accessibility bus with its window")
    if window is None:
        return 1

    tree = [(depth, node.get_role(), node.get_name(), node.get_description(), node.get_role_name())
            for depth, node in walk(window)]
    print("   the tree:")
    for depth, _, name, description, role_name in tree:
        print("     " + "  " * depth + f"{role_name}: {name!r}" + (f" ({description})" if description else ""))
    roles = [(role, name) for _, role, name, _, _ in tree]
    check(tree[0][1] == Atspi.Role.FRAME and tree[0][2] == CAPTION, "the window is a frame named by its caption")
    for name in ("Числитель", "Знаменатель", "Числитель результата", "Знаменатель результата"):
        check((Atspi.Role.TEXT, name) in roles, f"a text box named {name!r}")
    check((Atspi.Role.PUSH_BUTTON, "О программе") in roles, "the ? button is named 'О программе'")
    buttons = [d for _, role, name, d, _ in tree if role == Atspi.Role.PUSH_BUTTON]
    check(any("пробел" in (d or "") for d in buttons), "the button's description mentions Space")
    check(not any(role == Atspi.Role.FILLER and not name for role, name in roles), "no unnamed fillers")
    check(sum(1 for role, _ in roles if role == Atspi.Role.SEPARATOR) == 4, "the four bars are separators (decoration)")

    spoken = []
    alerts = []

    def on_showing(event):
        if event.detail1 != 1 or event.source is None:
            return
        role = event.source.get_role()
        if role == Atspi.Role.NOTIFICATION:
            spoken.append(event.source.get_name())
        elif role == Atspi.Role.ALERT:
            alerts.append(event.source)

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    listener.register("window:activate")

    def announced(text):
        return lambda: text in spoken

    # A whole number: 6 over 2.
    xdotool("type", "--delay", "50", "6")
    check(wait_for(announced("результат: 3")), f"typing 6 announces 'результат: 3' (heard {spoken})")
    # A fraction: 6 over 8.
    xdotool("key", "Tab")
    xdotool("type", "--delay", "50", "8")
    check(wait_for(announced("результат: 3 / 4")), f"typing 8 announces 'результат: 3 / 4' (heard {spoken})")
    # An error: a zero denominator. Its box speaks; nothing is announced for it.
    before = len(spoken)
    xdotool("key", "ctrl+a")
    xdotool("type", "0")
    box = subprocess.run(["bash", "-c", "for i in $(seq 100); do id=$(xdotool search --onlyvisible --name '^Kvotla$' | head -1); "
                          "[ -n \"$id\" ] && echo $id && exit 0; sleep 0.05; done; exit 1"], capture_output=True, text=True)
    check(box.returncode == 0, "the zero denominator brings up its box")
    pump(0.5)
    check(len(spoken) == before, f"nothing is announced for the error (heard {spoken[before:]})")
    xdotool("key", "Return")
    pump(0.3)
    # After the error, the next result is announced again.
    xdotool("type", "--delay", "50", "4")
    check(wait_for(announced("результат: 3 / 2")), f"after the error, typing 4 announces 'результат: 3 / 2' (heard {spoken})")
    check(len(spoken) == len(set(spoken)), f"each result is announced once (heard {spoken})")
    listener.deregister("object:state-changed:showing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
