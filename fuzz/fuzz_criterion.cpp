// Any text as a find criterion: it parses into a card column and a text, or it
// fails with 3077 (it does not parse) or 3070 (no such column); nothing else.
// What parses reads back the same from the criterion made of it.
#include "cards/CardDatabase.h"
#include "common/AppError.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Cards::Criterion c;
    try {
        c = Cards::parseCriterion(text);
    } catch (const AppError& e) {
        FUZZ_CHECK(e.number() == ErrorNumber::CannotParse || e.number() == ErrorNumber::UnknownField,
                   QStringLiteral("error %1: %2").arg(e.number()).arg(e.message()));
        return 0;
    }
    FUZZ_CHECK(c.column >= 0 && c.column < CardTable::ColumnCount, QString::number(c.column));
    const QString remade = Cards::makeCriterion(CardTable::columnName(c.column), c.text);
    const Cards::Criterion again = Cards::parseCriterion(remade);
    FUZZ_CHECK(again.column == c.column && again.text == c.text, remade);
    return 0;
}
