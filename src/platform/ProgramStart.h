#pragma once
// Starting a program from a command line the way the old platform did: the
// program may be named with or without ".exe"; it is looked for in the
// program's own folder first, then along PATH; an argument naming a file in
// the current folder matches it in any letter case.

#include <QString>
#include <QStringList>

struct ResolvedCommand {
    QString program; // full path, empty when not found
    QStringList arguments;
};

namespace ProgramStart {
ResolvedCommand resolve(const QString& commandLine, const QString& ownFolder, const QString& pathVariable,
                        const QString& currentFolder);
}
