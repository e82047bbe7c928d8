#pragma once
// The help viewer's logic that needs no window: finding the help file the way
// the old platform did (file names in any letter case), first in the current
// folder and then beside the programs, reading it, and splitting its Markdown
// text into topics, one per heading.

#include <QList>
#include <QString>
#include <QStringList>

namespace winhelp {

enum class LoadStatus {
    Ok,
    NoName,     // no file was named
    NotFound,   // no file of that name in any letter case
    Unreadable, // found, but it could not be read
    NotText,    // found, but it holds binary data, not help text
};

struct LoadResult {
    LoadStatus status = LoadStatus::NoName;
    QString path;         // the file found, or the first path looked for
    QStringList searched; // every absolute path looked for, in order
    QString text;         // the file's text with "\n" line ends, when status is Ok
};

// The folders a help file named without a folder is looked for in, in order:
// the current folder (the user's card folder, where the program runs), then
// the folder of the programs. Each is listed once.
QStringList helpFolders(const QString& currentDir, const QString& programDir);

// Locates `name` as FileLookup::locate() does in each of `folders` in turn (an
// absolute name only where it points) and reads the first file found as
// UTF-8 text (Latin-1 when it is not valid UTF-8).
LoadResult loadHelpFile(const QString& name, const QStringList& folders);

struct Topic {
    int level = 1; // 1 for "#", 2 for "##" ...
    QString title; // the heading as shown: markers and inline markup removed
    QString body;  // the Markdown lines under the heading, up to the next one
    int line = 0;  // 0-based line of the heading in the text
};

// Whether a topic's title or text holds `needle` (any letter case).
bool topicMentions(const Topic& topic, const QString& needle);

// One topic per ATX heading ("# Otsikko" ... "###### Otsikko"); headings
// inside fenced code blocks do not count. Text before the first heading
// belongs to no topic.
QList<Topic> splitTopics(const QString& markdown);

// The link anchor of each topic as a Markdown author writes it:
// "## Kehys Lista" is reached by "[...](#kehys-lista)"; a title used twice
// gets "-1", "-2" ... on its later uses.
QStringList topicAnchors(const QList<Topic>& topics);

// The index of the topic that the link fragment `anchor` points to (compared
// without regard to letter case), or -1.
int topicForAnchor(const QList<Topic>& topics, const QString& anchor);

} // namespace winhelp
