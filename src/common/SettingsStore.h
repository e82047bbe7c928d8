#pragma once
// The per-user settings store: text values addressed by application, section
// and key. Names match without regard to letter case (Finnish letters too) at
// every level; values come back exactly as written; a key never written reads
// as "".
// Nothing is held in memory: every read looks at the file, so a value that
// another window or another running copy wrote is seen at once, and a write
// that failed leaves nothing behind that a later read could see.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class SettingsStore {
public:
    // The store of the user running the program, under their configuration folder.
    SettingsStore();
    // A store kept in the given file (tests, or a second store).
    explicit SettingsStore(QString filePath);

    QString read(const QString& app, const QString& section, const QString& key) const;
    // Throws AppError when the value does not reach the file; the file then
    // stays as it was. The new file replaces the old one whole, so a reader,
    // or a crash halfway, finds either the old file or the new one.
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

// The store's file, apart from the disk: INI text in the layout that QSettings
// reads and writes, so that a file written by either reads the same in both.
// One "[application]" section, lines "section\key=value"; a name's characters
// other than A-Z a-z 0-9 _ - . are percent-encoded (%E4, %U20AC); a value is
// UTF-8 with C-style escapes, in double quotes when it has ';' ',' '=' or
// blanks at an end; a value starting with '@' is written with "@@".
namespace SettingsFile {

struct Entry {
    QStringList path; // application, section, key; a file written by hand may hold other depths
    QString value;
};

// Every entry of the file, in file order. Comments (';'), blank lines and lines
// that are not entries are passed over: no bytes make it fail.
std::vector<Entry> parse(QByteArrayView bytes);

// The value of the last entry whose path matches, names compared without
// regard to letter case; nothing when none does.
std::optional<QString> find(const std::vector<Entry>& entries, const QStringList& path);

// The file's text with path set to value. It holds one entry for each path of
// the file (names compared without regard to case: the first spelling and the
// last value kept) in one section per application; comments and lines that are
// not entries are left out. Every name of path must be non-empty.
QByteArray withValue(QByteArrayView bytes, const QStringList& path, const QString& value);

} // namespace SettingsFile
