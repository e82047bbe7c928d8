#pragma once
// The per-user settings store: text values addressed by application, section
// and key. Names match without regard to letter case (Finnish letters too);
// values come back exactly as written; a key never written reads as "".
// Nothing is cached: every read looks at the file, so a value that another
// window or another running copy wrote is seen at once.

#include <QString>

class SettingsStore {
public:
    // The store of the user running the program, under their configuration folder.
    SettingsStore();
    // A store kept in the given file (tests, or a second store).
    explicit SettingsStore(QString filePath);

    QString read(const QString& app, const QString& section, const QString& key) const;
    // Throws AppError when the value cannot be written; the stored file then
    // stays as it was.
    void write(const QString& app, const QString& section, const QString& key, const QString& value);

    // The program's own application and section.
    QString read(const QString& key) const { return read(kApp, kSection, key); }
    void write(const QString& key, const QString& value) { write(kApp, kSection, key, value); }

    const QString& filePath() const { return m_path; }

    static inline const QString kApp = QStringLiteral("Nimivakka");
    static inline const QString kSection = QStringLiteral("Käynnistys");

    // The store every window uses. Tests point it at a file of their own.
    static SettingsStore& instance();
    static void setInstanceFile(const QString& filePath);

private:
    QString m_path;
};
