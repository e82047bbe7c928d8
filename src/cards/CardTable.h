#pragma once
// The card table "Nimivakka": fifteen text columns, in the table's own order.

#include <QString>

#include <array>

namespace CardTable {

inline constexpr int ColumnCount = 15;

struct Column {
    const char* name; // UTF-8, as stored in the file
    int maxLength;    // the input limit of its field, in characters
};

inline constexpr std::array<Column, ColumnCount> Columns{{
    {"etunimi", 20},
    {"toinennnimi", 20},
    {"sukunimi", 20},
    {"syntymäpäivä", 20},
    {"kotinumero", 20},
    {"työnumero", 20},
    {"kello1", 5},
    {"kello2", 5},
    {"matkapuhelin", 20},
    {"hakulaite", 20},
    {"fax", 20},
    {"sähköposti", 40},
    {"sähköposti2", 40},
    {"kotiosoite", 100},
    {"työosoite", 100},
}};

// moc 6.4 cannot read non-ASCII names in a namespace's enum; it needs none of these.
#ifndef Q_MOC_RUN
enum Col {
    Etunimi,
    Toinennnimi,
    Sukunimi,
    Syntymäpäivä,
    Kotinumero,
    Työnumero,
    Kello1,
    Kello2,
    Matkapuhelin,
    Hakulaite,
    Fax,
    Sähköposti,
    Sähköposti2,
    Kotiosoite,
    Työosoite
};
#endif

inline const char* TableName = "Nimivakka";
inline const char* DatabaseFile = "Nimivakka.mdb";

inline QString columnName(int c) { return QString::fromUtf8(Columns[size_t(c)].name); }
// The column of that name in any letter case, or -1.
int columnIndex(const QString& name);

using Values = std::array<QString, ColumnCount>;

} // namespace CardTable
