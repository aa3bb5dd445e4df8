# Loaded by Orca at start from the accessibility tier's preferences folder: write each line
# of the debug log as it happens, so that the tier waits for what Orca says, not for time.
from orca import debug

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)
