// The settings the main window follows. Every change of a setting, whether from the options
// dialog, a toggle command, a script or a restore of defaults, comes through settingChanged,
// which applies the keys the window knows; restoreAndShow brings the stored layout back at
// start-up and connects the window to the settings.

#include "ide/help/gui/TextLogWidget.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/Layout.h"

#include "core/CheckedFile.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/packages/PackageSystem.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "kit/KestToolButton.h"
#include "kit/KitHost.h"
#include "kit/PageDialog.h"
#include "project/model/ProjectSystem.h"
#include "properties/EditorSettingChoices.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>

namespace {

void setCommandOn(KestAction *command, bool on)
{
    if (command)
        command->setOn(on);
}

// "x,y,w,h" as the window writes it; anything else is the null rectangle.
QRect storedRect(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

bool isProxyKey(const QString &key)
{
    return key == QLatin1String("Environment/Internet/HTTP Proxy Port")
           || key == QLatin1String("Environment/Internet/HTTP Proxy Server");
}

// The first open code editor with the caption and document kind, else null.
CodeEdit *findCodeEdit(const QList<CodeEdit *> &editors, const QString &caption, int kind)
{
    for (CodeEdit *editor : editors)
        if (editor->windowTitle() == caption && editor->property("documentKind").toInt() == kind)
            return editor;
    return nullptr;
}

void applyLargeIcons(QMainWindow &window)
{
    const int size = environmentSettingOn(EnvironmentSettings::GeneralLargeIcons, false) ? 24 : 16;
    window.setIconSize(QSize(size, size));
}

void applyRibbonSetting(QToolButton *toggle)
{
    const bool shown = environmentSettingOn(EnvironmentSettings::GeneralRibbonShow, false);
    if (FluentRibbon *ribbon = mainRibbon())
        ribbon->setVisible(shown);
    if (toggle) {
        toggle->setIcon(commandIconSet(shown ? QStringLiteral("frame-up") : QStringLiteral("frame-down")));
        toggle->setToolTip(shown ? QStringLiteral("Minimize the ribbon") : QStringLiteral("Expand the ribbon"));
    }
}

// The status-bar fields, each shown or hidden by its setting, and their commands' check marks.
struct StatusBarFields {
    QWidget *state, *buildCounts, *insertMode, *position, *readOnly, *clock;
};

void applyStatusBarSettings(KestWindow &window, KestStatusBar *statusBar, const StatusBarFields &shown)
{
    struct Field {
        QWidget *widget;
        int setting;
        KestAction *Actions::*command;
    };
    const Field fields[] = {
        {shown.state, EnvironmentSettings::GeneralStatusBarShowTarget, &Actions::ToggleTargetDeviceStatus},
        {shown.buildCounts, EnvironmentSettings::GeneralStatusBarShowBuildStatus, &Actions::ToggleBuildStatus},
        {shown.insertMode, EnvironmentSettings::GeneralStatusBarShowInsertMode, &Actions::ToggleInsertOverwriteStatus},
        {shown.position, EnvironmentSettings::GeneralStatusBarShowCaretPos, &Actions::ToggleCaretPositionStatus},
        {shown.readOnly, EnvironmentSettings::GeneralStatusBarShowReadOnly, &Actions::ToggleReadOnlyStatus},
        {shown.clock, EnvironmentSettings::GeneralStatusBarShowTime, &Actions::ToggleTimeStatus},
        {nullptr, EnvironmentSettings::GeneralStatusBarShowSizeGrip, &Actions::ToggleStatusBarSizeGrip},
    };
    Actions *actions = Actions::instance();
    for (const Field &field : fields) {
        const bool on = environmentSettingOn(field.setting, true);
        if (field.widget)
            window.setVisible(field.widget, on);
        else if (statusBar && !(window.windowState() & Qt::WindowMaximized))
            statusBar->setSizeGripEnabled(on);
        if (actions)
            setCommandOn(actions->*field.command, on);
    }
    if (statusBar)
        statusBar->update();
}

// Runs the options dialog at the page, modally, and deletes it. Answers the page shown when it
// closed, or the page it was asked for when it shows no pages.
QString runOptionsDialog(KestWindow &window, const QString &page)
{
    QWidget *dialog = window.createEnvironmentOptionsDialog(page);
    if (!dialog)
        return page;
    dialog->setWindowIcon(QIcon());
    if (auto *modal = qobject_cast<QDialog *>(dialog))
        modal->exec();
    const auto *pages = qobject_cast<PageDialog *>(dialog);
    const QString shown = pages && !pages->currentName().isEmpty() ? pages->currentName() : page;
    delete dialog;
    return shown;
}

} // namespace

void KestWindow::clearPendingSettings() { sessionControl->clearPendingSettings(); }

void KestWindow::settingChanged(const QString &key)
{
    sessionControl->notePendingSetting(key);
    Actions *actions = Actions::instance();

    if (key == QLatin1String("Environment/General/Large Icons"))
        applyLargeIcons(*this);
    if (key == QLatin1String("Environment/General/Ribbon/Show"))
        applyRibbonSetting(furnitureParts->toggleRibbonButton);
    if (key.startsWith(QLatin1String("Environment/Status Bar"))) {
        const bool shown = environmentSettingOn(EnvironmentSettings::StatusBar, true);
        if (furnitureParts->statusBarWidget && !(windowState() & Qt::WindowFullScreen))
            furnitureParts->statusBarWidget->setVisible(shown);
        if (actions)
            setCommandOn(actions->ToggleStatusBar, shown);
    }
    if (key.startsWith(QLatin1String("Environment/General/Status Bar")))
        applyStatusBarSettings(*this, furnitureParts->statusBarWidget,
                               {furnitureParts->stateField, furnitureParts->buildCountsField, insertModeField, furnitureParts->positionField, furnitureParts->readOnlyField, furnitureParts->clockField});
    if (key == QLatin1String("Text Editor/Color Scheme V4"))
        updateColorScheme();
    if (key == QLatin1String("Text Editor/Backup File Depth"))
        if (PropertyValue *depth = environmentSetting(EnvironmentSettings::TextEditorBackupFileDepth))
            CodeEdit::setBackupDepth(depth->toInt());
    if (key.startsWith(QLatin1String("Environment/Source Code Control/")))
        if (SourceCodeControlSystem *scc = sourceCodeControlSystem())
            scc->settingChanged(key);
    if (key.startsWith(QLatin1String("Environment/Debugger/Disassembly")))
        if (CodeEdit *disassembly = findCodeEdit(editorControl->codeEditors(), QStringLiteral("disassembly"), 2)) {
            if (disassembly->metaObject()->indexOfMethod("refresh()") >= 0)
                QMetaObject::invokeMethod(disassembly, "refresh");
            else
                disassembly->update();
        }

    const bool proxy = isProxyKey(key);
    if ((proxy || key == QLatin1String("Environment/Internet/RSS Update"))
        && environmentSettingOn(EnvironmentSettings::InternetRSSUpdate, false))
        updateFeeds();
    if ((proxy || key == QLatin1String("Environment/Internet/Check Packages")) && packages)
        packages->refreshPackageList();
    if (proxy || key == QLatin1String("Environment/Internet/Check Updates"))
        refreshReleaseUpdateAvailableIcon();

    if (key == QLatin1String("Environment/Application Monospace Font")
        || key == QLatin1String("Environment/Application Main Font"))
        eventState.restartRequired = true;
    // Unity builds name the folders they build as one file; with unity builds switched either
    // way those names are stale, and the next build gives them again where they apply.
    if (key == QLatin1String("Environment/Build/Disable Unity Build"))
        if (ProjectSystem *system = projectSystem())
            system->forgetUnityFileNames();
    if (key == QLatin1String("Environment/Macros/Global Macros"))
        if (PropertyValue *macros = environmentSetting(EnvironmentSettings::MacrosGlobalMacros))
            if (MacroSystem *system = macroSystem())
                system->setGlobalMacrosText(macros->toStringList(false));
    // Choosing a formatting style loads its options into the formatting settings, which the
    // editors read afresh every time they format.
    if (key == QLatin1String("Text Editor/FormattingStyle"))
        if (EnvironmentSettings *settings = shellContext.environment())
            if (PropertyValue *style = settings->catalogueSetting(key))
                loadFormattingStyles(*settings, style->value(), formattingStylesPath(shellContext.macroSystem()));
}

void KestWindow::restoreAndShow()
{
    applyLargeIcons(*this);

    if (PropertyValue *toolbars = environmentSetting(EnvironmentSettings::MainWindowToolbarState)) {
        const QByteArray stored = QByteArray::fromBase64(toolbars->value().toLatin1());
        // Restoring shows and hides toolbars; that is not the user choosing for the perspective.
        const bool suspended = perspectiveRecordingSuspended();
        setPerspectiveRecordingSuspended(true);
        if (!stored.isEmpty())
            restoreState(stored);
        setPerspectiveRecordingSuspended(suspended);
    }

    for (const char *key : {"Environment/General/Status Bar", "Environment/General/Ribbon/Show",
                            "Environment/General/Show Contents While Sizing"})
        settingChanged(QLatin1String(key));
    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &KestWindow::settingChanged,
                Qt::UniqueConnection);

    QRect geometry;
    if (PropertyValue *stored = environmentSetting(EnvironmentSettings::MainWindowGeometry))
        geometry = storedRect(stored->value());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The first start (or a stored place off every screen) takes most of the screen, centred.
        const QRect available = screen->availableGeometry();
        QRect first(QPoint(0, 0), available.size() * 0.85);
        first.moveCenter(available.center());
        const QRect clipped = geometry.intersected(screen->availableVirtualGeometry());
        geometry = geometry.width() > 0 && geometry.height() > 0 && !clipped.isEmpty() ? clipped : first;
    } else if (geometry.width() <= 0 || geometry.height() <= 0) {
        geometry = QRect(50, 50, 1000, 700);
    }
    eventState.normalGeometry = geometry;
    setGeometry(geometry);

    const QString shown =
        environmentSetting(EnvironmentSettings::MainWindowState) ? environmentSetting(EnvironmentSettings::MainWindowState)->value()
                                                             : QString();
    if (shown == QLatin1String("Fulled"))
        viewFullScreenToggled(true);
    else if (shown == QLatin1String("Maximized"))
        showMaximized();
    else
        show();
    // The splitters were sized for the perspective before the window had its size.
    fitSplitters(this, eventState.perspective, false);

    updateColorScheme();
}

void KestWindow::updateColorScheme()
{
    if (PropertyValue *stored = environmentSetting(EnvironmentSettings::TextEditorColorSchemeV4))
        applyStoredScheme(stored->toStringList(false));
    setTextLogColors(QColor(), currentScheme().styles[CodeEditScheme::FindHighlight].background);
}

// Every text log paints its selection in these; an invalid foreground keeps the text's colours.
void KestWindow::setTextLogColors(const QColor &foreground, const QColor &background)
{
    TextLogWidget::setSelectionColors(foreground, background);
}

// --- Options commands ----------------------------------------------------------------------------

void KestWindow::viewEnvironmentOptionsDialog(const QString &page)
{
    eventState.optionsPage = runOptionsDialog(*this, page);
}

void KestWindow::viewEditorProperties() { viewEnvironmentOptionsDialog(QStringLiteral("Text Editor")); }

void KestWindow::toolOptionsClicked()
{
    eventState.restartRequired = false;
    clearPendingSettings();
    eventState.optionsPage = runOptionsDialog(*this, eventState.optionsPage);
    applyPendingSettings();
    if (!eventState.restartRequired)
        return;
    const QString title = productTitle();
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, title, QStringLiteral("Restart Required"),
        QStringLiteral("<p>") + title
            + QStringLiteral(" needs to be restarted in order for the setting changes to take effect.</p>"
                             "<p>Do you want to restart now?</p>"),
        MessageBoxYes, MessageBoxNo | MessageBoxDefault | MessageBoxEscape);
    if ((answer & 0xff) != MessageBoxYes)
        return;
    if (!queryCloseSolution(QStringLiteral("Restarting")))
        return;
    if (EnvironmentSettings *settings = environmentSettings())
        settings->saveSettings();
    requestRestart();
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}
