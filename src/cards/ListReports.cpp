/*
 * Goes from the checked options to a list's title and template, and from a saved title back to an
 * option's position. Both ways rely on the table keeping the order of the options.
 */
#include "cards/ListReports.h"

const std::array<ListReport, 10> ListReports{{
    {"Kaikki", "kaikki.rpt"},
    {"Syntymäpäivä", "syntymäpäivä.rpt"},
    {"Kotinumero", "kotinumero.rpt"},
    {"Työnumero", "työnumero.rpt"},
    {"Matkapuhelin", "matkapuhelin.rpt"},
    {"Hakulaite", "hakulaite.rpt"},
    {"Fax", "fax.rpt"},
    {"Sähköposti", "sähköposti.rpt"},
    {"Kotiosoite", "kotiosoite.rpt"},
    {"Työosoite", "työosoite.rpt"},
}};

namespace Lists {

const ListReport& chosen(const std::array<bool, 10>& options)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i])
            return ListReports[i];
    return ListReports[0];
}

int optionNamed(const QString& stored)
{
    // Letter case counts: "Fax" gives 6, "fax" gives -1.
    for (size_t i = 0; i < ListReports.size(); ++i)
        if (stored == QString::fromUtf8(ListReports[i].title))
            return int(i);
    return -1;
}

} // namespace Lists
