/*
 * Makes Finnish the default locale and installs Qt's translations for it; the locale stays set
 * even when the catalogue cannot be loaded.
 */
#include "platform/QtFinnish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtFinnish {

bool install()
{
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QLocale::setDefault(finnish);
    // The application is the parent and deletes the translator with itself.
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(finnish, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    return true;
}

} // namespace QtFinnish
