// The start-up's launcher: decides which installed IDE opens the file named on the command
// line, asking the user when several could.
#pragma once

class QString;

// Zero when this process should go on starting (it is the chosen IDE, none is installed, or
// the chosen one could not be started); non-zero when it should end without a window: the
// user cancelled, or the file went to another installation.
int launchInstallationChooser(const QString &fileName);
