// Prints the project property catalogue of the standard project system as a tab-separated
// table, so the catalogue can be compared with its description row by row.
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    MacroSystem macros;
    setMacroSystem(&macros);
    // An optional argument names an extra-properties file.
    const QString extra = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    StandardProjectSystem system(QString(), {}, extra);
    std::fputs(system.catalogueTable().toUtf8().constData(), stdout);
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return 0;
}
