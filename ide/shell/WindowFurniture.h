// What the main window's construction makes and the window then only holds: the dock-site tree
// (central widget, splitters, window groups) with the navigation strip the command wiring adds
// to it, the popup menus and dropdown commands the user-interface description names, the find
// field, the selectors, the status bar and its fields, the update timers, the tools, the script
// classes and the file types, and what the process-wide accessors answer while the window is the
// main window. The widgets belong to the toolkit's parent tree; the window owns this one object.
#pragma once

#include "ide/shell/Histories.h"
#include "ide/shell/ScriptClasses.h"
#include "ide/shell/WindowTools.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class DropdownAction;
class FileType;
class FluentRibbon;
class HistoryManager;
class KestAction;
class KestComboAction;
class KestComboBox;
class KestStatusBar;
class KestToolButton;
class KestLineEdit;
class KestPopupMenu;
class KestSplitter;
class KestWindow;
class TextIconLabel;
class QLabel;
class QMainWindow;
class QTimer;
class QWidget;
class WidgetStrip;
class WindowGroup;

// The central widget and the tree of splitters that holds the eight dock sites and the two
// editor groups. The docking framework finds the sites by object name; the layout code keeps
// the splitters.
struct DockSites {
    QWidget *centralArea = nullptr;
    KestSplitter *mainSplitter = nullptr;
    KestSplitter *leftSplitter = nullptr;
    KestSplitter *centralSplitter = nullptr;
    KestSplitter *editSplitter = nullptr;
    KestSplitter *bottomSplitter = nullptr;
    KestSplitter *rightSplitter = nullptr;
    WindowGroup *leftTopGroup = nullptr;
    WindowGroup *leftMiddleGroup = nullptr;
    WindowGroup *leftBottomGroup = nullptr;
    WindowGroup *editLeftGroup = nullptr;
    WindowGroup *editRightGroup = nullptr;
    WindowGroup *bottomGroup = nullptr;
    WindowGroup *bottomRightGroup = nullptr;
    WindowGroup *rightTopGroup = nullptr;
    WindowGroup *rightMiddleGroup = nullptr;
    WindowGroup *rightBottomGroup = nullptr;
    // Made by the command wiring when the description has one; placed below the ribbon by the
    // layout.
    QPointer<WidgetStrip> navigationStrip;

    // The ten groups in the order they were made, and the six splitters.
    QList<WindowGroup *> groups() const;
    QList<KestSplitter *> splitters() const;
};

// The window switcher's numbered commands.
constexpr int WindowActionCount = 20;

class WindowFurniture {
public:
    WindowFurniture() = default;
    WindowFurniture(const WindowFurniture &) = delete;
    WindowFurniture &operator=(const WindowFurniture &) = delete;
    // The widgets without a parent that the GUI builder may have placed elsewhere.
    ~WindowFurniture();

    // Each history keeps its settings key as its name; the unsaved ones have none.
    void createHistories(QObject *parent);
    // The numbered window list's commands, shown by the window-list refresh, each going to the
    // window's selectEditorByIndex.
    void createWindowActions(KestWindow &window);
    // The central widget, the ribbon, the splitters and the window groups, all hidden; the
    // central widget is installed in the window.
    void createDockSites(KestWindow &window);
    void createPopupMenus(KestWindow &window);
    // The dropdown commands and the find field.
    void createDropdowns(KestWindow &window);

    DockSites sites;

    KestPopupMenu *searchWithMenu = nullptr;
    KestPopupMenu *logMenu = nullptr;
    KestPopupMenu *undoMenu = nullptr;
    KestPopupMenu *redoMenu = nullptr;

    DropdownAction *newFileDropdown = nullptr;
    DropdownAction *openFileDropdown = nullptr;
    DropdownAction *browserTextSizeDropdown = nullptr;
    DropdownAction *kestWindowDropdown = nullptr;
    DropdownAction *pasteDropdown = nullptr;
    DropdownAction *debugDropdown = nullptr;
    DropdownAction *windowListDropdown = nullptr;
    QPointer<KestLineEdit> findLineEdit;

    // The menus behind the toolbar, project, configuration and perspective selectors, the
    // selectors themselves and the debugger's call-frame box.
    KestPopupMenu *toolbarMenu = nullptr;
    // The View menu a right click on a toolbar shows, made on first use.
    KestPopupMenu *viewMenu = nullptr;
    KestPopupMenu *activeProjectMenu = nullptr;
    KestPopupMenu *buildConfigurationMenu = nullptr;
    KestPopupMenu *activePerspectiveMenu = nullptr;
    KestComboBox *activeProjectCombo = nullptr;
    KestComboBox *buildConfigurationCombo = nullptr;
    KestComboAction *callFrameAction = nullptr;
    QPointer<KestToolButton> toggleRibbonButton;

    // The status bar and its permanent fields.
    KestStatusBar *statusBarWidget = nullptr;
    TextIconLabel *stateField = nullptr;
    TextIconLabel *buildCountsField = nullptr;
    TextIconLabel *positionField = nullptr;
    QLabel *readOnlyField = nullptr;
    QLabel *clockField = nullptr;

    // The deferred refresh after input, and the id of the window's periodic timer (clock,
    // status and idle work).
    QTimer *updateTimer = nullptr;
    int periodicTimer = 0;

    // What the process-wide accessors (history, windowActions, windowNoOpenEditorsAction,
    // mainRibbon) answer while the owner is the main window.
    struct Published {
        FluentRibbon *ribbon = nullptr;
        std::array<HistoryManager *, static_cast<int>(History::Count)> histories{};
        std::array<KestAction *, WindowActionCount> windowActions{};
        KestAction *noOpenEditors = nullptr;
    };
    Published published;

    WindowTools tools;
    ScriptClasses scriptClasses;
    // The file types registered in the window's table; released last, after every editor that
    // may still ask for one.
    std::vector<std::unique_ptr<FileType>> ownedFileTypes;
};
