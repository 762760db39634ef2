// The four registers windows: the CPU register groups of the CPU description and the
// peripheral groups of the device memory map, each register with its bit fields, read at each
// stop and edited in place. The user chooses which groups and registers are listed (the Groups
// popup, a group's own menu, the search), a radix per row, shows a register in the memory
// window or watches it; per project the window keeps what is listed, open and in which radix.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "debugger/gui/ListViewPrinter.h"
#include "project/solution/SessionObject.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class BitFieldListViewItem;
class KestAction;
class KestListView;
class KestPopupMenu;
class PropertyClass;
class QActionGroup;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class RegisterGroupChooser;
class RegisterGroupListItem;
class RegistersWindowListView;
class SearchBox;
class SymbolicDebuggerInterface;
struct RegisterDescription;

struct RegisterWindowState {
    QString name;
    QStringList openNodes;
    QStringList binaryNodes;
    QStringList octalNodes;
    QStringList decimalNodes;
    QStringList unsignedNodes;
    QStringList asciiNodes;
    QStringList visibleNodes;
};

class RegistersWindow : public DisplayWindow, public ListViewPrinter, public SessionObject {
    Q_OBJECT
public:
    RegistersWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                    const QString &objectName);
    ~RegistersWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    QStringList contentsAsText() const override;

    RegistersWindowListView *registerList() const { return list; }
    KestListView *searchList() const { return searchView; }
    SearchBox *searchBox() const { return search; }
    QToolButton *groupsButton() const { return groups; }
    KestPopupMenu *groupsPopup() const { return groupsMenu; }
    RegisterGroupChooser *chooser() const { return groupChooser.get(); }
    KestPopupMenu *contextMenu() const { return menu; }
    QAction *action(const QString &text) const;
    const std::vector<std::unique_ptr<RegisterWindowState>> &states() const { return stateList; }
    RegisterWindowState *currentState() const { return current; }

    void showRegister(const QString &group, const QString &name);
    void showAllRegisters(const QString &group);
    void removeGroup(const QString &group);
    void hideRegister(const QString &group, const QString &name);
    void setRegisterShown(const QString &group, const QString &name, bool shown);
    bool isRegisterShown(const QString &group, const QString &name) const;
    void setGroupState(const QString &group, int state);
    void setGroupControlsEnabled(bool enabled);
    void toggleGroup(const QString &group);
    // The register menu of a listed group's select button, filled as when it is about to show;
    // null while the group is not listed.
    QMenu *registerMenu(const QString &group);
    // The item at a path ("group/register/field"), or null.
    QTreeWidgetItem *findPath(const QString &path) const;
    static QString pathOf(const QTreeWidgetItem *item);
    // The watch expression of a register of the size at the address.
    static QString watchExpression(unsigned address, int size, int wordSize);

    // SessionObject.
    void resetSessionState() override { clearSessionState(); }
    void clearSessionState();
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    QStringList sessionAttributeOrder(const QString &tag) const override;

public slots:
    void refresh() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void targetExecuting() override;
    void filterTextChanged(const QString &text);
    void popUpRegisterGroupsMenu();
    void selectionChanged(QTreeWidgetItem *item);
    void showAsBinary(bool on);
    void showAsOctal(bool on);
    void showAsDecimal(bool on);
    void showAsUnsigned(bool on);
    void showAsHexadecimal(bool on);
    void showAsAscii(bool on);
    void forceRead();
    void refreshCurrent();
    void locateMemory();
    void addToWatch();
    void properties();
    void showCPURegistersGroup();
    void hideCPURegistersGroup();
    void selectListViewItemPressed(QTreeWidgetItem *item);
    void exportAsText();
    void copyToClipboard();

private:
    // Empties a group's register menu and lists the group's registers again, each checked when listed.
    void fillRegisterMenu(QMenu *registers);
    void setCurrentRadix(int radix);
    RegisterGroupListItem *findOrCreateGroup(const QString &group);
    void addRegisterItem(RegisterGroupListItem *group, const RegisterDescription &description);
    void listWhole(const QString &group, const std::vector<RegisterDescription> *registers);
    void recollectState();
    void rebuildChooser();
    void fillSearchList();
    void updateSearchMarks();
    void applyFilter(const QString &text);
    QStringList exportLines();
    static bool isCpuGroup(const QString &name);

    RegistersWindowListView *list = nullptr;
    KestListView *searchView = nullptr;
    SearchBox *search = nullptr;
    QToolButton *groups = nullptr;
    KestPopupMenu *groupsMenu = nullptr;
    KestPopupMenu *menu = nullptr;
    std::vector<std::unique_ptr<RegisterWindowState>> stateList;
    RegisterWindowState *current = nullptr;
    bool defaultsPending = true;
    QActionGroup *radixGroup = nullptr;
    QMap<int, KestAction *> radixActions;
    KestAction *forceReadAction = nullptr;
    KestAction *refreshAction = nullptr;
    KestAction *locateMemoryAction = nullptr;
    KestAction *addToWatchAction = nullptr;
    KestAction *propertiesAction = nullptr;
    KestAction *showCpuAction = nullptr;
    KestAction *hideCpuAction = nullptr;
    KestAction *exportAction = nullptr;
    KestAction *copyAction = nullptr;
    std::unique_ptr<RegisterGroupChooser> groupChooser;
    QStackedWidget *stack = nullptr;
    bool settingRadix = false;
    // A session starts before its debugger exists: the switch waits for the first refresh.
    bool switchPending = false;
    // The list shows the current state: what it lists, even nothing at all, is the state to keep.
    bool listed = false;
    ProjectElement *pendingProject = nullptr;
    QString pendingConfiguration;
};
