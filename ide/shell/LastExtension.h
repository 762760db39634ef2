// Which kind a file named on a command line or in a message is: its last extension decides, so
// "my.app.kxp" is a solution like "app.kxp". Start-up and the second-instance message share it.
#pragma once

#include <QString>

// The text after the last '.' of the file name (not of the directories), as written: like the
// file system, "PROJECT.KXP" is not a solution. Empty when the name has no dot.
QString lastExtension(const QString &path);
