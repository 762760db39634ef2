// The dock window "&Targets": the user's list of target connections (kept in the setting
// "Target/Targets"), the commands that edit it (new, copy, paste, rename, delete, favourites,
// restore of the default set, export and import of definition files), connecting through the
// host, memory commands on the connected target, the JTAG chain exploration and a presence scan
// of one target per 200 ms tick.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "project/solution/SessionObject.h"

#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct JtagDeviceRecord;
class KestListView;
class LoadFileFactory;
class KestPopupMenu;
class KestrumEnvironmentSettings;
class PropertyClass;
class PropertyOperations;
class PropertyValueList;
class QDomDocument;
class QDomElement;
class QTimer;
class QTreeWidgetItem;
class TargetInterface;
class TargetInterfaceFactory;
class TargetInterfaceListViewItem;
class TargetWindowHost;
struct TargetDefinition;

// What the window is built over; the factory and the settings outlive it.
struct TargetWindowSetup {
    TargetInterfaceFactory *factory = nullptr;
    // Null: the list is kept only while the window lives.
    KestrumEnvironmentSettings *settings = nullptr;
    // "/targets/targets.xml" below it is the default set.
    QString installationDirectory;
    // The load-file types of the download and verify menus; null offers none.
    LoadFileFactory *loadFiles = nullptr;
    // Stores the list's text; empty: into "Target/Targets". It may throw HException.
    std::function<void(const QString &text)> storeList;
    // The Properties window: shows the values (it takes the list) under the name and title,
    // telling the operations of every edit; null values drop what it shows under the name.
    // Empty: the selection shows nothing there.
    std::function<void(const QString &name, const QString &title, PropertyValueList *values,
                       PropertyOperations *operations)>
        showProperties;
};

class TargetWindow : public KestDockWindow, public SessionObject {
    Q_OBJECT
    // One line per target in list order: name, then "|favorite" and "|connected" as they hold.
    Q_PROPERTY(QString listing READ listing)

public:
    TargetWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                 const QString &name, TargetWindowSetup setup, std::unique_ptr<TargetWindowHost> host);
    ~TargetWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &sessionDirectory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &sessionDirectory) override;
    void resetSessionState() override;

    KestListView *listView() const { return m_list; }
    TargetWindowHost *host() const { return m_host.get(); }
    QString listing() const;
    // The action by its command name; null for one the window does not have.
    QAction *action(const QString &name) const;
    // The session value of the programming and upload inputs, by attribute name.
    QString sessionValue(const QString &name) const { return m_sessionValues.value(name); }

    TargetInterface *targetOfItem(QTreeWidgetItem *item) const;
    TargetInterface *targetInterfaceNamed(const QString &name) const;
    // The first target of the list that the factory's catalogue calls the simulator ("sim"),
    // which needs no hardware; null when the list holds none.
    TargetInterface *simulatorTarget() const;
    TargetInterface *selectedTarget() const;
    TargetInterfaceListViewItem *selectedItem() const;
    // The values the Properties window shows for the row: a new list (deleted when done) of the
    // target's properties for a target row, null for any other row.
    PropertyValueList *targetPropertyList(QTreeWidgetItem *item) const;
    // A target row's property values, or a device row's nine read-only report values; false for
    // any other row.
    bool propertyValuesForItem(QTreeWidgetItem *item, PropertyValueList &values) const;
    // The device a target is connected to, shown as the first row under the target's; taken
    // away when the target is disconnected.
    void addDeviceItem(TargetInterface *target, const JtagDeviceRecord &device, bool supported);
    void removeDeviceItem(TargetInterface *target);
    // The property classes of the JTAG device report, in report order.
    const std::vector<std::unique_ptr<PropertyClass>> &deviceReportClasses() const { return m_reportClasses; }

    // Appends the targets of a definition file; throws HException when it cannot be read.
    void readTargetDefinitionFile(const QString &path);
    // Replaces the file with the list; throws HException "Cannot open <path> for writing".
    void writeTargetDefinitionFile(const QString &path);
    // The new item after `after`, or `after` when the element gave no target.
    QTreeWidgetItem *createTargetItem(const QDomElement &element, QTreeWidgetItem *after);
    // Resets a connected target.
    virtual void resetTarget(TargetInterface *target);
    // The range dialog; false when cancelled. Throws "invalid start address" or "invalid length".
    bool askRange(const QString &title, uint32_t &start, uint32_t &length);
    void updateActions();
    void connectTargetInterface(TargetInterface *target);
    // Carries out a programming choice on the connected target: region, file and load-file type
    // name, address and size texts, and the action's text.
    void performProgramAction(const QString &region, const QString &fileName, const QString &typeName,
                              const QString &address, const QString &size, const QString &action);
    // The snapshot of the last copy: class name, name and (property name, text) pairs.
    const QString &copiedClassName() const { return m_copyClassName; }
    const QList<QPair<QString, QString>> &copiedValues() const { return m_copyValues; }

public slots:
    // Rebuilds the list from the stored list and merges new default targets; throws HException.
    void load();
    void save();
    void refresh();
    KestPopupMenu *targetMenu() const { return m_connectMenu; }
    KestPopupMenu *downloadMenu() const { return m_downloadMenu; }
    KestPopupMenu *verifyMenu() const { return m_verifyMenu; }
    QTreeWidgetItem *listViewItemFor(TargetInterface *target) const;
    QTreeWidgetItem *ensureTargetInterfaceVisible(TargetInterface *target);
    void reconnectConnectedTargetInterface();
    void connectTargetInterfaceByIndex(int index);

protected slots:
    void connectSelectedTargetInterface();
    void disconnectSelectedTargetInterface();
    void disconnectConnectedTargetInterface();
    void reconnectSelectedTargetInterface();
    void resetConnectedTargetInterface();
    void resetSelectedTargetInterface();
    void eraseAllConnectedTargetInterface();
    void eraseRangeConnectedTargetInterface();
    void blankCheckAllConnectedTargetInterface();
    void lockAllConnectedTargetInterface();
    void lockRangeConnectedTargetInterface();
    void unlockAllConnectedTargetInterface();
    void unlockRangeConnectedTargetInterface();
    void exploreSelectedTargetInterface();
    void toggleFavorite();
    void showProgrammingDialog();
    void showUploadDialog();
    void targetSelectionChanged();
    void targetMenuAboutToShow();
    void newTarget(int index);
    void downloadLoadFile(int index);
    void restoreDefaultTargets();
    void exportTargetDefinitions();
    void importTargetDefinitions();
    void targetProperties();
    void executeTargetInterfaceMenuEntry(int id);
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    void itemRenamed(QTreeWidgetItem *item, int column);
    void copy();
    void paste();
    void rename();
    void del();
    void pollPresence();

private slots:
    void selectTarget(int index);
    void targetDownloadMenuAboutToShow();
    void targetVerifyMenuAboutToShow();
    void verifyLoadFile(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    // Runs a command; an HException it throws is shown by the host.
    void guarded(const std::function<void()> &body);
    // The memory work of a slot on the connected target, between reset and the memory refresh.
    void onConnectedTarget(const std::function<void(TargetInterface *target)> &body, bool invalidate = true);
    void rangeOperation(const QString &title, void (TargetInterface::*operation)(class TargetMemoryInterface *, uint32_t,
                                                                                uint32_t));
    std::vector<TargetDefinition> definitions() const;
    void clearList();
    TargetInterfaceListViewItem *appendTarget(std::unique_ptr<TargetInterface> target, const QString &className,
                                              QTreeWidgetItem *after);
    QTreeWidgetItem *lastItem() const;
    void dropTarget(TargetInterface *target);
    bool backgroundScan() const;
    // The file of a load-file type the user picks, made into a load file, handed to `use`.
    void withChosenLoadFile(int index, const QString &verb,
                            const std::function<void(class LoadFileInterface *loadFile, const QString &path)> &use);
    // The Retry/Cancel box of a failed write; true for Retry.
    bool askRetryWrite(const QString &error);
    void storeSetting(const QString &key, const QString &text);
    QString settingText(const QString &key) const;

    TargetWindowSetup m_setup;
    std::unique_ptr<TargetWindowHost> m_host;
    // An edit in the Properties window saves the list.
    std::unique_ptr<PropertyOperations> m_propertyOperations;
    KestListView *m_list;
    QMap<QString, QAction *> m_actions;
    KestPopupMenu *m_connectMenu;
    KestPopupMenu *m_downloadMenu;
    KestPopupMenu *m_verifyMenu;
    std::vector<std::unique_ptr<TargetInterface>> m_targets;
    QString m_copyClassName;
    QString m_copyName;
    QList<QPair<QString, QString>> m_copyValues;
    QStringList m_menuEntries;
    TargetInterface *m_menuTarget = nullptr;
    QStringList m_menuChoices;
    QMap<QString, QString> m_sessionValues;
    std::vector<std::unique_ptr<PropertyClass>> m_reportClasses;
    int m_pollIndex = 0;
    QTimer *m_presenceTimer;
};
