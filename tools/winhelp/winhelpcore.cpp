/*
 * Finds and reads a help file, and cuts its Markdown into topics that links can point to.
 * loadHelpFile() tries the folders from helpFolders() in order and returns text with plain "\n"
 * line ends, which splitTopics() then scans line by line for headings outside fenced code. Titles
 * are reduced to the text a reader sees, since the window matches them against the rendered
 * headings and topicAnchors() derives the link names from them. The functions keep no state
 * between calls.
 */
#include "winhelpcore.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace winhelp {

namespace {

// Returns the level 1 to 6, or 0 for a line that is no heading, in which case *content is left
// untouched. For "  ## Otsikko ##" it skips two spaces, counts two hashes, strips the closing run
// and gives 2 with "Otsikko". A fourth leading space stops the count at zero hashes.
int headingLevel(const QString& line, QString* content)
{
    int i = 0;
    while (i < line.size() && i < 3 && line.at(i) == QLatin1Char(' '))
        ++i;
    int hashes = 0;
    while (i + hashes < line.size() && line.at(i + hashes) == QLatin1Char('#'))
        ++hashes;
    if (hashes < 1 || hashes > 6)
        return 0;
    const int after = i + hashes;
    if (after < line.size() && line.at(after) != QLatin1Char(' ') && line.at(after) != QLatin1Char('\t'))
        return 0; // "#hashtag" is no heading
    // A line of hashes alone is still a heading, with an empty title.
    QString text = line.mid(after).trimmed();
    // A closing run of '#' goes when it stands alone: "## Otsikko ##".
    static const QRegularExpression closing(QStringLiteral("(^|[ \\t])#+$"));
    text.remove(closing);
    *content = text.trimmed();
    return hashes;
}

// Links and images shrink to their bracketed text, and emphasis and code marks go: "**Kehys**
// [Lista](#lista)" becomes "Kehys Lista". The result has to equal the rendered heading, or
// HelpWindow::mapTopicsToBlocks() cannot match it by text.
QString plainTitle(QString text)
{
    static const QRegularExpression link(QStringLiteral("!?\\[([^\\]]*)\\]\\([^)]*\\)"));
    text.replace(link, QStringLiteral("\\1"));
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1).isPunct()) {
            // Taking the escaped character here keeps it from the test below, so "\*" leaves a "*"
            // in the title.
            out += text.at(++i);
        } else if (c != QLatin1Char('*') && c != QLatin1Char('`')) {
            out += c;
        }
    }
    return out.simplified();
}

// The fence that opens or closes a fenced code block ("```", "~~~~"), or "".
QString fenceOf(const QString& line)
{
    int lead = 0;
    while (lead < line.size() && line.at(lead) == QLatin1Char(' '))
        ++lead;
    if (lead > 3)
        return {};
    const QString t = line.mid(lead).trimmed();
    for (const QChar f : {QLatin1Char('`'), QLatin1Char('~')}) {
        int n = 0;
        while (n < t.size() && t.at(n) == f)
            ++n;
        // Only the run itself is returned, "```" for "```cpp"; splitTopics() needs its character
        // and its length.
        if (n >= 3)
            return t.left(n);
    }
    return {};
}

// Spaces become hyphens and other punctuation is dropped without closing the gap, so "Kehys &
// Lista" gives "kehys--lista". Combining marks are kept so that the normalization can join them to
// their letters.
QString anchorOf(const QString& title)
{
    QString out;
    for (const QChar c : title.toLower()) {
        if (c == QLatin1Char(' '))
            out += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    }
    return out.normalized(QString::NormalizationForm_C);
}

} // namespace

QStringList helpFolders(const QString& currentDir, const QString& programDir)
{
    QStringList folders;
    for (const QString& folder : {currentDir, programDir}) {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        // An empty folder is skipped, because QDir would take it for the current directory.
        if (!folder.isEmpty() && !folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

LoadResult loadHelpFile(const QString& name, const QStringList& folders)
{
    LoadResult result;
    if (name.trimmed().isEmpty())
        return result;
    // An absolute name gets a single round with an empty folder, so the help folders are not tried
    // for it.
    const QStringList places = QDir::isAbsolutePath(name) ? QStringList{QString()} : folders;
    for (const QString& folder : places) {
        // Recorded before the lookup, so that the list also holds the places where nothing was
        // found.
        result.searched.append(QDir::cleanPath(QDir(folder).absoluteFilePath(name)));
        result.path = FileLookup::locate(name, folder);
        if (!result.path.isEmpty())
            break;
    }
    if (result.path.isEmpty()) {
        result.status = LoadStatus::NotFound;
        result.path = result.searched.value(0);
        return result;
    }
    QFile file(result.path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = LoadStatus::Unreadable;
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so a partial read shows only here.
    if (file.error() != QFileDevice::NoError) {
        result.status = LoadStatus::Unreadable;
        return result;
    }
    // A zero byte marks the file as binary. UTF-16 text with plain Latin letters contains them too
    // and is turned away as well.
    if (bytes.contains('\0')) {
        result.status = LoadStatus::NotText;
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Latin-1 gives every byte a character, so this second attempt cannot fail.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // The pairs must go first; replacing single "\r" first would turn each "\r\n" into two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.text = text;
    result.status = LoadStatus::Ok;
    return result;
}

// The body is compared as Markdown source, so markup and link targets count as text.
bool topicMentions(const Topic& topic, const QString& needle)
{
    return topic.title.contains(needle, Qt::CaseInsensitive) || topic.body.contains(needle, Qt::CaseInsensitive);
}

QList<Topic> splitTopics(const QString& markdown)
{
    QList<Topic> topics;
    QStringList body;
    QString openFence;
    // Hands the collected lines to the last topic, without blank lines at either end. Before the
    // first heading there is no topic, and the lines are dropped.
    const auto closeTopic = [&] {
        if (topics.isEmpty())
            return;
        while (!body.isEmpty() && body.constLast().trimmed().isEmpty())
            body.removeLast();
        while (!body.isEmpty() && body.constFirst().trimmed().isEmpty())
            body.removeFirst();
        topics.last().body = body.join(QLatin1Char('\n'));
    };

    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString fence = fenceOf(line);
        if (!openFence.isEmpty()) {
            // A fence is closed by the same character, in a run at least as long, with nothing
            // after it: "```" does not end a block opened with "````". An unclosed block runs to
            // the end of the text, and headings in it are not seen.
            if (!fence.isEmpty() && fence.at(0) == openFence.at(0) && fence.size() >= openFence.size()
                && line.trimmed() == fence)
                openFence.clear();
            body.append(line);
            continue;
        }
        if (!fence.isEmpty()) {
            openFence = fence;
            body.append(line);
            continue;
        }
        QString content;
        const int level = headingLevel(line, &content);
        if (level == 0) {
            body.append(line);
            continue;
        }
        // The previous topic must be closed before the new one is appended, because closeTopic()
        // writes to the last in the list.
        closeTopic();
        body.clear();
        Topic topic;
        topic.level = level;
        topic.title = plainTitle(content);
        topic.line = n;
        topics.append(topic);
    }
    // No heading follows the last topic, so it is closed here.
    closeTopic();
    return topics;
}

// The result has one anchor per topic at the same index, which topicForAnchor() relies on. Three
// topics titled "Kehys" give "kehys", "kehys-1" and "kehys-2".
QStringList topicAnchors(const QList<Topic>& topics)
{
    QStringList anchors;
    QHash<QString, int> uses;
    for (const Topic& t : topics) {
        const QString base = anchorOf(t.title);
        const int used = uses.value(base);
        uses.insert(base, used + 1);
        anchors.append(used == 0 ? base : base + QLatin1Char('-') + QString::number(used));
    }
    return anchors;
}

int topicForAnchor(const QList<Topic>& topics, const QString& anchor)
{
    // Both sides are in composed form, so an "ä" typed as a letter plus a combining mark still
    // matches. The first match wins.
    const QString wanted = anchor.normalized(QString::NormalizationForm_C);
    const QStringList anchors = topicAnchors(topics);
    for (int i = 0; i < anchors.size(); ++i)
        if (anchors.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace winhelp
