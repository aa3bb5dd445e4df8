// How the program starts: the application initialised, titled «Kvotla», with Qt's own texts in
// Russian, named for the desktop, with its icon, and the main window frm created, not yet
// shown. main() then runs the application; the start-up benchmark shows the window instead,
// so that what it measures is what a user starts.
#pragma once

// The application's title: the task bar's name and every message box's caption. The program
// and its tests start with it.
inline constexpr char kKvotlaTitle[] = "Kvotla";

void StartKvotla();
