#include "common/SettingsStore.h"

#include "common/AppError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

// ------------------------------------------------------------------ the file

namespace SettingsFile {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The one-letter escapes of a value: "\\n" is a line break.
const char kEscapeLetters[] = "abfnrtv\"\\";
const char kEscaped[] = "\a\b\f\n\r\t\v\"\\";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// UTF-8 as it stands: a U+FEFF at the start of a piece is a character, not a mark to drop.
QString text(QByteArrayView utf8)
{
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return d(utf8);
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

// One name of a path: %XX is a character up to U+00FF, %UXXXX any UTF-16 unit;
// a '%' that starts neither stays as it is.
QString decodeName(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        if (s[i] != QLatin1Char('%')) {
            out += s[i++];
            continue;
        }
        const bool wide = i + 1 < n && s[i + 1] == QLatin1Char('U');
        const qsizetype first = i + (wide ? 2 : 1);
        const int digits = wide ? 4 : 2;
        int v = 0;
        bool ok = first + digits <= n;
        for (int d = 0; ok && d < digits; ++d) {
            const QChar c = s[first + d];
            const int h = c.unicode() < 0x80 ? hexValue(char(c.unicode())) : -1;
            ok = h >= 0;
            v = v * 16 + h;
        }
        if (!ok) {
            out += s[i++];
            continue;
        }
        out += QChar(char16_t(v));
        i = first + digits;
    }
    return out;
}

// A key or section text as a path: names split at '/' and '\', empty names dropped.
QStringList decodePath(QByteArrayView raw)
{
    QStringList out;
    const QString s = text(raw);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != QLatin1Char('/') && s[i] != QLatin1Char('\\'))
            continue;
        if (i > start)
            out.append(decodeName(s.mid(start, i - start)));
        start = i + 1;
    }
    return out;
}

QStringList sectionPath(QByteArrayView header)
{
    header = trimmed(header);
    if (text(header).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return {}; // keys at the top
    if (header.size() == 8 && header.front() == '%'
        && text(header.sliced(1)).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return {text(header.sliced(1))};
    return decodePath(header);
}

QString decodeValue(QByteArrayView raw)
{
    QString out;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    bool quoted = false; // a quote was seen: nothing is trimmed at the end
    bool inQuotes = false;
    qsizetype keep = 0; // trailing blanks before this are the value's own
    while (i < n) {
        const char c = raw[i];
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = raw[i++];
            if (const char* c = std::strchr(kEscapeLetters, e); c && e) {
                out += QLatin1Char(kEscaped[c - kEscapeLetters]);
                keep = out.size();
                continue;
            }
            switch (e) {
            case '?':
            case '\'': out += QLatin1Char(e); break;
            case 'x': {
                unsigned v = 0;
                bool any = false;
                for (; i < n && hexValue(raw[i]) >= 0; ++i, any = true)
                    v = ((v << 4) | unsigned(hexValue(raw[i]))) & 0xFFFF;
                if (any)
                    out += QChar(char16_t(v));
                break;
            }
            case '\n':
            case '\r':
                // a line continued on the next line
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    unsigned v = unsigned(e - '0');
                    for (; i < n && raw[i] >= '0' && raw[i] <= '7'; ++i)
                        v = ((v << 3) | unsigned(raw[i] - '0')) & 0xFFFF;
                    out += QChar(char16_t(v));
                }
                break; // any other escaped character is dropped
            }
            keep = out.size();
        } else {
            qsizetype j = i + 1;
            while (j < n && raw[j] != '"' && raw[j] != '\\')
                ++j;
            out += text(raw.sliced(i, j - i));
            i = j;
            if (inQuotes)
                keep = out.size();
        }
    }
    if (!quoted) {
        qsizetype end = out.size();
        while (end > keep && (out[end - 1] == QLatin1Char(' ') || out[end - 1] == QLatin1Char('\t')))
            --end;
        out.truncate(end);
    }
    // Values that are not plain text: "@@" starts a text beginning with '@'.
    static const QString byteArray = QStringLiteral("@ByteArray(");
    if (out.startsWith(QLatin1String("@@")))
        out.remove(0, 1);
    else if (out == QLatin1String("@Invalid()"))
        out.clear();
    else if (out.startsWith(byteArray) && out.endsWith(QLatin1Char(')')))
        out = out.mid(byteArray.size(), out.size() - byteArray.size() - 1);
    return out;
}

void appendHex(QString& out, unsigned v, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int d = digits - 1; d >= 0; --d)
        out += QLatin1Char(hex[(v >> (4 * d)) & 0xF]);
}

QString encodeName(const QString& name)
{
    QString out;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.') {
            out += ch;
        } else if (c <= 0xFF) {
            out += QLatin1Char('%');
            appendHex(out, c, 2);
        } else {
            out += QLatin1String("%U");
            appendHex(out, c, 4);
        }
    }
    return out;
}

QString encodeSection(const QString& name)
{
    const QString e = encodeName(name);
    // "[General]" holds the keys at the top; a section of that name is "[%General]".
    return e.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QLatin1Char('%') + e : e;
}

QString encodeValue(const QString& value)
{
    const QString s = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QString out;
    bool needsQuotes = false;
    bool escapeHexDigit = false; // after \x.. or \0 a hex digit would join the escape
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeHexDigit && c < 0x80 && hexValue(char(c)) >= 0) {
            out += QLatin1String("\\x");
            appendHex(out, c, 2);
            continue;
        }
        escapeHexDigit = false;
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += s[i];
            out += s[++i];
        } else if (const char* e = c < 0x80 && c ? std::strchr(kEscaped, char(c)) : nullptr) {
            out += QLatin1Char('\\');
            out += QLatin1Char(kEscapeLetters[e - kEscaped]);
        } else if (c == '\0') {
            out += QLatin1String("\\0");
            escapeHexDigit = true;
        } else if (c <= 0x1F || c == 0xFEFF || QChar::isSurrogate(c)) {
            // U+FEFF too, which a reader may take for a byte order mark and
            // drop, and half a surrogate pair, which UTF-8 cannot hold.
            out += QLatin1String("\\x");
            appendHex(out, c, c > 0xFF ? 4 : 2);
            escapeHexDigit = true;
        } else {
            out += s[i];
        }
    }
    if (needsQuotes || out.startsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char(' ')))
        out = QLatin1Char('"') + out + QLatin1Char('"');
    return out;
}

QStringList folded(const QStringList& path)
{
    QStringList out;
    out.reserve(path.size());
    for (const QString& n : path)
        out.append(n.toCaseFolded());
    return out;
}

} // namespace

std::vector<Entry> parse(QByteArrayView bytes)
{
    std::vector<Entry> out;
    QStringList section;
    const qsizetype n = bytes.size();
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < n) {
        while (i < n && isBlank(bytes[i]))
            ++i;
        if (i >= n)
            break;
        if (bytes[i] == ';') { // a comment, to the end of the line
            while (i < n && bytes[i] != '\n' && bytes[i] != '\r')
                ++i;
            continue;
        }
        // One line: a quoted text may span lines, a backslash carries the next
        // character (a line break too), and ';' outside quotes starts a comment.
        const qsizetype start = i;
        qsizetype equals = -1;
        bool inQuotes = false;
        while (i < n) {
            const char c = bytes[i];
            if (!inQuotes && (c == '\n' || c == '\r' || c == ';'))
                break;
            ++i;
            if (c == '=' && !inQuotes && equals < 0) {
                equals = i - 1;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\' && i < n) {
                const char e = bytes[i++];
                if (i < n && ((e == '\n' && bytes[i] == '\r') || (e == '\r' && bytes[i] == '\n')))
                    ++i;
            }
        }
        const QByteArrayView line = bytes.sliced(start, i - start);
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            section = sectionPath(line.sliced(1, (close < 0 ? line.size() : close) - 1));
            continue;
        }
        if (equals < 0)
            continue; // not an entry
        QStringList path = section + decodePath(trimmed(bytes.sliced(start, equals - start)));
        if (path.size() == section.size())
            continue; // no key
        out.push_back({std::move(path), decodeValue(bytes.sliced(equals + 1, i - equals - 1))});
    }
    return out;
}

std::optional<QString> find(const std::vector<Entry>& entries, const QStringList& path)
{
    const QStringList wanted = folded(path);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->path.size() == wanted.size() && folded(it->path) == wanted)
            return it->value;
    return std::nullopt;
}

QByteArray withValue(QByteArrayView bytes, const QStringList& path, const QString& value)
{
    std::vector<Entry> entries = parse(bytes);
    entries.push_back({path, value});

    // One entry a path: the first spelling, the last value.
    std::vector<Entry> unique;
    QHash<QStringList, size_t> byPath;
    for (Entry& e : entries) {
        const QStringList key = folded(e.path);
        const auto at = byPath.constFind(key);
        if (at != byPath.cend()) {
            unique[*at].value = std::move(e.value);
        } else {
            byPath.insert(key, unique.size());
            unique.push_back(std::move(e));
        }
    }

    // Sections in the order of their first entry; keys at the top come first.
    std::vector<QString> sectionNames;
    std::vector<QString> sectionText;
    QHash<QString, size_t> sectionOf;
    QString top;
    for (const Entry& e : unique) {
        const bool atTop = e.path.size() == 1;
        QStringList names;
        for (const QString& n : atTop ? e.path : e.path.mid(1))
            names.append(encodeName(n));
        const QString line
            = names.join(QLatin1Char('\\')) + QLatin1Char('=') + encodeValue(e.value) + QLatin1Char('\n');
        if (atTop) {
            top += line;
            continue;
        }
        const QString key = e.path.front().toCaseFolded();
        auto at = sectionOf.constFind(key);
        if (at == sectionOf.cend()) {
            at = sectionOf.insert(key, sectionNames.size());
            sectionNames.push_back(e.path.front());
            sectionText.emplace_back();
        }
        sectionText[*at] += line;
    }
    QString out;
    if (!top.isEmpty())
        out = QStringLiteral("[General]\n") + top;
    for (size_t s = 0; s < sectionNames.size(); ++s) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + encodeSection(sectionNames[s]) + QStringLiteral("]\n") + sectionText[s];
    }
    return out.toUtf8();
}

} // namespace SettingsFile

// ------------------------------------------------------------------ the store

namespace {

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

// Two running copies write one at a time: each holds a lock on the store's
// folder while it reads, changes and replaces the file. The system lets the
// lock go when its holder ends, however it ends.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        const QDeadlineTimer deadline(2000);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return; // a file system without locks: write unlocked, as a single copy does
            if (deadline.hasExpired()) {
                m_busy = true;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool busy() const { return m_busy; }

private:
    int m_fd;
    bool m_busy = false;
};

} // namespace

SettingsStore::SettingsStore() : m_path(defaultPath()) {}

SettingsStore::SettingsStore(QString filePath) : m_path(std::move(filePath)) {}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return SettingsFile::find(SettingsFile::parse(f.readAll()), {app, section, key}).value_or(QString());
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const auto failed = [&] {
        return AppError(ErrorNumber::SettingsNotWritten,
                        QStringLiteral("Asetusta \"%1\" ei voitu tallentaa tiedostoon %2").arg(key, m_path));
    };
    if (app.isEmpty() || section.isEmpty() || key.isEmpty())
        throw failed();
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw AppError(ErrorNumber::SettingsNotWritten,
                       QStringLiteral("Asetuksia ei voi tallentaa kansioon %1").arg(info.absolutePath()));
    const FolderLock lock(info.absolutePath());
    if (lock.busy())
        throw failed();
    QByteArray old;
    if (info.exists()) {
        // Settings that cannot be read are not overwritten.
        QFile f(m_path);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly))
            throw failed();
        old = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw failed();
    }
    const QByteArray text = SettingsFile::withValue(old, {app, section, key}, value);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // a buffered QSaveFile commits a cut file as if all were well.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(text) != text.size() || !out.commit())
        throw failed();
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
