#pragma once
// Error reporting: the pending error of a handler, the Finnish message for an
// error number, and the report of an error that no handler traps.

#include <QString>

#include <functional>

class AppError;

// The error pending in a handler: set by its trap, read by the main window's virhe.
struct PendingError {
    int Number = 0;
    QString Description;
    void Clear()
    {
        Number = 0;
        Description.clear();
    }
    void Raise(const AppError& e);
};

namespace Virhe {
// The message for an error number; empty for 0.
QString message(int number);
// Shows the message for that number in a stop box titled "Nimivakka".
void show(int number);
// Runs an event handler; an error it lets out is reported and the program goes on.
void guarded(const std::function<void()>& handler);
} // namespace Virhe
