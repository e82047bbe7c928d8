#pragma once
// Text helpers shared by the windows.

#include <QString>

// Leading and trailing blanks (spaces) removed; other white space is part of the text.
inline QString trimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}
