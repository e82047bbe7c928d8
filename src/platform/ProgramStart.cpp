/*
 * Splits a command line and turns its first word into the full path of an executable and the rest
 * into arguments; it starts nothing itself. resolve passes the first word to findProgram, which
 * tries two spellings of it in each folder through executableIn. An empty program in the result
 * means that the line was empty or nothing was found.
 */
#include "platform/ProgramStart.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString executableIn(const QString& folder, const QString& name)
{
    const QString found = FileLookup::inFolder(folder, name);
    if (found.isEmpty())
        return {};
    const QFileInfo info(found);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString findProgram(const QString& name, const QString& ownFolder, const QString& pathVariable)
{
    QStringList names{name};
    // "calc.exe" is also tried as "calc", and "calc" as "calc.exe"; the name as given goes first.
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        names.append(name.left(name.size() - 4));
    else
        names.append(name + QStringLiteral(".exe"));

    if (name.contains(QLatin1Char('/'))) {
        for (const QString& n : names) {
            const QFileInfo info(n);
            const QString p = executableIn(info.path(), info.fileName());
            if (!p.isEmpty())
                return p;
        }
        return {};
    }
    QStringList folders{ownFolder};
    folders += pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Folders are the outer loop, so either spelling in an earlier folder wins over the exact name
    // in a later one.
    for (const QString& folder : folders)
        for (const QString& n : names) {
            const QString p = executableIn(folder, n);
            if (!p.isEmpty())
                return p;
        }
    return {};
}

} // namespace

namespace ProgramStart {

ResolvedCommand resolve(const QString& commandLine, const QString& ownFolder, const QString& pathVariable,
                        const QString& currentFolder)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    ResolvedCommand out;
    if (parts.isEmpty())
        return out;
    out.program = findProgram(parts.takeFirst(), ownFolder, pathVariable);
    for (const QString& arg : parts) {
        // An argument with a slash is passed on unchanged; a bare name that matches a file takes
        // that file's own spelling.
        const QString found = arg.contains(QLatin1Char('/')) ? QString() : FileLookup::inFolder(currentFolder, arg);
        out.arguments.append(found.isEmpty() ? arg : QFileInfo(found).fileName());
    }
    return out;
}

} // namespace ProgramStart
