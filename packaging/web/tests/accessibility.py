#!/usr/bin/python3
"""The page over AT-SPI, as a screen reader reads it from a browser.

Run inside a D-Bus session on an X display, with the browser already showing the page and its
window active:
    accessibility.py PID            the checks below
    accessibility.py PID --enter    only puts the keyboard into the numerator, as below
Finds the page's document in the browser's accessibility tree and checks the names, the
button's description and the live region; then types 6, Tab, 8 with xdotool and records the
events that tell a screen reader of the region's new text (what Orca speaks a live region
from: a child added to it, or text inserted into it). Prints the tree and every such event;
fails on a missing name or description, and on a result that reaches no event.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testing/desktop"))
from atspi import Atspi, GLib, attributes, check, children, failures, selected, text_of, wait_for, walk, xdotool  # noqa: E402

CAPTION = "ДЕЛИТЕЛЬ ДРОБЕЙ!"
NAMES = ("Числитель", "Знаменатель", "Числитель результата", "Знаменатель результата")


def find_document(pid, deadline=20.0):
    """The page's document in the application with that process (or its children), once the
    window is in it: the page's title names the document before the program has made the
    window."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() != pid and app.get_name() not in ("Firefox", "MiniBrowser", "Chromium"):
                    continue
                for _, node in walk(app):
                    if node.get_role() == Atspi.Role.DOCUMENT_WEB and node.get_name() == CAPTION and any(
                            inner.get_role() == Atspi.Role.PUSH_BUTTON for _, inner in walk(node)):
                        return node
            except GLib.Error:
                continue
        time.sleep(0.2)
    return None


def polite(node):
    return attributes(node).get("container-live") == "polite" or attributes(node).get("live") == "polite"


def settled(document, seconds=10.0):
    """The document's tree once the browser has told AT-SPI all of it: Firefox tells of the
    nodes first and of their names and attributes after (for a moment after the load, a heading
    without its text and the live region without its politeness). Whatever it is after the
    time given, for the checks to say what is missing."""
    tree = [walk(document)]

    def whole():
        tree[0] = walk(document)
        named = {(node.get_role(), node.get_name()) for _, node in tree[0]}
        return ((Atspi.Role.HEADING, CAPTION) in named and all((Atspi.Role.ENTRY, name) in named for name in NAMES)
                and any(polite(node) for _, node in tree[0]))

    wait_for(whole, seconds)
    return tree[0]


def enter_numerator(tree):
    """Into the numerator as a user gets there: a click on it (a browser started with an
    address may keep the keyboard in its own address bar), then its text selected. Each step
    is seen done before the next: WebKit hands keys to the page apart from the pointer's
    events, so a key sent before the click is handled can overtake it."""
    numerator = next(node for _, node in tree if node.get_role() == Atspi.Role.ENTRY and node.get_name() == NAMES[0])
    box = Atspi.Component.get_extents(numerator, Atspi.CoordType.SCREEN)
    # (Firefox may not tell where it is; the page has given it the focus there.)
    if box.width > 0 and box.height > 0:
        # At its left edge: the caret before the first character and nothing selected, which
        # the page's own entering of the box (all of it selected) never gives.
        xdotool("mousemove", str(box.x + 3), str(box.y + box.height // 2))
        xdotool("click", "1")
        check(wait_for(lambda: selected(numerator) == (0, 0)),
              f"a click at the numerator's left edge puts the caret there (it is at {selected(numerator)})")
    xdotool("key", "ctrl+a")
    # (Firefox may count the characters only once asked again.)
    whole = lambda: (0, Atspi.Text.get_character_count(numerator))  # noqa: E731
    check(wait_for(lambda: whole()[1] > 0 and selected(numerator) == whole()),
          f"Ctrl+A selects the numerator's text, all {whole()[1]} characters (selected: {selected(numerator)})")


def main():
    pid = int(sys.argv[1])
    document = find_document(pid)
    check(document is not None, "the page's document is on the accessibility bus, named by its caption, with the window in it")
    if document is None:
        return 1
    tree = settled(document)
    if sys.argv[2:] == ["--enter"]:
        enter_numerator(tree)
        return 1 if failures else 0
    print("   the tree:")
    for depth, node in tree:
        description = node.get_description()
        print("     " + "  " * depth + f"{node.get_role_name()}: {node.get_name()!r}" + (f" ({description})" if description else ""))
    named = [(node.get_role(), node.get_name()) for _, node in tree]
    for name in NAMES:
        check((Atspi.Role.ENTRY, name) in named, f"a text box named {name!r}")
    button = next((node for _, node in tree if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == "О программе"), None)
    check(button is not None, "the ? button is named 'О программе'")
    check(button is not None and button.get_description() == "Об авторе; пробел — посвящение", "the button's description says what Space does")
    region = next((node for _, node in tree if polite(node)), None)
    check(region is not None, "a polite live region")

    heard = []

    def on_event(event):
        source = event.source
        if source is None:
            return
        live = attributes(source).get("container-live") or attributes(source).get("live")
        if not live:
            return
        data = event.any_data
        text = data if isinstance(data, str) else text_of(data) if isinstance(data, Atspi.Accessible) else ""
        heard.append(f"{event.type} {live}: {text or text_of(source)}")

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:children-changed", "object:text-changed:insert"):
        listener.register(kind)

    enter_numerator(tree)

    def heard_text(text):
        return wait_for(lambda: any(line.endswith(": " + text) for line in heard), 5.0)

    xdotool("type", "--delay", "60", "6")
    whole = heard_text("результат: 3")
    xdotool("key", "Tab")
    xdotool("type", "--delay", "60", "8")
    fraction = heard_text("результат: 3 / 4")
    print("   events from the live region:")
    for line in heard:
        print("     " + line)
    if region is not None:
        print(f"   the region's text now: {text_of(region)!r}")
    # What the page's region holds is read in every engine; whether it is announced is what
    # the events say.
    check(whole, "typing 6 reaches an event with 'результат: 3'")
    check(fraction, "typing 6, Tab, 8 reaches an event with 'результат: 3 / 4'")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
