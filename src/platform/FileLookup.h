#pragma once
// File names without regard to letter case: the old platform matched them in
// any case, and the program's own names ("nimivakka.mdb", "kaikki.rpt",
// "nimivakka.hlp") must find their files as they lie on disk. Names match in
// any letter case and Unicode form ("ä" as one code point or as "a" and a
// diaeresis), ä and ö included; an exact name always comes first.

#include <QString>

namespace FileLookup {
// The path of the file called `name` in `folder`: the exact name first, then
// any file whose name differs only in letter case. Empty when there is none.
QString inFolder(const QString& folder, const QString& name);
// A path relative to the current folder or absolute; its last part is matched
// without regard to case. Returns the path as found, or `path` unchanged when
// nothing matches (the caller's open then fails as for a missing file).
QString resolve(const QString& path);
// The file `name`, relative to `baseDir` unless absolute, every part of the
// path matched without regard to case ("OHJEET/KAIKKI.HLP" finds
// "Ohjeet/kaikki.hlp"). The absolute path found, or empty when there is none.
QString locate(const QString& name, const QString& baseDir);
} // namespace FileLookup
