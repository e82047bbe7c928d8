/*
 * Finds files by name in any letter case: resolve() splits a path and passes its last part to
 * inFolder(), which tries the exact name before scanning the folder.
 */
#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace FileLookup {

QString inFolder(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // If several names differ only in case, the first in the listing wins.
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

QString resolve(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString found = inFolder(info.path(), info.fileName());
    return found.isEmpty() ? path : found;
}

} // namespace FileLookup
