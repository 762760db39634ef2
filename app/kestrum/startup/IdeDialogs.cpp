#include "app/kestrum/startup/IdeDialogs.h"

#include "ide/downloads/DownloadList.h"
#include "ide/packages/gui/PackageManagerDialog.h"
#include "ide/packages/PackageSystem.h"

#include "ide/windows/HistoryWindow.h"

#include "core/FilePath.h"
#include "debugger/gui/VerifyDiffDialog.h"
#include "ide/search/gui/diff/DiffDialog.h"
#include "ide/search/gui/diff/DiffDocument.h"
#include "ide/help/gui/IdePlaceSources.h"
#include "ide/help/gui/tools/KeyboardMapDialog.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/search/gui/QuickOpenDialog.h"
#include "ide/search/gui/find/FindFilesDialog.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/ProjectExplorer.h"
#include "ide/windows/EnvironmentOptionsDialog.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/windows/GotoSymbolDialog.h"
#include "ide/windows/KestPageSetupDialog.h"
#include "ide/windows/PrintPreviewDialog.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

namespace {

// Without a source navigator (a window made without its dock windows) the chooser learns whether
// a solution is open, and that it is not indexed.
class UnindexedSymbols : public SourceBrowserSymbols {
public:
    bool projectLoaded() const override
    {
        const ProjectSystem *projects = projectSystem();
        return projects && projects->hasSolution();
    }
    bool indexed() const override { return false; }
    QList<Row> symbolRows() const override { return {}; }
    void showSymbol(const void *) override {}
};

} // namespace

IdeDialogs::IdeDialogs(KestWindow *window) : m_window(window), m_symbols(std::make_unique<UnindexedSymbols>()) {}

IdeDialogs::~IdeDialogs() = default;

std::unique_ptr<SourceControlOperationUi> IdeDialogs::createSourceControlOperationUi(QWidget *parent, int code,
                                                                                    ProjectExplorer &explorer)
{
    auto ui = std::make_unique<SourceControlDialogUi>(parent);
    ui->setHasSetting(sourceControl().immediateSetting(code) != nullptr);
    ui->setCompare([&explorer](SourceControlItem *item) { explorer.compareWithSourceControl(item); });
    ui->setRequery([&explorer](SourceControlItem *item) { explorer.requerySourceControlStatus(item); });
    ui->setRestartRefreshTimer([&explorer] { explorer.restartSourceControlRefresh(); });
    return ui;
}

QWidget *IdeDialogs::createGotoSymbolPopup(QWidget *parent)
{
    SourceBrowserSymbols *symbols = m_navigator ? m_navigator->symbolTable() : m_symbols.get();
    auto *popup = new GotoSymbolDialog(symbols, parent, QStringLiteral("GotoSymbolDialog"), {}, true);
    // The navigator's symbol table goes with the navigator.
    if (m_navigator)
        QObject::connect(m_navigator.data(), &QObject::destroyed, popup, &QObject::deleteLater);
    return popup;
}

void IdeDialogs::setSourceNavigator(SourceBrowserWindow *navigator)
{
    m_navigator = navigator;
}

bool IdeDialogs::showQuickOpen(QWidget *anchor)
{
    if (!anchor)
        return false;
    // Made on first use: the window's histories are the ones the session restored.
    if (!m_places)
        m_places = std::make_unique<IdePlaceSources>(m_window->editorController().placeInputs());
    auto *popup = new QuickOpenDialog(VirtualStorePlace::SolutionFiles, m_places.get(), anchor,
                                      QStringLiteral("QuickOpenDialog"), Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    KestWindow *window = m_window;
    // Opened after the key or click that chose it is done with the popup: loading the file
    // lets other events through, the popup's deletion among them.
    QObject::connect(
        popup, &QuickOpenDialog::fileChosen, window, [window](const QString &path) { window->openFile(FilePath(path), 0); },
        Qt::QueuedConnection);
    QObject::connect(popup, &QuickOpenDialog::openDialogRequested, window, &KestWindow::openFromSolutionClicked,
                     Qt::QueuedConnection);
    const QPoint corner = anchor->mapToGlobal(anchor->rect().topRight());
    popup->move(corner.x() - 380, corner.y());
    popup->setFixedWidth(350);
    popup->show();
    popup->setFocus();
    return true;
}

QWidget *IdeDialogs::createOptionsDialog(const QString &page, QWidget *parent)
{
    auto *dialog = new EnvironmentOptionsDialog(parent, true, environmentSettings(), macroSystem());
    dialog->showPage(page);
    if (dialog->currentName().isEmpty())
        dialog->showPage(QStringLiteral("Environment"));
    return dialog;
}

void IdeDialogs::execVerifyDiff(const QString &firstName, LoadFileSections &first, const QString &secondName,
                                LoadFileSections &second)
{
    // Two files compared as images: their offsets take a 32-bit address's eight digits.
    VerifyDiffDialog dialog(firstName, first, secondName, second, 8, m_window);
    dialog.exec();
}

void IdeDialogs::execFindInFiles(QWidget *parent, const QString &text)
{
    if (!m_findInFiles)
        m_findInFiles = new FindFilesDialog(environmentSettings(), parent ? parent : m_window);
    if (!text.isEmpty())
        m_findInFiles->setFindText(text);
    // Shown by the modal run itself: a dialog already visible would not become modal.
    m_findInFiles->focusFindText();
    m_findInFiles->exec();
}

QWidget *IdeDialogs::createHistoryView(HistoryManager *list, const QString &title)
{
    auto *view = new HistoryView(list, nullptr, QStringLiteral("history-view"));
    view->setWindowTitle(title);
    view->setEmptyText(QStringLiteral("No match"));
    view->setColumns(BookmarkQuery{9, 1, 0}, {1, 4});
    return view;
}

void IdeDialogs::execFileDifference(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                                    const QStringList &leftLines, const QStringList &rightLines,
                                    const QString &heading)
{
    DiffDialog::run(parent ? parent : m_window, leftTitle, rightTitle, leftLines, rightLines, heading);
}

QWidget *IdeDialogs::createFileComparison(QWidget *parent)
{
    return new DiffDocument(parent ? parent : m_window, QStringLiteral("File Comparison"));
}

void IdeDialogs::compare(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                         const QStringList &leftLines, const QStringList &rightLines, const QString &heading)
{
    execFileDifference(parent, leftTitle, rightTitle, leftLines, rightLines, heading);
}

void IdeDialogs::execKeyboardMap()
{
    Actions *actions = Actions::instance();
    GUIBuilder *builder = guiBuilder();
    KeyboardMapDialog dialog(m_window, actions ? actions->commands() : QList<KestAction *>(),
                             [builder](QObject *object) { return builder ? builder->menuParent(object) : nullptr; });
    dialog.exec();
}

bool IdeDialogs::execPageSetup(PageSetup &setup)
{
    KestPageSetupDialog dialog(m_window);
    dialog.setLeftMargin(setup.left);
    dialog.setRightMargin(setup.right);
    dialog.setTopMargin(setup.top);
    dialog.setBottomMargin(setup.bottom);
    dialog.setOrientation(setup.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    dialog.setPageSize(setup.pageSize);
    dialog.resize(dialog.minimumSizeHint());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup = {dialog.leftMargin(), dialog.rightMargin(), dialog.topMargin(), dialog.bottomMargin(),
             dialog.orientation(), dialog.pageSize()};
    return true;
}

void IdeDialogs::execPrintPreview(PrintInterface *printable, const PageSetup &setup)
{
    PrintPreviewDialog dialog(printable, setup, m_window);
    dialog.exec();
}

int IdeDialogs::execPackageManager(const PackageManagerPresets &presets)
{
    PackageManagerDialog dialog(m_window->packageSystem(),
                                m_window->findChild<DownloadList *>(QString(), Qt::FindDirectChildrenOnly), m_window);
    dialog.prepare(presets.action, presets.filter, presets.marked, presets.current, presets.summaryPage);
    return dialog.exec();
}

bool IdeDialogs::dynamicPage(const QString &address, QString &title, QString &html)
{
    PackageSystem *packages = m_window->packageSystem();
    if (!packages)
        return false;
    packages->packagePage(address, html, title);
    return true;
}
