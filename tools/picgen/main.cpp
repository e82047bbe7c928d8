// picgen: draws all of the program's pictures into the folder given as the
// only argument. The output is the same, byte for byte, on every run.
#include "picgen.h"

#include <QDir>

#include <cstdio>

using namespace picgen;

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for a folder or picture that could not be written, 0 for
    // success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen OUTPUT-FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath creates missing parent folders too and succeeds if the folder already exists.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "picgen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    auto out = [&](const char* name) { return dir + QLatin1Char('/') + QLatin1String(name); };

    // The call stands left of && so that an earlier failure does not skip it: every picture is
    // attempted, and ok stays false once one has failed.
    ok = writeBmp8(out("bg1.bmp"), quantise(background1(), 40)) && ok;
    ok = writeBmp8(out("bg2.bmp"), quantise(background2(), 79)) && ok;
    // The only background written without a palette, so it bypasses quantise.
    ok = writeBmp24(out("bg3.bmp"), background3()) && ok;
    ok = writeBmp8(out("bg4.bmp"), quantise(background4(), 214)) && ok;
    ok = writeBmp8(out("bg5.bmp"), quantise(background5(), 256)) && ok;
    ok = writeBmp8(out("splash.bmp"), quantise(splash(), 256)) && ok;

    // The range must match the cases in toolbarImage, which returns an empty picture for other
    // numbers.
    for (int i = 1; i <= 9; ++i)
        ok = writePng(dir + QStringLiteral("/toolbar%1.png").arg(i), toolbarImage(i)) && ok;
    ok = writePng(out("cardfile.png"), cardFile()) && ok;
    ok = writePng(out("icon.png"), windowIcon(32)) && ok;
    ok = writePng(out("icon16.png"), windowIcon(16)) && ok;
    ok = writePng(out("tipicon.png"), tipIcon()) && ok;

    if (!ok) {
        std::fprintf(stderr, "picgen: could not write every picture into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
