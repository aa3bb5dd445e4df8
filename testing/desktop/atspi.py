"""Reading an application over AT-SPI, as a screen reader does: the accessibility tiers' one
walk of the tree, their waits for its events, and their checks. Imported by the desktop's and
the page's accessibility.py (beside the test they belong to), run inside a D-Bus session with
the AT-SPI bus.

    check(condition, what)    prints "ok" or "FAILED" with what; failures keeps the failed
    children(node), walk(node)  a node's children; the whole tree below it, as (depth, node)
    pump(seconds)             lets AT-SPI's events arrive for a while
    wait_for(predicate, s)    pumps until predicate() holds, or s seconds have passed
    xdotool(*args)            one xdotool command, as a user's keys and pointer
    text_of, attributes, selected   a node's text, its object attributes, its selection

Roles are compared as AT-SPI's numbers, not by the names it prints: those are not the same in
every version (a push button is "push button" to AT-SPI 2.46, Debian 12's, and "button" to
2.56, Debian 13's), while a screen reader hears the role itself.
"""
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402,F401  (Atspi for the importers)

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


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        if predicate():
            return True
    return False


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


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
