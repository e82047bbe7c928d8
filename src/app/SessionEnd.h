#pragma once
// The end of the session ends the program as closing the main window does:
// the card shown is written back, the two choices are saved and the card
// table is closed, whether the main window is enabled or not.

namespace SessionEnd {

// From now on SIGTERM, SIGHUP and SIGINT end the program so; the session
// manager's request for the data saves it; and the application quitting
// without the main window closing runs the same exit steps on the way out.
void install();

} // namespace SessionEnd
