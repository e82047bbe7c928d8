/*
 * Keeps the name search's fields in one table and finds a row by checked option, by label caption
 * or by saved word; criterion() hands the row's column and the text to Cards::makeCriterion.
 */
#include "cards/NameSearch.h"

#include "cards/CardDatabase.h"

const std::array<SearchField, 3> SearchFields{{
    {"etunimi", "Etsi Etunimi", "Etsi Etunimi", "Etsi Etunimi", "etunimi", "Etunimi"},
    {"toinennnimi", "Etsi Toinen Nimi", "Etsi 2.Nimi", "Etsi Toinen Nimi", "2nimi", "2Nimi"},
    {"Sukunimi", "Etsi Sukunimi", "Etsi Sukunimi", "Etsi Sukunimi", "Sukunimi", "Sukunimi"},
}};

namespace NameSearch {

const SearchField& chosen(const std::array<bool, 3>& options)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i])
            return SearchFields[i];
    return SearchFields[0];
}

const SearchField& searched(const QString& caption)
{
    for (const SearchField& f : SearchFields)
        if (caption == QLatin1String(f.searched))
            return f;
    return SearchFields[0];
}

QString criterion(const SearchField& field, const QString& text)
{
    return Cards::makeCriterion(QString::fromUtf8(field.column), text);
}

int optionNamed(const QString& stored)
{
    // The saved word and the label's caption differ in letter case, and the comparison minds it:
    // "2Nimi" gives 1, "2nimi" gives -1.
    for (size_t i = 0; i < SearchFields.size(); ++i)
        if (stored == QString::fromUtf8(SearchFields[i].choice))
            return int(i);
    return -1;
}

} // namespace NameSearch
