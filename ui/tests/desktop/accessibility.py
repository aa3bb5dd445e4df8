#!/usr/bin/python3
"""The accessibility tier, over AT-SPI as a screen reader sees it.

Run inside a D-Bus session on an X display, with Kvotla already started:
    accessibility.py PID
Reads the window's accessibility tree (roles, names, what is absent), then types with
xdotool and checks that the event a screen reader speaks from (a notification becoming
showing) carries the right text for a fraction, a whole number, and after an error, and
that nothing is announced for the error itself.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CAPTION = "ДЕЛИТЕЛЬ ДРОБЕЙ!"
failures = []


def check(condition, what):
    print(("   ok: " if condition else "   FAILED: ") + what)
    if not condition:
        failures.append(what)


def find_application(pid, deadline=10.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                for j in range(app.get_child_count()):
                    window = app.get_child_at_index(j)
                    if window is not None and window.get_name() == CAPTION:
                        return app, window
        time.sleep(0.1)
    return None, None


# Roles are compared as AT-SPI's numbers, not by the names it prints: those are not the same in
# every version (a push button is "push button" to AT-SPI 2.46, Debian 12's, and "button" to 2.56,
# Debian 13's), while a screen reader hears the role itself.
def walk(node, depth=0, found=None):
    found = [] if found is None else found
    found.append((depth, node.get_role(), node.get_name(), node.get_description(), node.get_role_name()))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, found)
    return found


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if predicate():
            return True
    return False


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def main():
    pid = int(sys.argv[1])
    app, window = find_application(pid)
    check(window is not None, "the program is on the accessibility bus with its window")
    if window is None:
        return 1

    tree = walk(window)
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
