#include "ide/commands/Actions.h"
#include "ide/shell/CrashHandler.h"
#include "ide/shell/KestWindow.h"

// The CrashTest command exists only with -enable-crash-test; the check here keeps the slot
// harmless when it is reached some other way.
void KestWindow::crashTestClicked()
{
    if (crashTestEnabled())
        crashOnPurpose();
}
