#pragma once
// The ten lists of the frame "Lista": each option's title word (the option's
// caption, the list's title, and what the exit saves under "Lista") and its
// list template, in the order of the options, which is the order in which
// the list printing tests them.

#include <QString>

#include <array>

struct ListReport {
    const char* title;      // UTF-8
    const char* reportFile; // UTF-8, relative to the current folder
};

extern const std::array<ListReport, 10> ListReports;

namespace Lists {
// The list chosen in the frame, given which of the ten options are chosen:
// the first chosen one ("Kaikki" comes first), else "Kaikki".
const ListReport& chosen(const std::array<bool, 10>& options);
// The option that a stored "Lista" names, exactly: its index, or -1.
int optionNamed(const QString& stored);
} // namespace Lists
