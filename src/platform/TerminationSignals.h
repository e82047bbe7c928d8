#pragma once
// SIGTERM, SIGHUP and SIGINT (what a logout, a shutdown, a closed terminal or
// Ctrl+C send) as ordinary events. The signal handler itself only writes the
// signal's number into a socket; the function given runs later on the event
// loop of the thread that installed it, where it may do anything.

#include <functional>

namespace TerminationSignals {

// Catches the three signals from now on. A second call replaces the function.
// Returns false when the signals could not be caught (they then end the
// program as they would without this).
bool install(std::function<void(int signal)> onSignal);

} // namespace TerminationSignals
