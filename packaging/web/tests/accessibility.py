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
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CAPTION = "ДЕЛИТЕЛЬ ДРОБЕЙ!"
NAMES = ("Числитель", "Знаменатель", "Числитель результата", "Знаменатель результата")
failures = []


def check(condition, what):
    print(("   ok: " if condition else "   FAILED: ") + what)
    if not condition:
        failures.append(what)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node, depth=0, found=None):
    found = [] if found is None else found
    found.append((depth, node))
    for child in children(node):
        walk(child, depth + 1, found)
    return found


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


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def text_of(node):
    try:
        if "Text" in node.get_interfaces():
            return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    except GLib.Error:
        pass
    return node.get_name() or ""


def attributes(node):
    try:
        return node.get_attributes() or {}
    except GLib.Error:
        return {}


def typed(*keys):
    for key in keys:
        subprocess.run(["xdotool", *key], check=True)


def selected(node):
    """The box's selection as (start, end), or its caret as (caret, caret) where nothing is."""
    try:
        if Atspi.Text.get_n_selections(node) > 0:
            span = Atspi.Text.get_selection(node, 0)
            if span.start_offset != span.end_offset:
                return span.start_offset, span.end_offset
        caret = Atspi.Text.get_caret_offset(node)
        return caret, caret
    except GLib.Error:
        return None


def wait_for(predicate, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if predicate():
            return True
    return False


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
        typed(["mousemove", str(box.x + 3), str(box.y + box.height // 2)], ["click", "1"])
        check(wait_for(lambda: selected(numerator) == (0, 0)),
              f"a click at the numerator's left edge puts the caret there (it is at {selected(numerator)})")
    typed(["key", "ctrl+a"])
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

    typed(["type", "--delay", "60", "6"])
    whole = heard_text("результат: 3")
    typed(["key", "Tab"], ["type", "--delay", "60", "8"])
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
