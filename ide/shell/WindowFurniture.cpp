// The main window's construction steps that make its furniture. The window's slots are
// connected by signature, as several of them are the window's own business (protected or
// private) and the window-switch slot reads its sender.

#include "ide/shell/WindowFurniture.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/ProxyAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestToolButton.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"

#include <QVBoxLayout>

namespace {

KestPopupMenu *registeredMenu(QWidget *parent, const char *name)
{
    auto *menu = new KestPopupMenu(parent, QLatin1String(name));
    GUIBuilder::registerObject(menu);
    return menu;
}

} // namespace

QList<WindowGroup *> DockSites::groups() const
{
    return {leftTopGroup,  leftMiddleGroup, leftBottomGroup,  editLeftGroup,    editRightGroup,
            bottomGroup,   bottomRightGroup, rightTopGroup,   rightMiddleGroup, rightBottomGroup};
}

QList<KestSplitter *> DockSites::splitters() const
{
    return {mainSplitter, leftSplitter, centralSplitter, editSplitter, bottomSplitter, rightSplitter};
}

WindowFurniture::~WindowFurniture()
{
    delete findLineEdit.data();
}

void WindowFurniture::createHistories(QObject *parent)
{
    EnvironmentSettings *settings = environmentSettings();
    QStringList damaged;
    for (int i = 0; i < static_cast<int>(History::Count); ++i) {
        const QString key = historySettingsKey(static_cast<History>(i));
        EnvironmentPropertyValue *setting = nullptr;
        // A store keeps its list in an internal setting of its own; without a settings object
        // (a test's window) it lives in memory only.
        if (!key.isEmpty() && settings) {
            const QString internal = QStringLiteral("(Internal)");
            auto *propertyClass = settings->adoptClass(new PropertyClass(
                key + QStringLiteral(" 3.1"), PropertyClass::StringList, internal, internal, internal, internal));
            setting = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
        }
        auto *list = new HistoryManager(setting, historyMode(static_cast<History>(i)), parent);
        list->setObjectName(key);
        list->setProperty("mode", historyMode(static_cast<History>(i)));
        if (list->wasDamaged())
            damaged << key;
        published.histories[i] = list;
    }
    // Said once, after start-up: what came before the damage is kept and the IDE goes on.
    if (!damaged.isEmpty())
        QMetaObject::invokeMethod(parent, "showMessage", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("Stored history damaged and read in part: ")
                                                     + damaged.join(QStringLiteral(", "))));
}

void WindowFurniture::createWindowActions(KestWindow &window)
{
    for (int i = 0; i < WindowActionCount; ++i) {
        auto *command = new KestAction(&window, QStringLiteral("(ShowWindow%1)").arg(i));
        command->setVisible(false);
        command->setToggleAction(true);
        command->setData(i);
        // A toggle command reports only through triggered and toggled, never activated.
        QObject::connect(command, SIGNAL(triggered(bool)), &window, SLOT(selectEditorByIndex()));
        published.windowActions[i] = command;
    }
    published.noOpenEditors = new KestAction(QStringLiteral("(No Open Editors)"), QStringLiteral("(No Open Editors)"),
                                             QKeySequence(), &window, QStringLiteral("WindowNoOpenEditors"));
    published.noOpenEditors->setEnabled(false);
    published.noOpenEditors->setVisible(false);
}

void WindowFurniture::createDockSites(KestWindow &window)
{
    QWidget *centralArea = sites.centralArea = new QWidget(&window);
    centralArea->setObjectName(QStringLiteral("KestWindowCentral"));
    auto *layout = new QVBoxLayout(centralArea);
    layout->setContentsMargins(2, 2, 2, 2);

    published.ribbon = new FluentRibbon(centralArea, QStringLiteral("MainRibbon"));
    published.ribbon->hide();
    layout->addWidget(published.ribbon, 0);
    if (GUIBuilder *builder = guiBuilder()) {
        builder->setMainWindow(&window);
        builder->setRibbon(published.ribbon);
    }
    GUIBuilder::setTemplateInserter(
        [&window](const QString &text) { window.editorController().insertCodeTemplate(text); });

    auto splitter = [](const QList<double> &sizes, Qt::Orientation orientation, QWidget *parent,
                       const char *name) {
        auto *made = new KestSplitter(sizes, orientation, parent, QLatin1String(name));
        made->hide();
        return made;
    };
    sites.mainSplitter = splitter({0.2, 0.6, 0.2}, Qt::Horizontal, centralArea, "Main Splitter");
    layout->addWidget(sites.mainSplitter, 100);
    // Takes the room while every dock site is hidden, so what sits above stays at the top.
    layout->addStretch(0);
    layout->setSpacing(3);
    sites.leftSplitter = splitter({0.33, 0.33, 0.33}, Qt::Vertical, sites.mainSplitter, "Left Splitter");
    sites.centralSplitter = splitter({0.8, 0.2}, Qt::Vertical, sites.mainSplitter, "Central Splitter");
    // A fifth of a small screen leaves the bottom windows (logs, results, traces) one row.
    sites.centralSplitter->setLeastShare(1, 200);
    sites.editSplitter = splitter({0.5, 0.5}, Qt::Horizontal, sites.centralSplitter, "Edit Splitter");
    sites.bottomSplitter = splitter({0.5, 0.5}, Qt::Horizontal, sites.centralSplitter, "Bottom Splitter");
    sites.rightSplitter = splitter({0.33, 0.33, 0.33}, Qt::Vertical, sites.mainSplitter, "Right Splitter");

    struct Site {
        const char *name;
        const char *caption;
        KestSplitter *splitter;
        WindowGroup **member;
    };
    const Site table[] = {
        {"DockLeftTop", "Left Top", sites.leftSplitter, &sites.leftTopGroup},
        {"DockLeftMiddle", "Left Middle", sites.leftSplitter, &sites.leftMiddleGroup},
        {"DockLeftBottom", "Left Bottom", sites.leftSplitter, &sites.leftBottomGroup},
        {"DockEditLeft", "Edit Left", sites.editSplitter, &sites.editLeftGroup},
        {"DockEditRight", "Edit Right", sites.editSplitter, &sites.editRightGroup},
        {"DockBottom", "Bottom Left", sites.bottomSplitter, &sites.bottomGroup},
        {"DockBottomRight", "Bottom Right", sites.bottomSplitter, &sites.bottomRightGroup},
        {"DockRightTop", "Right Top", sites.rightSplitter, &sites.rightTopGroup},
        {"DockRightMiddle", "Right Middle", sites.rightSplitter, &sites.rightMiddleGroup},
        {"DockRightBottom", "Right Bottom", sites.rightSplitter, &sites.rightBottomGroup},
    };
    for (const Site &site : table)
        *site.member = new WindowGroup(site.splitter, QLatin1String(site.name), QLatin1String(site.caption));

    window.setCentralWidget(centralArea);
    for (WindowGroup *group : WindowGroup::allWindowGroups())
        group->hide();
}

void WindowFurniture::createPopupMenus(KestWindow &window)
{
    searchWithMenu = registeredMenu(&window, "SearchWithMenu");
    searchWithMenu->setTitle(QStringLiteral("On the &Web"));
    logMenu = registeredMenu(&window, "LogMenu");
    QObject::connect(logMenu, SIGNAL(aboutToShow()), &window, SLOT(logMenuAboutToShow()));
    // The popups of the undo and redo buttons, which the window attaches.
    undoMenu = new KestPopupMenu(&window, QStringLiteral("UndoMenu"));
    QObject::connect(undoMenu, SIGNAL(aboutToShow()), &window, SLOT(undoMenuAboutToShow()));
    redoMenu = new KestPopupMenu(&window, QStringLiteral("RedoMenu"));
    QObject::connect(redoMenu, SIGNAL(aboutToShow()), &window, SLOT(redoMenuAboutToShow()));
}

void WindowFurniture::createDropdowns(KestWindow &window)
{
    struct Dropdown {
        const char *name;
        const char *text;
        const char *menuText;
        const char *icon;
        const char *statusTip;
        DropdownAction **member;
    };
    const Dropdown dropdowns[] = {
        {"FileNewFileDropdown", "New", "New...", "new-file", "Creates a new file from a template.",
         &newFileDropdown},
        {"EditPasteDropdown", "Paste", "Paste", "paste", "Pastes the clipboard into the document.", &pasteDropdown},
        {"DebugDropdown", "Breakpoints", "Breakpoints", "breakpoint", "Displays the Breakpoints window.",
         &debugDropdown},
        {"FileOpenFileDropdown", "Open", "Open...", "open-file", "Opens an existing file.", &openFileDropdown},
        {"BrowserTextSizeDropdown", "Increase Text Size", "Increase Text Size", "text-larger",
         "Increases the size of the text in the browser.", &browserTextSizeDropdown},
    };
    for (const Dropdown &entry : dropdowns) {
        *entry.member = new DropdownAction(QLatin1String(entry.text), commandIconSet(QLatin1String(entry.icon)),
                                           QLatin1String(entry.menuText), QKeySequence(), &window, nullptr,
                                           QLatin1String(entry.name));
        (*entry.member)->setStatusTip(QLatin1String(entry.statusTip));
    }
    // The toolbar's New: a file from a template into the active project, as New File does, and
    // like it a blank file while no project is open (the button did nothing then).
    QObject::connect(newFileDropdown, &KestAction::activated, &window, &KestWindow::newFile);
    auto *pasteProxy = new ProxyAction(&window, SLOT(paste()));
    QObject::connect(pasteDropdown, &KestAction::activated, pasteProxy, &ProxyAction::activated);
    QObject::connect(openFileDropdown, &KestAction::activated, &window, &KestWindow::fileOpenFileClicked);
    QObject::connect(browserTextSizeDropdown, &KestAction::activated, &window, &KestWindow::browseIncreaseTextSize);

    findLineEdit = new KestLineEdit(nullptr, QStringLiteral("FindLineEdit:flat"));
    findLineEdit->setFixedWidth(200);
    GUIBuilder::registerObject(findLineEdit);

    windowListDropdown = new DropdownAction(QStringLiteral("Windows"), commandIconSet(QStringLiteral("toggle-docks")),
                                            QStringLiteral("&Windows"), QKeySequence(), &window, nullptr,
                                            QStringLiteral("WindowListDropdown"));
    QObject::connect(windowListDropdown, &KestAction::activated, &window, &KestWindow::focusWindowsWindow);
    kestWindowDropdown = new DropdownAction(QStringLiteral("Kest Windows"),
                                            commandIconSet(QStringLiteral("close-all-windows")),
                                            QStringLiteral("Kest Windows"), QKeySequence(), &window, nullptr,
                                            QStringLiteral("KestWindowDropdown"));
}
