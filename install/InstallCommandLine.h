// setup's command line, read into options: the maintenance requests, the payload file and its
// offset, and the per-user install.
#pragma once

#include <QString>
#include <QStringList>

struct InstallCommandLine {
    QString programPath;
    bool modify = false;
    bool remove = false;
    bool repair = false;
    bool noUpgrade = false;
    bool userModeInstall = false;
    // Empty: the directory medium.
    QString dataFile;
    quint64 dataOffset = 0;
    // "Unknown command line option: 'X'" for the first argument not understood; empty when all were.
    QString error;

    // `arguments` starts with the program path. Options compare exactly; an option that takes a
    // value and stands last takes none. The offset is hexadecimal and reads as far as it parses.
    static InstallCommandLine parse(const QStringList &arguments);
};

// The leading hexadecimal digits of the text as a number (no prefix needed); 0 without any.
quint64 parseHexadecimalPrefix(const QString &text);
