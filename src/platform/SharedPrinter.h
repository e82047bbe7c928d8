#pragma once
// The printer of this run: the printer set-up dialog changes it, and every list
// printed later in the same run prints with its printer and settings.

class QPrinter;

namespace SharedPrinter {
QPrinter& printer();
// True when the platform has a default printer.
bool hasDefaultPrinter();
}
