// The vocabulary of source-control operations: codes and their names, the status an item
// keeps and shows, which operations apply to an item, and one operation run over many items
// with its report in the "Version Control" log. Dialogs and message boxes are the IDE's,
// reached through SourceControlOperationUi.
#pragma once

#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <QString>

#include <array>
#include <vector>

class EnvironmentPropertyValue;

enum SourceControlOperation {
    SccCommit = 0,
    SccUpdate = 1,
    SccRevert = 2,
    SccLock = 3,
    SccUnlock = 4,
    SccAdd = 5,
    SccRemove = 6,
    SccResolved = 7,
    SccGet = 8,
    SccRecursive = 0x10,  // also every file below the selected items
    SccImmediate = 0x20,  // without the confirmation dialog
};
constexpr int SccOperationCodeCount = 57;

// Flags of log groups and messages, as the build log knows them.
constexpr unsigned SccLogCollectGroup = 0x24000;
constexpr unsigned SccLogCompleteGroup = 0x1400000;
constexpr unsigned SccLogFailedItem = 0x6c00000;
constexpr unsigned SccLogCommandLine = 0x100400;
constexpr unsigned SccLogProbeGroup = 0x4000;

constexpr int sccBaseOperation(int code)
{
    return code & ~(SccRecursive | SccImmediate);
}
// "Commit" ... "Get"; empty for a base above 8.
QString operationName(int code);
// "SourceControl" + name + "Immediate" (bit 0x20) + "Recursive" (bit 0x10).
QString sourceControlActionName(int code);
// Whether the dialog asks for a comment (Commit and Lock).
bool operationTakesComment(int code);
// Whether a double-click in the dialog compares with the repository (Commit, Update, Revert, Get).
bool operationComparesOnDoubleClick(int code);

// The status a project item keeps, copied into dialog and pending-changes rows.
struct ProjectItemInfo {
    enum Kind { NotControllable = 0, Unknown = 1, ControlledKind = 2, NotControlled = 3 };
    int kind = NotControllable;
    int flags = 0;
    QString statusName;
    QString localRevision;
    QString remoteRevision;
    QString lastAuthor;
    QString relativePath;
    QString providerStatus;
};

QString sourceControlStatusName(int kind, int flags);
// A record with Controlled gives kind 2 with its bits and texts, any other kind 3.
void applyFileStatus(ProjectItemInfo &info, const FileStatusRecord &record);
// Empties the bits and the provider texts; the status name and relative path stay.
void clearSourceControlState(ProjectItemInfo &info);

// "//" becomes "/" until none is left, then one leading and one trailing "/" go.
QString normalizeSlashes(QString path);
// The path relative to the repository root: "" for the root itself; case is ignored except in
// the equality test; false when the path is not inside the root.
bool relativeToRoot(const QString &root, const QString &path, QString &relative);
// The item's place in the repository: repositoryPath + "/" + relative, or relative alone.
QString displayPath(const QString &repositoryPath, const QString &relative);

// One item an operation may run on.
struct SourceControlItem {
    ProjectItemInfo status;
    QString fullPath;
    bool exists = true;   // the file is on disk
    bool visible = true;  // shown in the project explorer: its dialog row starts ticked
};

bool isOperationApplicable(int code, const SourceControlItem &item, bool connected,
                           SourceCodeControlSystemProviderInterface *provider);
// Indexed by code; each base operation's count is stored under all four modifier combinations.
std::array<int, SccOperationCodeCount> countApplicableOperations(const std::vector<const SourceControlItem *> &items,
                                                                 bool connected,
                                                                 SourceCodeControlSystemProviderInterface *provider);

// The items of a Recursive run: the selected items and every file item below them, each
// relative path once (the first item seen for it), ordered by relative path.
std::vector<SourceControlItem *> recursiveOperationItems(const std::vector<SourceControlItem *> &selectedAndBelow);

// What the IDE shows for a run.
class SourceControlOperationUi {
public:
    virtual ~SourceControlOperationUi() = default;
    // The multi-item dialog; checked starts with each row's ticked state. False: cancelled.
    virtual bool execDialog(int code, const std::vector<SourceControlItem *> &rows, std::vector<bool> &checked,
                            QString &comment, bool &showNextTime) = 0;
    // The failure box with OK and Cancel; false when the user cancelled.
    virtual bool askFailure(const QString &text, const QString &details) = 0;
    // The failure box with OK alone.
    virtual void showFailure(const QString &text, const QString &details) = 0;
    // The item's status is to be queried again.
    virtual void requery(SourceControlItem *item) = 0;
    virtual void restartRefreshTimer() {}
};

// "Command:\n\n<command>\n\nReturned:\n\n<message>" of the provider's last failure.
QString operationFailureDetails(SourceCodeControlSystemProviderInterface *provider);
// Shows "Source control operation failed" with the command and the error.
void reportSourceControlFailure(SourceControlOperationUi &ui, SourceCodeControlSystemProviderInterface *provider);

// Runs one operation over the items under the source-control mutex. The setting is the
// operation's confirmation setting or null. True when every chosen item was processed and
// the provider's closing step succeeded.
bool runSourceControlOperation(int code, const std::vector<SourceControlItem *> &items,
                               EnvironmentPropertyValue *setting, SourceControlOperationUi &ui,
                               SourceCodeControlSystemProviderInterface *provider);
