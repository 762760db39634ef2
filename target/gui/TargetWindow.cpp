// The window owns the targets of its items. Reading and writing the definitions is the target
// layer's (TargetDefinitions.h); this file keeps the list, its commands and their enabling.
#include "target/gui/TargetWindow.h"

#include "core/HException.h"
#include "core/SimpleExpressionParser.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/PageDialog.h"
#include "kit/WidgetStrip.h"
#include "objfile/LoadFile.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetDefinitions.h"
#include "target/TargetInterface.h"
#include "target/TargetJTAGInterface.h"
#include "target/gui/ConnectionSelector.h"
#include "target/gui/ExploreTargetDialog.h"
#include "target/gui/ProgramTargetDialog.h"
#include "target/gui/RangeDialog.h"
#include "target/gui/TargetProgrammingHost.h"
#include "target/gui/UploadTargetDialog.h"
#include "objfile/CodeBuffer.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetMemoryInterface.h"
#include "target/gui/TargetInterfaceListViewItem.h"
#include "target/gui/TargetWindowHost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString targetPropertiesName = QStringLiteral("target-properties");

class TargetWindowPropertyOperations final : public PropertyOperations {
public:
    explicit TargetWindowPropertyOperations(TargetWindow *window) : window(window) {}
    void valueChanged(PropertyValue *) override
    {
        window->save();
        window->listView()->viewport()->update();
    }

private:
    TargetWindow *window;
};

// name, icon (empty for none), slot, enabled at creation.
struct ActionRow {
    const char *name;
    const char *icon;
    void (TargetWindow::*slot)();
    bool enabled;
};

const char *const sessionAttributes[] = {
    "programMemoryInterface", "programFileName", "programFileType", "programLoadAddress", "programSize",
    "programAction", "uploadMemoryInterface", "uploadFileName", "uploadFileType", "uploadStartAddress", "uploadSize",
};

const QString xmlFilter = QStringLiteral("XML Files (*.xml);;All Files (*)");

QString applicationName()
{
    return QApplication::applicationName();
}

bool has(TargetInterface *target, unsigned bit)
{
    return target && (target->capabilities() & (1u << bit));
}

uint32_t evaluate(const QString &text, const char *failure)
{
    SimpleExpressionParser parser;
    bool ok = false;
    const uint64_t value = parser.evaluateUnsigned(text.trimmed().toLatin1(), &ok);
    if (!ok || text.trimmed().isEmpty() || value > 0xFFFFFFFFu)
        throw HException(failure);
    return uint32_t(value);
}

// Whether an upload of length bytes from start stays inside the memory: every byte within the
// memory's described ranges (adjacent ones joined), or, for a memory that describes none, the
// range below 4 GiB and at most 16 MiB long.
bool uploadRangeFits(TargetMemoryInterface *memory, uint32_t start, uint32_t length)
{
    if (length == 0)
        return true;
    const uint64_t last = uint64_t(start) + length - 1;
    if (last > 0xFFFFFFFFu)
        return false;
    const std::vector<TargetAddressRange> none;
    const std::vector<TargetAddressRange> &ranges = memory ? memory->memoryDescription() : none;
    if (ranges.empty())
        return length <= 16u * 1024 * 1024;
    uint64_t next = start;
    while (next <= last) {
        const TargetAddressRange *holder = nullptr;
        for (const TargetAddressRange &range : ranges)
            if (range.contains(uint32_t(next)) && (!holder || range.last > holder->last))
                holder = &range;
        if (!holder)
            return false;
        next = uint64_t(holder->last) + 1;
    }
    return true;
}

} // namespace

TargetWindow::TargetWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                           const QString &name, TargetWindowSetup setup, std::unique_ptr<TargetWindowHost> host)
    : KestDockWindow(title, icon, commandId, parent, name), m_setup(std::move(setup)), m_host(std::move(host))
{
    m_list = new KestListView(this, QStringLiteral("TargetList"));
    m_list->setColumnCount(1);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // Rows painted across the whole width: a row's "Connected" or "Present" decoration is
    // drawn after its name only then.
    m_list->setAllColumnsShowFocus(true);
    m_list->setSorting(0, true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    contentsLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    createActions();
    if (GUIBuilder *builder = guiBuilder()) {
        WidgetStrip *strip = toolStrip();
        builder->build(strip, QStringLiteral("TargetWindowStrip"));
        strip->setFocusProxy(m_list);
    }
    m_connectMenu = new KestPopupMenu(this, QStringLiteral("ConnectMenu"));
    connect(m_connectMenu, &QMenu::aboutToShow, this, &TargetWindow::targetMenuAboutToShow);
    m_downloadMenu = new KestPopupMenu(this, QStringLiteral("TargetDownloadMenu"));
    m_verifyMenu = new KestPopupMenu(this, QStringLiteral("TargetVerifyMenu"));
    connect(m_downloadMenu, &QMenu::aboutToShow, this, &TargetWindow::targetDownloadMenuAboutToShow);
    connect(m_verifyMenu, &QMenu::aboutToShow, this, &TargetWindow::targetVerifyMenuAboutToShow);

    m_reportClasses = createJtagDeviceReportClasses();

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TargetWindow::targetSelectionChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, &TargetWindow::itemRenamed);
    // Activation is a double-click or Return on a row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { guarded([this] { connectSelectedTargetInterface(); }); });

    m_presenceTimer = new QTimer(this);
    m_presenceTimer->setObjectName(QStringLiteral("target-presence-timer"));
    m_presenceTimer->setInterval(200);
    connect(m_presenceTimer, &QTimer::timeout, this, &TargetWindow::pollPresence);
    m_presenceTimer->start();
    updateActions();
}

TargetWindow::~TargetWindow()
{
    m_presenceTimer->stop();
    // The Properties window lets go of the targets' values before they go.
    if (m_setup.showProperties)
        m_setup.showProperties(targetPropertiesName, QString(), nullptr, nullptr);
    // Items point at targets: they go first.
    m_list->blockSignals(true);
    m_list->clear();
}

void TargetWindow::createActions()
{
    static const ActionRow rows[] = {
        {"TargetProperties", "properties", &TargetWindow::targetProperties, true},
        {"TargetConnectSelected", "attach", &TargetWindow::connectSelectedTargetInterface, true},
        {"TargetDisconnectSelected", "stop", &TargetWindow::disconnectSelectedTargetInterface, true},
        {"TargetDisconnectConnected", "stop", &TargetWindow::disconnectConnectedTargetInterface, false},
        {"TargetReconnectSelected", "refresh", &TargetWindow::reconnectSelectedTargetInterface, false},
        {"TargetReconnectConnected", "refresh", &TargetWindow::reconnectConnectedTargetInterface, false},
        {"TargetResetSelected", "reset", &TargetWindow::resetSelectedTargetInterface, false},
        {"TargetResetConnected", "reset", &TargetWindow::resetConnectedTargetInterface, false},
        {"BlankCheckAllConnected", "", &TargetWindow::blankCheckAllConnectedTargetInterface, false},
        {"EraseAllConnected", "", &TargetWindow::eraseAllConnectedTargetInterface, false},
        {"EraseMemoryRangeConnected", "", &TargetWindow::eraseRangeConnectedTargetInterface, false},
        {"LockAllConnected", "", &TargetWindow::lockAllConnectedTargetInterface, false},
        {"LockMemoryRangeConnected", "", &TargetWindow::lockRangeConnectedTargetInterface, false},
        {"UnlockAllConnected", "", &TargetWindow::unlockAllConnectedTargetInterface, false},
        {"UnlockMemoryRangeConnected", "", &TargetWindow::unlockRangeConnectedTargetInterface, false},
        {"ExploreSelectedTarget", "", &TargetWindow::exploreSelectedTargetInterface, false},
        {"ProgramConnectedTarget", "", &TargetWindow::showProgrammingDialog, false},
        {"UploadConnectedTarget", "", &TargetWindow::showUploadDialog, false},
    };
    QWidget *owner = window() ? window() : this;
    for (const ActionRow &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        KestAction *action = *row.icon ? new KestAction(commandIconSet(QString::fromLatin1(row.icon)), owner, name)
                                       : new KestAction(owner, name);
        if (action->menuText().isEmpty())
            action->setMenuText(name);
        action->setEnabled(row.enabled);
        if (row.slot)
            connect(action, &QAction::triggered, this, [this, slot = row.slot] { guarded([&] { (this->*slot)(); }); });
        m_actions.insert(name, action);
    }
}

QAction *TargetWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

void TargetWindow::guarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const HException &error) {
        if (m_host)
            m_host->displayError(QString::fromStdString(error.message()));
    }
}

QString TargetWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Standard") ? QStringLiteral("*DockRightMiddle") : QStringLiteral("DockRightMiddle");
}

// ---- Session values

void TargetWindow::saveSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (const char *attribute : sessionAttributes)
        element.setAttribute(QLatin1String(attribute), m_sessionValues.value(QLatin1String(attribute)));
}

void TargetWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (const char *attribute : sessionAttributes)
        m_sessionValues.insert(QLatin1String(attribute), element.attribute(QLatin1String(attribute)));
}

void TargetWindow::resetSessionState()
{
    m_sessionValues.clear();
}

// ---- Items and targets

TargetInterface *TargetWindow::targetOfItem(QTreeWidgetItem *item) const
{
    auto *targetItem = dynamic_cast<TargetInterfaceListViewItem *>(item);
    return targetItem ? targetItem->target() : nullptr;
}

TargetInterfaceListViewItem *TargetWindow::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<TargetInterfaceListViewItem *>(selected.first());
}

TargetInterface *TargetWindow::selectedTarget() const
{
    TargetInterfaceListViewItem *item = selectedItem();
    return item ? item->target() : nullptr;
}

TargetInterface *TargetWindow::targetInterfaceNamed(const QString &name) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (TargetInterface *target = targetOfItem(m_list->topLevelItem(i)); target && target->name() == name)
            return target;
    return nullptr;
}

TargetInterface *TargetWindow::simulatorTarget() const
{
    if (!m_setup.factory)
        return nullptr;
    QStringList simulators;
    for (const TargetInterfaceFactory::Entry &entry : m_setup.factory->entries())
        if (entry.available && entry.shortName == QLatin1String("sim"))
            simulators << entry.className;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(i));
            item && item->target() && simulators.contains(item->className()))
            return item->target();
    return nullptr;
}

QTreeWidgetItem *TargetWindow::listViewItemFor(TargetInterface *target) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (targetOfItem(m_list->topLevelItem(i)) == target)
            return m_list->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *TargetWindow::ensureTargetInterfaceVisible(TargetInterface *target)
{
    if (QTreeWidgetItem *item = target ? listViewItemFor(target) : nullptr) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    return nullptr;
}

QString TargetWindow::listing() const
{
    QStringList lines;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(i)))
            lines << item->target()->name() + (item->isFavorite() ? QStringLiteral("|favorite") : QString())
                         + (item->target()->isConnected() ? QStringLiteral("|connected") : QString());
    return lines.join(QLatin1Char('\n'));
}

QTreeWidgetItem *TargetWindow::lastItem() const
{
    const int count = m_list->topLevelItemCount();
    return count ? m_list->topLevelItem(count - 1) : nullptr;
}

TargetInterfaceListViewItem *TargetWindow::appendTarget(std::unique_ptr<TargetInterface> target,
                                                        const QString &className, QTreeWidgetItem *after)
{
    const QSignalBlocker blocker(m_list);
    auto *item = new TargetInterfaceListViewItem(m_list, after, target.get(), className, backgroundScan());
    m_targets.push_back(std::move(target));
    return item;
}

void TargetWindow::dropTarget(TargetInterface *target)
{
    // The host may still hold the target it connected last; that one stays alive.
    if (!target || (m_host && m_host->currentTarget() == target))
        return;
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it)
        if (it->get() == target) {
            m_targets.erase(it);
            return;
        }
}

void TargetWindow::clearList()
{
    std::vector<TargetInterface *> targets;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        targets.push_back(targetOfItem(m_list->topLevelItem(i)));
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    m_menuTarget = nullptr;
    for (TargetInterface *target : targets)
        dropTarget(target);
}

QTreeWidgetItem *TargetWindow::createTargetItem(const QDomElement &element, QTreeWidgetItem *after)
{
    if (!m_setup.factory)
        return after;
    std::unique_ptr<TargetInterface> target = createDefinedTarget(*m_setup.factory, element);
    if (!target)
        return after;
    TargetInterfaceListViewItem *item = appendTarget(std::move(target), element.tagName(), after);
    item->setFavorite(isFavoriteDefinition(element));
    return item;
}

bool TargetWindow::backgroundScan() const
{
    if (!m_setup.settings || !m_setup.settings->backgroundTargetScan())
        return false;
    return m_setup.settings->readValue(m_setup.settings->backgroundTargetScan()) == QLatin1String("Yes");
}

// ---- The stored list

QString TargetWindow::settingText(const QString &key) const
{
    if (!m_setup.settings)
        return QString();
    EnvironmentPropertyValue *value = key == QLatin1String("Target/Targets") ? m_setup.settings->targets()
                                                                            : m_setup.settings->initialisedTargets();
    return value ? m_setup.settings->readValue(value) : QString();
}

void TargetWindow::storeSetting(const QString &key, const QString &text)
{
    if (!m_setup.settings)
        return;
    EnvironmentPropertyValue *value = key == QLatin1String("Target/Targets") ? m_setup.settings->targets()
                                                                            : m_setup.settings->initialisedTargets();
    if (value)
        m_setup.settings->storeValue(value, text);
}

std::vector<TargetDefinition> TargetWindow::definitions() const
{
    std::vector<TargetDefinition> list;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(i)))
            list.push_back({item->className(), item->target(), item->isFavorite()});
    return list;
}

void TargetWindow::load()
{
    // Without target classes nothing can be made: reading would only mark the defaults as
    // merged without a target to show for them.
    if (!m_setup.factory)
        return;
    disconnectConnectedTargetInterface();
    if (m_host && m_host->currentTarget())
        return;
    clearList();
    const QString stored = settingText(QStringLiteral("Target/Targets"));
    QTreeWidgetItem *after = nullptr;
    if (!stored.isEmpty()) {
        QDomDocument document;
        parseTargetList(document, stored);
        const QDomElement objects = targetDefinitionObjects(document);
        for (QDomElement child = objects.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            after = createTargetItem(child, after);
    }
    QStringList initialised = initialisedTargetNames(settingText(QStringLiteral("Target/Initialised Targets")));
    QDomDocument defaults;
    loadDomDocument(defaults, defaultTargetsFile(m_setup.installationDirectory), targetDefinitionDocumentType());
    const bool changed =
        mergeDefaultTargets(defaults, initialised, [&](const QDomElement &element) { after = createTargetItem(element, after); });
    if (changed) {
        storeSetting(QStringLiteral("Target/Initialised Targets"), initialisedTargetsText(initialised));
        save();
    }
    if (QTreeWidgetItem *first = m_list->topLevelItem(0))
        first->setExpanded(true);
    targetMenuAboutToShow();
    updateActions();
}

bool TargetWindow::askRetryWrite(const QString &error)
{
    return KestMessageBox::ask(KestMessageBox::Warning, this, applicationName(), QStringLiteral("Can't write file"),
                               QStringLiteral("Cannot write the target definition file:\n\n") + error,
                               KestDialog::Retry | KestDialog::DefaultButton,
                               KestDialog::Cancel | KestDialog::EscapeButton)
        == KestDialog::Retry;
}

void TargetWindow::save()
{
    for (;;) {
        try {
            const QString text = targetListText(definitions());
            if (m_setup.storeList) {
                m_setup.storeList(text);
            } else {
                storeSetting(QStringLiteral("Target/Targets"), text);
                if (m_setup.settings)
                    m_setup.settings->saveSettings();
            }
            return;
        } catch (const HException &error) {
            if (!askRetryWrite(QString::fromStdString(error.message())))
                return;
        }
    }
}

void TargetWindow::readTargetDefinitionFile(const QString &path)
{
    QDomDocument document;
    loadDomDocument(document, path, targetDefinitionDocumentType());
    QTreeWidgetItem *after = lastItem();
    const QDomElement objects = targetDefinitionObjects(document);
    for (QDomElement child = objects.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        after = createTargetItem(child, after);
}

void TargetWindow::writeTargetDefinitionFile(const QString &path)
{
    ::writeTargetDefinitionFile(path, definitions());
}

void TargetWindow::restoreDefaultTargets()
{
    if (KestMessageBox::ask(KestMessageBox::Warning, this, applicationName(), QStringLiteral("Overwrite targets"),
                            QStringLiteral("Are you sure you want to overwrite the existing targets with the default set "
                                           "of targets?"),
                            KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
        != KestDialog::Yes)
        return;
    clearList();
    storeSetting(QStringLiteral("Target/Targets"), QString());
    storeSetting(QStringLiteral("Target/Initialised Targets"), QString());
    load();
    save();
}

void TargetWindow::exportTargetDefinitions()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Target Definitions To XML File"),
                                                      QStringLiteral("targets.xml"), xmlFilter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && KestMessageBox::ask(KestMessageBox::Warning, this, applicationName(), QStringLiteral("File already exists"),
                               QStringLiteral("Are you sure you want to overwrite the existing file?"),
                               KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
               != KestDialog::Yes)
        return;
    for (;;) {
        try {
            writeTargetDefinitionFile(path);
            return;
        } catch (const HException &error) {
            if (!askRetryWrite(QString::fromStdString(error.message())))
                return;
        }
    }
}

void TargetWindow::importTargetDefinitions()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import Target Definitions From XML File"),
                                                      QString(), xmlFilter);
    if (path.isEmpty())
        return;
    disconnectConnectedTargetInterface();
    if (m_host && m_host->currentTarget())
        return;
    // Read before the list is cleared, so a file that cannot be read loses nothing.
    QDomDocument document;
    loadDomDocument(document, path, targetDefinitionDocumentType());
    clearList();
    readTargetDefinitionFile(path);
    save();
    updateActions();
}

// ---- Connections

void TargetWindow::connectTargetInterface(TargetInterface *target)
{
    if (!target || !m_host || !m_host->connectsTargets())
        return;
    m_host->connectTargetInterface(target, m_host->activeProject(), m_host->activeConfiguration());
    targetSelectionChanged();
}

void TargetWindow::connectSelectedTargetInterface()
{
    TargetInterface *target = selectedTarget();
    if (!target || !m_host || !m_host->connectsTargets())
        return;
    m_host->showTargetLog(false);
    connectTargetInterface(target);
}

void TargetWindow::connectTargetInterfaceByIndex(int index)
{
    if (index < 0 || index >= m_list->topLevelItemCount())
        return;
    TargetInterface *target = targetOfItem(m_list->topLevelItem(index));
    // Reached from the connection chooser, whose activation has no caller to report to.
    if (target && m_host && m_host->connectsTargets())
        guarded([&] {
            m_host->showTargetLog(false);
            connectTargetInterface(target);
        });
}

void TargetWindow::disconnectConnectedTargetInterface()
{
    if (!m_host || !m_host->connectsTargets() || !m_host->currentTarget())
        return;
    TargetInterface *connected = m_host->currentTarget();
    m_host->connectTargetInterface(nullptr, m_host->activeProject(), QString());
    if (!connected->isConnected())
        removeDeviceItem(connected);
    targetSelectionChanged();
}

void TargetWindow::disconnectSelectedTargetInterface()
{
    TargetInterface *target = selectedTarget();
    if (target && target->isConnected())
        disconnectConnectedTargetInterface();
}

void TargetWindow::reconnectSelectedTargetInterface()
{
    connectTargetInterface(selectedTarget());
}

void TargetWindow::reconnectConnectedTargetInterface()
{
    connectTargetInterface(m_host ? m_host->currentTarget() : nullptr);
}

void TargetWindow::resetTarget(TargetInterface *target)
{
    if (target && target->isConnected())
        target->reset(false, false);
}

void TargetWindow::resetConnectedTargetInterface()
{
    resetTarget(m_host ? m_host->currentTarget() : nullptr);
}

void TargetWindow::resetSelectedTargetInterface()
{
    resetTarget(m_host ? m_host->currentTarget() : nullptr);
}

void TargetWindow::selectTarget(int index)
{
    if (!m_menuTarget || index < 0 || index >= m_menuChoices.size())
        return;
    m_menuTarget->setConnection(m_menuChoices.at(index));
    save();
}

// ---- Memory commands on the connected target

void TargetWindow::onConnectedTarget(const std::function<void(TargetInterface *target)> &body, bool invalidate)
{
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target)
        return;
    body(target);
    if (invalidate && m_host)
        m_host->invalidateMemoryWindows();
}

void TargetWindow::blankCheckAllConnectedTargetInterface()
{
    onConnectedTarget(
        [this](TargetInterface *target) {
            target->reset(true, true);
            if (target->blankCheck())
                KestMessageBox::ask(KestMessageBox::Success, this, QStringLiteral("Target System"),
                                    QStringLiteral("Device is blank"), QStringLiteral("The target device is blank."),
                                    KestDialog::OkOnly);
            else
                KestMessageBox::ask(KestMessageBox::Warning, this, QStringLiteral("Target System"),
                                    QStringLiteral("Device is not blank"), QStringLiteral("The target device is not blank!"),
                                    KestDialog::OkOnly);
        },
        false);
}

void TargetWindow::eraseAllConnectedTargetInterface()
{
    onConnectedTarget([](TargetInterface *target) {
        if (!target->isConnected())
            return;
        target->reset(true, true);
        target->eraseAll();
    });
}

void TargetWindow::lockAllConnectedTargetInterface()
{
    onConnectedTarget([](TargetInterface *target) {
        target->reset(true, true);
        target->lockAll();
    });
}

void TargetWindow::unlockAllConnectedTargetInterface()
{
    onConnectedTarget([](TargetInterface *target) {
        target->reset(true, true);
        target->unlockAll();
    });
}

bool TargetWindow::askRange(const QString &title, uint32_t &start, uint32_t &length)
{
    RangeDialog dialog(this, title);
    if (dialog.exec() != KestDialog::Ok)
        return false;
    start = evaluate(dialog.startField()->text(), "invalid start address");
    length = evaluate(dialog.lengthField()->text(), "invalid length");
    return true;
}

void TargetWindow::eraseRangeConnectedTargetInterface()
{
    onConnectedTarget([this](TargetInterface *target) {
        uint32_t start = 0, length = 0;
        if (!askRange(QStringLiteral("Erase"), start, length))
            return;
        target->reset(true, true);
        target->beginOperation();
        try {
            TargetAddressRanges erased;
            target->eraseRange(target->codeMemoryInterface(), erased, start, length);
        } catch (...) {
            target->endOperation();
            throw;
        }
        target->endOperation();
    });
}

void TargetWindow::rangeOperation(const QString &title,
                                  void (TargetInterface::*operation)(TargetMemoryInterface *, uint32_t, uint32_t))
{
    onConnectedTarget([&](TargetInterface *target) {
        uint32_t start = 0, length = 0;
        if (!askRange(title, start, length))
            return;
        target->reset(true, true);
        target->beginOperation();
        try {
            (target->*operation)(target->codeMemoryInterface(), start, length);
        } catch (...) {
            target->endOperation();
            throw;
        }
        target->endOperation();
    });
}

void TargetWindow::lockRangeConnectedTargetInterface()
{
    rangeOperation(QStringLiteral("Lock"), &TargetInterface::lockRange);
}

void TargetWindow::unlockRangeConnectedTargetInterface()
{
    rangeOperation(QStringLiteral("Unlock"), &TargetInterface::unlockRange);
}

// ---- Programming

void TargetWindow::showProgrammingDialog()
{
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target)
        return;
    ProgramTargetDialog dialog(this, target, m_setup.loadFiles);
    const auto value = [this](const char *name) { return m_sessionValues.value(QLatin1String(name)); };
    if (!value("programMemoryInterface").isEmpty()) {
        dialog.regionBox()->setCurrentText(value("programMemoryInterface"));
        dialog.memoryInterfaceActivated(dialog.regionBox()->currentText());
    }
    dialog.fileNameField()->setText(value("programFileName").isEmpty() ? m_host->activeOutputFile()
                                                                       : value("programFileName"));
    if (!value("programFileType").isEmpty())
        dialog.fileTypeBox()->setCurrentText(value("programFileType"));
    dialog.addressField()->setText(value("programLoadAddress"));
    dialog.sizeField()->setText(value("programSize"));
    if (!value("programAction").isEmpty())
        dialog.actionBox()->setCurrentText(value("programAction"));
    if (dialog.exec() != KestDialog::Ok) {
        target->selectMemoryRegion(QString());
        return;
    }
    const QString region = dialog.regionBox()->currentText();
    const QString type = dialog.fileTypeBox()->currentText();
    const QString action = dialog.actionBox()->currentText();
    m_sessionValues.insert(QStringLiteral("programMemoryInterface"), region);
    m_sessionValues.insert(QStringLiteral("programFileName"), dialog.fileNameField()->text());
    m_sessionValues.insert(QStringLiteral("programFileType"), type);
    m_sessionValues.insert(QStringLiteral("programLoadAddress"), dialog.addressField()->text());
    m_sessionValues.insert(QStringLiteral("programSize"), dialog.sizeField()->text());
    m_sessionValues.insert(QStringLiteral("programAction"), action);
    QString typeName;
    if (m_setup.loadFiles)
        for (const LoadFileFormat &format : m_setup.loadFiles->formats())
            if (typeName.isEmpty() && QLatin1String(format.displayName) == type)
                typeName = QLatin1String(format.type);
    // A type the table does not know: nothing to carry out.
    if (typeName.isEmpty())
        return;
    performProgramAction(region, dialog.fileNameField()->text(), typeName, dialog.addressField()->text(),
                         dialog.sizeField()->text(), action);
}

void TargetWindow::performProgramAction(const QString &region, const QString &fileName, const QString &typeName,
                                        const QString &address, const QString &size, const QString &action)
{
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target)
        return;
    target->selectMemoryRegion(region);
    target->beginOperation();
    LoadFileInterface *loadFile = nullptr;
    const auto finish = [&] {
        target->endOperation();
        target->selectMemoryRegion(QString());
        if (loadFile && m_setup.loadFiles)
            m_setup.loadFiles->destroy(loadFile);
    };
    try {
        TargetMemoryInterface *memory = target->currentMemoryInterface();
        TargetAddressRanges erased;
        if (action == QLatin1String("Erase All")) {
            target->eraseAll(memory, region);
        } else if (action == QLatin1String("Lock All")) {
            target->lockAll(memory, region);
        } else if (action == QLatin1String("Unlock All")) {
            target->unlockAll(memory, region);
        } else if (action.endsWith(QLatin1String(" Range"))) {
            const uint32_t start = evaluate(address, "invalid start address");
            const uint32_t length = evaluate(size, "invalid size");
            if (action == QLatin1String("Erase Range"))
                target->eraseRange(memory, erased, start, length);
            else if (action == QLatin1String("Lock Range"))
                target->lockRange(memory, start, length);
            else
                target->unlockRange(memory, start, length);
        } else {
            loadFile = m_setup.loadFiles ? m_setup.loadFiles->create(fileName, typeName.toLatin1().constData()) : nullptr;
            if (!loadFile)
                throw HException("invalid file");
            if (!address.trimmed().isEmpty())
                loadFile->setLoadAddress(evaluate(address, "invalid load address"));
            if (!loadFile->readSections())
                throw HException("cannot read sections from load file");
            const LoadSectionList &sections = loadFile->sections().program;
            uint64_t total = 0;
            for (const auto &section : sections)
                total += uint32_t(std::max<int32_t>(section->size(), 0));
            target->checkSectionsFit(memory, sections);
            const bool program = action == QLatin1String("Program Only") || action.contains(QLatin1String("Program and"));
            const bool verify = action == QLatin1String("Verify Only") || action.contains(QLatin1String("and Verify"));
            if (action == QLatin1String("Erase Only"))
                target->eraseSections(memory, erased, sections, uint32_t(total), false, false, false);
            if (action == QLatin1String("Lock"))
                target->lockSections(memory, sections, uint32_t(total));
            if (action == QLatin1String("Unlock"))
                target->unlockSections(memory, sections, uint32_t(total));
            if (action == QLatin1String("Erase, Program and Verify"))
                target->eraseSections(memory, erased, sections, uint32_t(total), false, false, true);
            if (action == QLatin1String("Erase All, Program and Verify"))
                target->eraseAll(memory, region);
            if (program) {
                target->programSections(memory, erased, sections, uint32_t(total), false, false);
                target->programmingDone();
            }
            if (verify) {
                TargetProgrammingHost programming(this);
                if (!target->verifySections(memory, erased, sections, uint32_t(total), false, false)) {
                    if (programming.askCompareDifferences()) {
                        LoadSectionList actual;
                        target->uploadSections(memory, sections, uint32_t(total), actual);
                        programming.showDifferences(TargetInterface::fileNamePart(fileName), sections, actual,
                                                    target->deviceType() + QStringLiteral(" - ") + target->name(),
                                                    memory ? int(2 * memory->wordSize()) : 4);
                    }
                } else if (action == QLatin1String("Verify Only")) {
                    programming.verifyComplete();
                }
            }
        }
    } catch (...) {
        finish();
        if (target->helpers())
            target->helpers()->endLogGroup(QString());
        throw;
    }
    finish();
    m_host->invalidateMemoryWindows();
}

void TargetWindow::showUploadDialog()
{
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target)
        return;
    UploadTargetDialog dialog(this, target);
    const auto value = [this](const char *name) { return m_sessionValues.value(QLatin1String(name)); };
    if (!value("uploadMemoryInterface").isEmpty())
        dialog.regionBox()->setCurrentText(value("uploadMemoryInterface"));
    dialog.fileNameField()->setText(value("uploadFileName"));
    if (!value("uploadFileType").isEmpty())
        dialog.fileTypeBox()->setCurrentText(value("uploadFileType"));
    dialog.addressField()->setText(value("uploadStartAddress"));
    dialog.sizeField()->setText(value("uploadSize"));
    if (dialog.exec() != KestDialog::Ok)
        return;
    const QString region = dialog.regionBox()->currentText();
    const QString path = dialog.fileNameField()->text();
    m_sessionValues.insert(QStringLiteral("uploadMemoryInterface"), region);
    m_sessionValues.insert(QStringLiteral("uploadFileName"), path);
    m_sessionValues.insert(QStringLiteral("uploadFileType"), dialog.fileTypeBox()->currentText());
    m_sessionValues.insert(QStringLiteral("uploadStartAddress"), dialog.addressField()->text());
    m_sessionValues.insert(QStringLiteral("uploadSize"), dialog.sizeField()->text());
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        throw HException((info.fileName() + QStringLiteral(" read-only")).toStdString());
    const uint32_t start = evaluate(dialog.addressField()->text(), "invalid start address");
    const uint32_t length = evaluate(dialog.sizeField()->text(), "invalid length");

    QByteArray bytes;
    target->selectMemoryRegion(region);
    target->beginOperation();
    try {
        TargetMemoryInterface *memory = target->currentMemoryInterface();
        // The buffer is as large as the typed size: only a range the memory holds is read.
        if (!uploadRangeFits(memory, start, length))
            throw HException("invalid length");
        bytes.resize(qsizetype(length));
        for (uint32_t done = 0; done < length;) {
            const uint32_t chunk = std::min<uint32_t>(1024, length - done);
            if (!memory || !memory->readMemory(start + done, chunk, reinterpret_cast<uint8_t *>(bytes.data()) + done))
                throw HException("Cannot read target memory");
            done += chunk;
        }
    } catch (...) {
        target->endOperation();
        target->selectMemoryRegion(QString());
        if (target->helpers())
            target->helpers()->endLogGroup(QString());
        throw;
    }
    target->endOperation();
    target->selectMemoryRegion(QString());

    const QString format = UploadTargetDialog::formatOf(dialog.fileTypeBox()->currentText());
    std::unique_ptr<CodeBuffer> writer = createCodeBuffer(format, path);
    if (writer) {
        // A binary image starts with the first byte read, whatever its address.
        if (format != QLatin1String("bin"))
            writer->setAddress(start);
        for (const char byte : std::as_const(bytes))
            writer->putByte(uint8_t(byte));
        writer->finish(start);
    }
    if (!writer || !writer->ok())
        throw HException((QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing")).toStdString());
}

// ---- Load files

void TargetWindow::targetDownloadMenuAboutToShow()
{
    m_downloadMenu->clearItems();
    if (!m_host || !m_host->currentTarget()) {
        m_downloadMenu->addAction(QStringLiteral("(Not connected)"))->setEnabled(false);
        return;
    }
    if (!m_setup.loadFiles)
        return;
    const auto &formats = m_setup.loadFiles->formats();
    for (int i = 0; i < int(formats.size()); ++i)
        m_downloadMenu->addAction(QStringLiteral("Download ") + QLatin1String(formats[size_t(i)].type) + QStringLiteral(" File..."),
                                  this, [this, i] { guarded([&] { downloadLoadFile(i); }); });
}

void TargetWindow::targetVerifyMenuAboutToShow()
{
    m_verifyMenu->clearItems();
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target) {
        m_verifyMenu->addAction(QStringLiteral("(Not connected)"))->setEnabled(false);
        return;
    }
    if (!(target->capabilities() & TargetInterface::CanVerifyAfterDownload)) {
        m_verifyMenu->addAction(QStringLiteral("(Target can't verify)"))->setEnabled(false);
        return;
    }
    if (!m_setup.loadFiles)
        return;
    const auto &formats = m_setup.loadFiles->formats();
    for (int i = 0; i < int(formats.size()); ++i)
        m_verifyMenu->addAction(QStringLiteral("Verify ") + QLatin1String(formats[size_t(i)].type) + QStringLiteral(" File..."),
                                this, [this, i] { guarded([&] { verifyLoadFile(i); }); });
}

void TargetWindow::withChosenLoadFile(int index, const QString &verb,
                                      const std::function<void(LoadFileInterface *loadFile, const QString &path)> &use)
{
    TargetInterface *target = m_host ? m_host->currentTarget() : nullptr;
    if (!target || !target->isConnected() || !m_setup.loadFiles || index < 0
        || index >= int(m_setup.loadFiles->formats().size()))
        return;
    const LoadFileFormat &format = m_setup.loadFiles->formats()[size_t(index)];
    const QString key = QLatin1String(format.type);
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select ") + key + QStringLiteral(" file to ") + verb, QString(),
        key + QStringLiteral(" (") + QLatin1String(format.filter) + QStringLiteral(");;All Files (*)"));
    if (path.isEmpty())
        return;
    LoadFileInterface *loadFile = m_setup.loadFiles->create(path, format.type);
    if (!loadFile)
        throw HException("invalid file");
    try {
        use(loadFile, path);
    } catch (...) {
        m_setup.loadFiles->destroy(loadFile);
        throw;
    }
    m_setup.loadFiles->destroy(loadFile);
}

void TargetWindow::downloadLoadFile(int index)
{
    withChosenLoadFile(index, QStringLiteral("download"),
                       [this](LoadFileInterface *loadFile, const QString &path) { m_host->downloadLoadFile(loadFile, path); });
}

void TargetWindow::verifyLoadFile(int index)
{
    withChosenLoadFile(index, QStringLiteral("verify"),
                       [this](LoadFileInterface *loadFile, const QString &path) { m_host->verifyLoadFile(loadFile, path); });
}

// ---- JTAG exploration

void TargetWindow::exploreSelectedTargetInterface()
{
    TargetInterface *target = selectedTarget();
    auto *jtag = dynamic_cast<TargetJTAGInterface *>(target);
    if (!jtag || !m_host)
        return;
    try {
        m_host->setTargetInUse(target);
        target->connectTo(target->connection());
        int accepted = 0;
        JtagDeviceRecord device;
        bool chosen = false;
        bool supported = false;
        try {
            ExploreTargetDialog dialog(this, jtag, [this] { return m_host->activeProject() != nullptr; });
            accepted = dialog.exec();
            if (ExploreTargetListViewItem *item = dialog.selectedDevice()) {
                device = item->device();
                supported = item->isSupported();
                chosen = true;
            }
        } catch (...) {
            target->disconnect();
            throw;
        }
        target->disconnect();
        if (accepted == KestDialog::Ok && chosen) {
            m_host->setJtagChainPadding(device.type, device.irBefore, device.irAfter, device.drBefore, device.drAfter);
            connectTargetInterface(target);
            if (target->isConnected())
                addDeviceItem(target, device, supported);
        }
        if (!target->isConnected())
            m_host->setTargetInUse(nullptr);
    } catch (...) {
        m_host->setTargetInUse(nullptr);
        throw;
    }
    updateActions();
}

// ---- Editing the list

void TargetWindow::newTarget(int index)
{
    if (!m_setup.factory || index < 0 || index >= int(m_setup.factory->entries().size()))
        return;
    const QString className = m_setup.factory->entries()[size_t(index)].className;
    std::unique_ptr<TargetInterface> target(m_setup.factory->createTarget(className));
    if (!target)
        return;
    TargetInterfaceListViewItem *item = appendTarget(std::move(target), className, lastItem());
    m_list->setCurrentItem(item);
    save();
}

void TargetWindow::copy()
{
    TargetInterfaceListViewItem *item = selectedItem();
    if (!item)
        return;
    // A snapshot of texts: the target's own values must not be owned, or outlived, by the buffer.
    m_copyClassName = item->className();
    m_copyName = item->text(0);
    m_copyValues.clear();
    PropertyValueList values(false);
    item->target()->savedPropertyValues(values);
    for (PropertyValue *value : values)
        if (value && value->propertyClass())
            m_copyValues.append({value->propertyClass()->name(), value->value()});
}

void TargetWindow::paste()
{
    if (m_copyClassName.isEmpty() || !m_setup.factory)
        return;
    std::unique_ptr<TargetInterface> target(m_setup.factory->createTarget(m_copyClassName));
    if (!target)
        return;
    const QString name = QStringLiteral("Copy Of ") + m_copyName;
    target->setName(name);
    PropertyValueList values(false);
    target->propertyValues(values);
    for (const auto &[propertyName, text] : m_copyValues)
        for (PropertyValue *value : values) {
            const PropertyClass *property = value ? value->propertyClass() : nullptr;
            if (property && property->name() == propertyName && !property->readOnly() && text != property->defaultText())
                value->setValue(text);
        }
    TargetInterfaceListViewItem *item = appendTarget(std::move(target), m_copyClassName, lastItem());
    m_list->setCurrentItem(item);
    save();
}

void TargetWindow::rename()
{
    TargetInterfaceListViewItem *item = selectedItem();
    if (item && !item->target()->isConnected())
        m_list->editItem(item, 0);
}

void TargetWindow::itemRenamed(QTreeWidgetItem *item, int column)
{
    auto *targetItem = dynamic_cast<TargetInterfaceListViewItem *>(item);
    if (!targetItem || column != 0 || targetItem->text(0) == targetItem->target()->name())
        return;
    // An empty name could not be told apart from the class's own on reading: the old one stays.
    if (targetItem->text(0).trimmed().isEmpty()) {
        const QSignalBlocker blocker(m_list);
        targetItem->setText(0, targetItem->target()->name());
        return;
    }
    targetItem->target()->setName(targetItem->text(0));
    save();
    updateActions();
}

void TargetWindow::del()
{
    TargetInterfaceListViewItem *item = selectedItem();
    if (!item || item->target()->isConnected())
        return;
    const QString text = item->text(0);
    if (KestMessageBox::ask(KestMessageBox::Warning, this, applicationName(), QStringLiteral("About to delete ") + text,
                            QStringLiteral("Are you sure you want to delete ") + text + QStringLiteral("?"),
                            KestDialog::Yes | KestDialog::DefaultButton, KestDialog::No | KestDialog::EscapeButton)
        != KestDialog::Yes)
        return;
    TargetInterface *target = item->target();
    {
        const QSignalBlocker blocker(m_list);
        delete item;
    }
    if (m_menuTarget == target)
        m_menuTarget = nullptr;
    dropTarget(target);
    save();
    updateActions();
}

void TargetWindow::toggleFavorite()
{
    TargetInterfaceListViewItem *item = selectedItem();
    if (!item)
        return;
    item->setFavorite(!item->isFavorite());
    m_list->sortItems(0, Qt::AscendingOrder);
    // Stored at once: a favourite made just before the IDE closes must not be lost.
    save();
}

void TargetWindow::targetProperties()
{
    TargetInterfaceListViewItem *item = selectedItem();
    if (!item)
        return;
    PropertyValueList values(false);
    item->target()->propertyValues(values);
    if (values.isEmpty())
        return;
    SimplePropertiesDialog dialog(item->text(0) + QStringLiteral(" Properties"), window(), values,
                                  QStringLiteral("Target"));
    dialog.setWindowTitle(QStringLiteral("Target Properties"));
    dialog.exec();
    save();
    m_list->viewport()->update();
}

void TargetWindow::executeTargetInterfaceMenuEntry(int id)
{
    const int index = id - 1000;
    if (m_menuTarget && index >= 0 && index < m_menuEntries.size())
        m_menuTarget->executeMenuEntry(m_menuEntries.at(index));
}

// ---- Selection, presence and enabling

void TargetWindow::refresh()
{
    targetSelectionChanged();
}

bool TargetWindow::propertyValuesForItem(QTreeWidgetItem *item, PropertyValueList &values) const
{
    if (TargetInterface *target = targetOfItem(item)) {
        target->propertyValues(values);
        return true;
    }
    if (const auto *device = dynamic_cast<ExploreTargetListViewItem *>(item)) {
        for (const std::unique_ptr<PropertyClass> &report : m_reportClasses)
            values.appendUnique(
                new SimplePropertyValue(report.get(), jtagDeviceReportText(report->name(), device->device())));
        return true;
    }
    return false;
}

PropertyValueList *TargetWindow::targetPropertyList(QTreeWidgetItem *item) const
{
    auto values = std::make_unique<PropertyValueList>(true);
    return propertyValuesForItem(item, *values) ? values.release() : nullptr;
}

void TargetWindow::addDeviceItem(TargetInterface *target, const JtagDeviceRecord &device, bool supported)
{
    QTreeWidgetItem *row = listViewItemFor(target);
    if (!row)
        return;
    removeDeviceItem(target);
    auto *deviceRow = new ExploreTargetListViewItem(row, device, supported);
    // The device row goes first, where removeDeviceItem looks for it.
    row->removeChild(deviceRow);
    row->insertChild(0, deviceRow);
    row->setExpanded(true);
}

void TargetWindow::removeDeviceItem(TargetInterface *target)
{
    QTreeWidgetItem *row = listViewItemFor(target);
    if (row && row->childCount() > 0) {
        const bool shown = m_list->currentItem() == row->child(0);
        delete row->child(0);
        // What the Properties window showed of the device goes with it.
        if (shown)
            targetSelectionChanged();
    }
}

void TargetWindow::targetSelectionChanged()
{
    updateActions();
    if (m_setup.showProperties) {
        if (!m_propertyOperations)
            m_propertyOperations = std::make_unique<TargetWindowPropertyOperations>(this);
        const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
        m_setup.showProperties(targetPropertiesName, QStringLiteral("Target Properties"),
                               targetPropertyList(selected.isEmpty() ? nullptr : selected.first()),
                               m_propertyOperations.get());
    }
    const bool scan = backgroundScan();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(i)))
            item->setPresentCount(scan ? item->target()->presentCount() : 0);
    m_list->viewport()->update();
}

void TargetWindow::pollPresence()
{
    const int count = m_list->topLevelItemCount();
    if (count == 0)
        return;
    m_pollIndex = (m_pollIndex + 1) % count;
    if (auto *item = dynamic_cast<TargetInterfaceListViewItem *>(m_list->topLevelItem(m_pollIndex)))
        item->setPresentCount(backgroundScan() ? item->target()->presentCount() : 0);
}

void TargetWindow::updateActions()
{
    TargetInterface *selected = selectedTarget();
    TargetInterface *connected = m_host ? m_host->currentTarget() : nullptr;
    const bool connects = m_host && m_host->connectsTargets();
    const bool debugging = m_host && m_host->isDebugging();
    const bool sConnected = selected && selected->isConnected();
    const bool cConnected = connected && connected->isConnected();
    auto set = [this](const char *name, bool enabled, const QString *argument = nullptr) {
        if (auto *action = qobject_cast<KestAction *>(m_actions.value(QLatin1String(name)))) {
            action->setEnabled(enabled);
            if (argument)
                action->setTextArgument(*argument);
        }
    };
    const QString selectedName = selected ? selected->name() : QString();
    const QString connectedName = connected ? connected->name() : QString();
    set("TargetConnectSelected", connects && selected && !sConnected, &selectedName);
    set("TargetDisconnectSelected", connects && sConnected);
    set("TargetDisconnectConnected", connects && cConnected, &connectedName);
    set("TargetReconnectSelected", connects && sConnected);
    set("TargetReconnectConnected", connects && cConnected, &connectedName);
    set("TargetResetSelected", connects && sConnected && has(selected, 4));
    set("TargetResetConnected", connects && cConnected && !debugging && has(connected, 4), &connectedName);
    const bool memory = sConnected && !debugging;
    set("EraseAllConnected", memory && has(selected, 11));
    set("EraseMemoryRangeConnected", memory && has(selected, 8));
    set("BlankCheckAllConnected", memory && has(selected, 19));
    set("LockAllConnected", memory && has(selected, 14));
    set("LockMemoryRangeConnected", memory && has(selected, 13));
    set("UnlockAllConnected", memory && has(selected, 16));
    set("UnlockMemoryRangeConnected", memory && has(selected, 15));
    set("ExploreSelectedTarget", selected && !sConnected && !debugging && dynamic_cast<TargetJTAGInterface *>(selected));
    // Offered only when there is something to show: a disconnected simulator has no values.
    PropertyValueList values(false);
    if (selected)
        selected->propertyValues(values);
    set("TargetProperties", !values.isEmpty());
    set("ProgramConnectedTarget", memory && !selected->memoryRegionNames().isEmpty());
    set("UploadConnectedTarget", memory && !selected->memoryRegionNames().isEmpty());
}

// ---- Menus

void TargetWindow::targetMenuAboutToShow()
{
    m_connectMenu->clearItems();
    auto *selector = new ConnectionSelector(this, m_connectMenu, QStringLiteral("ConnectionSelector"));
    selector->setMinimumWidth(370);
    auto *item = new QWidgetAction(m_connectMenu);
    item->setDefaultWidget(selector);
    m_connectMenu->addAction(item);
    m_connectMenu->setFocusProxy(selector);
    if (QAction *find = GUIBuilder::findCommand(QStringLiteral("TargetFindConnection")); find && !find->shortcut().isEmpty()) {
        m_connectMenu->addSection(QStringLiteral("Tip"));
        auto *tip = new QWidgetAction(m_connectMenu);
        auto *label = new QLabel(QStringLiteral(" You can access this quickly using ")
                                     + find->shortcut().toString(QKeySequence::NativeText),
                                 m_connectMenu);
        label->setPixmap(QPixmap());
        tip->setDefaultWidget(label);
        tip->setIcon(commandIconSet(QStringLiteral("help")));
        m_connectMenu->addAction(tip);
    }
}

bool TargetWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key and Shift+F10 open the menu of the selected row (or of empty space) also
    // when the key does not come from the window system, which is where the toolkit turns it
    // into a context-menu event.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            TargetInterfaceListViewItem *selected = selectedItem();
            const QRect row = selected ? m_list->visualItemRect(selected) : QRect();
            const QPoint at = selected ? row.bottomLeft() + QPoint(8, 0) : QPoint(8, 8);
            contextMenuRequested(selected, m_list->viewport()->mapToGlobal(at), 0);
            return true;
        }
    }
    if ((watched == m_list || watched == m_list->viewport()) && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QTreeWidgetItem *item = nullptr;
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            TargetInterfaceListViewItem *selected = selectedItem();
            item = selected;
        } else {
            item = m_list->itemAt(m_list->viewport()->mapFromGlobal(menuEvent->globalPos()));
        }
        contextMenuRequested(item, menuEvent->globalPos(), 0);
        return true;
    }
    return KestDockWindow::eventFilter(watched, event);
}

void TargetWindow::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    auto *menu = new KestPopupMenu(this, QStringLiteral("TargetContextMenu"));
    // The window's commands keep their keys: the menu shares them with the main window.
    menu->setKeepAccelerators(true);
    TargetInterface *target = targetOfItem(item);
    auto *targetItem = dynamic_cast<TargetInterfaceListViewItem *>(item);
    QAction *pasteItem = nullptr;
    auto addPaste = [&] {
        pasteItem = menu->addAction(commandIconSet(QStringLiteral("paste")), QStringLiteral("&Paste"), this,
                                    [this] { guarded([this] { paste(); }); });
        pasteItem->setEnabled(!m_copyClassName.isEmpty());
    };
    if (target) {
        m_menuChoices = target->hasConnectionChoices() ? target->connectionChoices() : QStringList();
        const bool anyConnected = m_host && m_host->currentTarget();
        if (m_menuChoices.size() >= 2 && !anyConnected) {
            m_menuTarget = target;
            QMenu *choices = menu->addMenu(QStringLiteral("&Select Target Connection"));
            const QString current = target->connection();
            for (int i = 0; i < m_menuChoices.size(); ++i) {
                QAction *choice = choices->addAction(m_menuChoices.at(i), this, [this, i] { selectTarget(i); });
                choice->setCheckable(true);
                choice->setChecked(m_menuChoices.at(i) == current);
            }
        }
        for (const char *name : {"TargetConnectSelected", "ExploreSelectedTarget", "TargetDisconnectSelected",
                                 "TargetReconnectSelected"})
            menu->addAction(m_actions.value(QLatin1String(name)));
        menu->addSeparator();
        menu->addAction(m_actions.value(QStringLiteral("TargetResetSelected")));
        if (has(target, 8)) {
            menu->addSeparator();
            for (const char *name : {"EraseAllConnected", "EraseMemoryRangeConnected", "BlankCheckAllConnected",
                                     "LockAllConnected", "LockMemoryRangeConnected", "UnlockAllConnected",
                                     "UnlockMemoryRangeConnected"})
                menu->addAction(m_actions.value(QLatin1String(name)));
        }
        m_menuEntries = target->menuEntries();
        m_menuTarget = target;
        for (int i = 0; i < m_menuEntries.size(); ++i)
            menu->addAction(m_menuEntries.at(i), this, [this, i] { guarded([&] { executeTargetInterfaceMenuEntry(1000 + i); }); });
        if (m_setup.loadFiles && !m_setup.loadFiles->formats().empty() && target->isConnected()
            && !(m_host && m_host->isDebugging())) {
            menu->addSeparator();
            menu->addMenu(m_downloadMenu)->setText(QStringLiteral("&Download File"));
            menu->addMenu(m_verifyMenu)->setText(QStringLiteral("&Verify File"));
        }
        menu->addSeparator();
        menu->addAction(commandIconSet(QStringLiteral("copy")), QStringLiteral("&Copy"), this, [this] { copy(); });
        addPaste();
        const bool connected = target->isConnected();
        menu->addAction(commandIconSet(QStringLiteral("delete")), QStringLiteral("De&lete"), this,
                        [this] { guarded([this] { del(); }); })
            ->setEnabled(!connected);
        menu->addAction(commandIconSet(QStringLiteral("rename")), QStringLiteral("Rena&me"), this, [this] { rename(); })
            ->setEnabled(!connected);
        menu->addAction(commandIconSet(QStringLiteral("favourite")),
                        targetItem && targetItem->isFavorite() ? QStringLiteral("Forget &Favorite")
                                                               : QStringLiteral("Make &Favorite"),
                        this, [this] { toggleFavorite(); });
    }
    if (m_setup.factory && !m_setup.factory->entries().empty()) {
        QMenu *classes = menu->addMenu(QStringLiteral("&New Target Interface"));
        classes->setObjectName(QStringLiteral("NewTargetInterfaceMenu"));
        const auto &entries = m_setup.factory->entries();
        for (int i = 0; i < int(entries.size()); ++i)
            classes->addAction(entries[size_t(i)].displayName, this, [this, i] { guarded([&] { newTarget(i); }); });
        if (!pasteItem)
            addPaste();
    }
    menu->addSeparator();
    QMenu *admin = menu->addMenu(QStringLiteral("&Admin"));
    admin->addAction(QStringLiteral("Re&store Default Targets"), this, [this] { guarded([this] { restoreDefaultTargets(); }); });
    admin->addAction(QStringLiteral("E&xport Target Definitions To XML..."), this,
                     [this] { guarded([this] { exportTargetDefinitions(); }); });
    admin->addAction(QStringLiteral("&Import Target Definitions From XML..."), this,
                     [this] { guarded([this] { importTargetDefinitions(); }); });
    if (target) {
        menu->addSeparator();
        menu->addAction(m_actions.value(QStringLiteral("TargetProperties")));
    }
    menu->exec(point);
    delete menu;
}
