#pragma once
// What the crash test's writer stores, so that the test can tell a whole card
// from a half-written one: card n at generation g holds "c<n>" as first name
// and, in each other column, a text made from n, g and the column alone.

#include "cards/CardTable.h"

#include <QString>

namespace CrashCards {

inline QString firstName(int n) { return QStringLiteral("c%1").arg(n); }

inline QString value(int n, int g, int column)
{
    if (column == CardTable::Etunimi)
        return firstName(n);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzåäö");
    // The two address columns grow long now and then, so that a card spans pages.
    const bool address = column == CardTable::Kotiosoite || column == CardTable::Työosoite;
    const int length = address ? (n * 131 + g * 71 + column) % 3000 : (n * 31 + g * 17 + column * 7) % 60;
    return QStringLiteral("c%1 g%2 %3 ").arg(n).arg(g).arg(CardTable::columnName(column))
         + QString(length, letters[(n + g + column) % letters.size()]);
}

} // namespace CrashCards
