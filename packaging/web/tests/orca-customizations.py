# Loaded by Orca at start from the page's Orca tier's preferences folder. As in the desktop's
# tier, each line of the debug log is written as it happens. Speech is off there (no sound
# device), and Orca's presentMessage -- how its web script speaks a live region -- then says
# nothing at all, not even to the log; so what it is asked to present is logged the way
# speech is, as "SPEECH OUTPUT", before Orca goes on as it would.
from orca import debug
from orca.scripts import default

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)

_present_message = default.Script.presentMessage


def _logged_present_message(self, fullMessage, *args, **kwargs):
    text = " ".join(fullMessage) if isinstance(fullMessage, list) else str(fullMessage)
    debug.println(debug.LEVEL_SEVERE, "SPEECH OUTPUT: '%s' (presented message)" % text, True)
    return _present_message(self, fullMessage, *args, **kwargs)


default.Script.presentMessage = _logged_present_message
