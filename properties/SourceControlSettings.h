// The source-control options that say which operations run at once without asking; defined
// with the environment catalogue and reused by the source-control integration.
#pragma once

class EnvironmentPropertyValue;

// Operations 0 to 8: Commit, Update, Revert, Lock, Unlock, Add, Remove, Resolved, Get.
// Makes the Boolean setting "Environment/Source Code Control/Immediate <operation>" on first
// use (texts from the string table, per-version file) and returns the same value afterwards;
// null for another operation or when there is no settings object.
EnvironmentPropertyValue *sourceControlImmediateSetting(int operation);
