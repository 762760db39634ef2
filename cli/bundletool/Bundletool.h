// The bundletool program: makes and maintains package archives from the command line and
// turns a solution into a project archive. Its work lives here so the tests can reach it.
#pragma once

#include "cli/console/ToolBoundary.h"

#include <QString>
#include <QStringList>

struct BundletoolOptions {
    enum Command { None, Create, Remove, Cat, Replace, List, Extract, Info, ProjectArchive };

    Command command = None;
    bool useBzip2 = false;
    int compressionLevel = -1;
    int formatVersion = -1;
    bool overwrite = false;
    bool readOnly = false;
    bool verbose = false;
    bool showVersion = false;
    QStringList excludes;
    QStringList arguments;

    // Throws HException for a missing value or an unknown option.
    void parse(int argc, char **argv);
};

// What reaches bundletool's entry function as an exception is reported with these texts.
extern const ToolBoundaryTexts bundletoolBoundaryTexts;

// The whole program: the exit status; messages on standard output and standard error.
int bundletoolMain(int argc, char **argv);
