#include "install/InstallDesktopItems.h"

// Out of line, so the classes have one home for their tables.
InstallWindowsShortcutConfigurationItem::~InstallWindowsShortcutConfigurationItem() = default;
InstallWindowsFileAssociationConfigurationItem::~InstallWindowsFileAssociationConfigurationItem() = default;
