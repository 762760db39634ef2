// The options of one search as the find bar, the find window and scripts hand them around;
// the environment settings fill it from the remembered find settings.
#pragma once

#include <QString>
#include <QtGlobal>

struct FindOptions {
    enum Option : quint32 {
        RegExp = 0x01,
        WholeWord = 0x02,
        MatchCase = 0x04,
        SearchDependencies = 0x80, // find in files only
    };
    // The look-in list of the find window: 0 "Current Document", 1 "All Open Documents",
    // 2 "Current Project", 3 "Entire Solution", 4 "Single Folder Only",
    // 5 "Folder And Sub-folders", 6 every file of the installation.
    int scope = 0;
    quint32 options = 0;
    QString findText;
    QString replaceText;
    QString fileFilter;
    QString folder;
};
