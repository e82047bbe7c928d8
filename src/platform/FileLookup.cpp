/*
 * Finds files on disk by names whose letter case may differ. The three public functions try the
 * path as given, then fall back on match(), which scans a folder's entries; inFolder() and
 * resolve() search one folder, while locate() walks down from the root.
 */
#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace FileLookup {

namespace {

// Both sides are composed first, as ignoring case alone would not equate the two forms of "ä".
bool sameName(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive)
        == 0;
}

enum class Kind { File, Folder };

// The entry of `dir` called `part` of the wanted kind: the exact name when it
// exists, else the first in name order that matches in any case.
QString match(const QDir& dir, const QString& part, Kind kind)
{
    // An exact name of the wrong kind does not count; the scan follows.
    const QFileInfo exact(dir.filePath(part));
    if (kind == Kind::File ? exact.isFile() : exact.isDir())
        return exact.filePath();
    // QDir omits hidden and system entries unless asked.
    const QDir::Filters filter = kind == Kind::File ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : dir.entryList(filter | QDir::Hidden | QDir::System, QDir::Name))
        if (sameName(e, part))
            return dir.filePath(e);
    return {};
}

} // namespace

QString inFolder(const QString& folder, const QString& name)
{
    // An empty name would otherwise yield the folder itself.
    if (name.isEmpty())
        return {};
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    return match(dir, name, Kind::File);
}

// Folders in the path must already be spelled exactly.
QString resolve(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString found = inFolder(info.path(), info.fileName());
    return found.isEmpty() ? path : found;
}

QString locate(const QString& name, const QString& baseDir)
{
    if (name.isEmpty())
        return {};
    // Cleaning removes "..", leaving real names to match.
    const QString full = QDir::cleanPath(QDir(baseDir).absoluteFilePath(name));
    if (QFileInfo(full).isFile())
        return full;
    const QStringList parts = full.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    // Every part but the last must be a folder.
    for (int i = 0; i < parts.size(); ++i) {
        current = match(QDir(current), parts.at(i), i == parts.size() - 1 ? Kind::File : Kind::Folder);
        if (current.isEmpty())
            return {};
    }
    return QDir::cleanPath(current);
}

} // namespace FileLookup
