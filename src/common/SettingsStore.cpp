/*
 * Keeps text values in an INI file, nested as application, section and key. Both read() and
 * write() open their own QSettings on m_path and go down level by level, using findName() to turn
 * the wanted name into the stored one. A missing level ends a read with an empty string, while a
 * write creates it. The windows share the one store in storeSlot().
 */
#include "common/SettingsStore.h"

#include "common/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

// Stored names keep the spelling of their first write; lookups go by case-folded name.
QString findName(const QStringList& names, const QString& wanted)
{
    // A search for "käynnistys" finds "Käynnistys" and returns that spelling for the caller to go
    // on with. An empty result means that there is no such name.
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Nimivakka/Nimivakka.ini");
}

std::unique_ptr<SettingsStore>& storeSlot()
{
    static std::unique_ptr<SettingsStore> s;
    return s;
}

} // namespace

SettingsStore::SettingsStore() : m_path(defaultPath()) {}

SettingsStore::SettingsStore(QString filePath) : m_path(std::move(filePath)) {}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key) const
{
    QSettings s(m_path, QSettings::IniFormat);
    const QString a = findName(s.childGroups(), app);
    if (a.isEmpty())
        return {};
    // childGroups() and childKeys() list only what is in the current group, so each level must be
    // entered before the next name is looked up.
    s.beginGroup(a);
    const QString sec = findName(s.childGroups(), section);
    if (sec.isEmpty())
        return {};
    s.beginGroup(sec);
    const QString k = findName(s.childKeys(), key);
    if (k.isEmpty())
        return {};
    return s.value(k).toString();
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw AppError(ErrorNumber::SettingsNotWritten,
                       QStringLiteral("Asetuksia ei voi tallentaa kansioon %1").arg(info.absolutePath()));
    QSettings s(m_path, QSettings::IniFormat);
    QString a = findName(s.childGroups(), app);
    s.beginGroup(a.isEmpty() ? app : a);
    QString sec = findName(s.childGroups(), section);
    s.beginGroup(sec.isEmpty() ? section : sec);
    QString k = findName(s.childKeys(), key);
    s.setValue(k.isEmpty() ? key : k, value);
    s.endGroup();
    s.endGroup();
    // Writing now makes a failure visible in status() below. Left to the destructor of QSettings,
    // it could not be reported to the caller.
    s.sync(); // QSettings writes through a temporary file and renames it
    if (s.status() != QSettings::NoError)
        throw AppError(ErrorNumber::SettingsNotWritten,
                       QStringLiteral("Asetusta \"%1\" ei voitu tallentaa tiedostoon %2").arg(key, m_path));
}

SettingsStore& SettingsStore::instance()
{
    auto& s = storeSlot();
    // Made on first use, so a setInstanceFile() call before that keeps the default store from
    // being created at all.
    if (!s)
        s = std::make_unique<SettingsStore>();
    return *s;
}

void SettingsStore::setInstanceFile(const QString& filePath)
{
    // The previous store is destroyed here, so a reference obtained earlier from instance() must
    // not be used afterwards.
    storeSlot() = std::make_unique<SettingsStore>(filePath);
}
