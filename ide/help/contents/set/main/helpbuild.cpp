// helpbuild SOURCE_DIR OUT_DIR: writes the documentation set the IDE shows (its pages,
// contents.xml and contents.bin) from the sources in SOURCE_DIR.
#include "ide/help/contents/set/HelpPages.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: helpbuild SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    QString error;
    if (!buildHelpSet(args[1], args[2], error)) {
        std::fprintf(stderr, "helpbuild: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
