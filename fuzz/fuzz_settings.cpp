// Any bytes as the settings file: reading never fails; after a write the
// written value reads back exactly, every other value of the file reads as it
// did, nothing new appears, and writing the same value again changes nothing.
#include "common/SettingsStore.h"
#include "fuzzcheck.h"

#include <QHash>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

QStringList folded(const QStringList& path)
{
    QStringList out;
    for (const QString& n : path)
        out.append(n.toCaseFolded());
    return out;
}

// What a read of each path gives: the last entry of the path, in any case.
QHash<QStringList, QString> readable(const std::vector<SettingsFile::Entry>& entries)
{
    QHash<QStringList, QString> out;
    for (const SettingsFile::Entry& e : entries)
        out.insert(folded(e.path), e.value);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool existing = in.ConsumeBool();
    const size_t pick = in.ConsumeIntegral<uint16_t>();
    const QString key = QString::fromStdString(in.ConsumeRandomLengthString(24));
    const QString value = QString::fromStdString(in.ConsumeRandomLengthString(64));
    const std::string file = in.ConsumeRemainingBytesAsString();

    const std::vector<SettingsFile::Entry> before = SettingsFile::parse(QByteArrayView(file));
    const QStringList path = existing && !before.empty() ? before[pick % before.size()].path
                                                         : QStringList{SettingsStore::kApp, SettingsStore::kSection,
                                                                       key.isEmpty() ? QStringLiteral("Lista") : key};
    for (const SettingsFile::Entry& e : before) {
        FUZZ_CHECK(!e.path.isEmpty(), e.value);
        for (const QString& n : e.path)
            FUZZ_CHECK(!n.isEmpty(), e.path.join(QLatin1Char('|')));
    }

    const QByteArray written = SettingsFile::withValue(QByteArrayView(file), path, value);
    const std::vector<SettingsFile::Entry> after = SettingsFile::parse(written);
    const auto found = SettingsFile::find(after, path);
    FUZZ_CHECK(found && *found == value,
               path.join(QLatin1Char('|')) + QStringLiteral(" = ") + found.value_or("(none)"));

    QHash<QStringList, QString> expected = readable(before);
    expected.insert(folded(path), value);
    const QHash<QStringList, QString> got = readable(after);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        FUZZ_CHECK(got.value(it.key()) == it.value() && got.contains(it.key()), it.key().join(QLatin1Char('|')));
    FUZZ_CHECK(got.size() == expected.size(), QString::fromUtf8(written));

    FUZZ_CHECK(SettingsFile::withValue(written, path, value) == written, QString::fromUtf8(written));
    return 0;
}
