# Loaded by Orca at start from the preferences folder that start_orca (session.sh) makes, for
# every tier that listens to Orca: each line of the debug log is written as it happens, so that
# a tier waits for what Orca says, not for time. Speech is off there (no sound device), and
# Orca's presentMessage -- how its web script speaks a live region, and how Orca 48 speaks a
# notification -- then says nothing at all, not even to the log; so what it is asked to present
# is logged the way speech is, as "SPEECH OUTPUT", before Orca goes on as it would.
from orca import debug
from orca.scripts import default

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)

_present_message = default.Script.presentMessage
# Orca 43's name for writing to the debug log (Debian 12), and Orca 48's (Debian 13).
_log = getattr(debug, "print_message", None) or debug.println


def _logged_present_message(self, fullMessage, *args, **kwargs):
    text = " ".join(fullMessage) if isinstance(fullMessage, list) else str(fullMessage)
    _log(debug.LEVEL_SEVERE, "SPEECH OUTPUT: '%s' (presented message)" % text, True)
    return _present_message(self, fullMessage, *args, **kwargs)


default.Script.presentMessage = _logged_present_message
