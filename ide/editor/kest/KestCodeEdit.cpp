// The IDE editor's make-up: construction, the editor settings applied at start and on every
// change, the font setting, save-time clean-ups, file drops, bookmarks kept in step with the
// bookmarks window, breakpoint states cached per line, line addresses and the disassembly
// views' moves past their ends.
#include "ide/editor/kest/KestCodeEdit.h"

#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"
#include "properties/EditorSettingChoices.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QString settingText(const char *key, const QString &fallback = QString())
{
    PropertyValue *value = KestCodeEdit::editorSetting(QLatin1String(key));
    if (!value)
        return fallback;
    const QString text = value->value();
    return text.isEmpty() ? fallback : text;
}

bool settingOn(const char *key, bool fallback) { return KestCodeEdit::editorSettingOn(QLatin1String(key), fallback); }

// A choice setting as the index of its choice; a plain number as written.
int settingNumber(const char *key, int fallback)
{
    PropertyValue *value = KestCodeEdit::editorSetting(QLatin1String(key));
    if (!value)
        return fallback;
    const QString text = value->value();
    const int index = int(value->propertyClass()->enumerates().indexOf(text));
    if (index >= 0)
        return index;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : fallback;
}

// A breakpoint state in the three bits of a line's flag word; 7 stands for -1 ("unknown").
quint32 encodeState(int state) { return quint32(state < 0 ? 7 : state & 7) << 8; }
int decodeState(quint32 flags)
{
    const int state = int((flags & CodeTextLine::BreakpointStateMask) >> 8);
    return state == 7 ? -1 : state;
}

} // namespace

PropertyValue *KestCodeEdit::editorSetting(const QString &key)
{
    EnvironmentSettings *settings = environmentSettings();
    if (!settings)
        return nullptr;
    // Internal settings (the colour scheme) are found through the catalogue only.
    if (PropertyValue *value = settings->findSetting(key))
        return value;
    return settings->catalogueSetting(key);
}

bool KestCodeEdit::editorSettingOn(const QString &key, bool fallback)
{
    PropertyValue *value = editorSetting(key);
    if (!value || value->value().isEmpty())
        return fallback;
    return value->toBool();
}

KestEditorWindows KestEditorWindows::of(const QObject *editor)
{
    for (const QObject *o = editor; o; o = o->parent())
        if (auto *host = dynamic_cast<const KestEditorWindowsHost *>(o))
            return host->editorWindows();
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *host = dynamic_cast<const KestEditorWindowsHost *>(window))
                return host->editorWindows();
    return {};
}

KestCodeEdit::KestCodeEdit(QWidget *parent, const QString &name, Qt::WindowFlags flags, int documentKind)
    : CodeEdit(parent, flags), documentKind_(documentKind)
{
    if (!name.isEmpty())
        setObjectName(name);
    completionTimer = new QTimer(this);
    applySettings();
    includesMenu = new KestPopupMenu(this);
    functionsMenu = new KestPopupMenu(this);
    bookmarksMenu = new KestPopupMenu(this);
    breakpointsMenu = new KestPopupMenu(this);
    connect(includesMenu, &QMenu::aboutToShow, this, &KestCodeEdit::includeFilesMenuAboutToShow);
    connect(functionsMenu, &QMenu::aboutToShow, this, &KestCodeEdit::gotoFunctionMenuAboutToShow);
    connect(bookmarksMenu, &QMenu::aboutToShow, this, &KestCodeEdit::gotoBookmarkMenuAboutToShow);
    connect(breakpointsMenu, &QMenu::aboutToShow, this, &KestCodeEdit::gotoBreakpointMenuAboutToShow);
    // The menus' items carry their 0-based line as data.
    for (KestPopupMenu *menu : {bookmarksMenu, breakpointsMenu}) {
        connect(menu, &QMenu::hovered, this, [this](QAction *item) {
            bool ok = false;
            const int line = item->data().toInt(&ok);
            if (ok)
                preview(line);
        });
    }
    connect(completionTimer, &QTimer::timeout, this, &KestCodeEdit::pollCodeCompletion);
    connect(this, &CodeEdit::numberOfLinesChanged, this, &KestCodeEdit::numberOfLinesChanged);
    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &KestCodeEdit::settingChanged);
}

KestCodeEdit::~KestCodeEdit()
{
    delete hud_.data();
}

SymbolicDebuggerInterface *KestCodeEdit::debugger() const
{
    return dockHostOf(this)->currentDebugger();
}

int KestCodeEdit::ideState() const
{
    return dockHostOf(this)->ideState();
}

// --- Settings ----------------------------------------------------------------------------------

int KestCodeEdit::caretStyleFromText(const QString &text)
{
    int style = text.contains(QLatin1String("Vertical")) ? CaretBar
                : text.contains(QLatin1String("Block"))  ? CaretBlock
                                                          : CaretUnderline;
    if (text.contains(QLatin1String("Blinking")))
        style += CaretBlinks;
    return style;
}

void KestCodeEdit::applySettings()
{
    CodeEditOptions &o = options();
    o.insertCaretStyle = caretStyleFromText(settingText("Text Editor/Insert Caret Style", QStringLiteral("Blinking Vertical Bar")));
    o.overwriteCaretStyle = caretStyleFromText(settingText("Text Editor/Overwrite Caret Style", QStringLiteral("Blinking Block")));
    o.lineNumberSetting = settingNumber("Text Editor/Line Number Mode", o.lineNumberSetting);
    o.diagnosticIcons = settingOn("Text Editor/Diagnostic Icons", true);
    o.ibeamCursor = settingOn("Text Editor/Ibeam cursor", true);
    o.hideCursorWhenTyping = settingOn("Text Editor/Hide Cursor When Typing", false);
    o.showHorizontalScrollBar = settingOn("Text Editor/HScroll Bar", true);
    o.showVerticalScrollBar = settingOn("Text Editor/VScroll Bar", true);
    o.virtualSpace = settingOn("Text Editor/Enable Virtual Space", false);
    o.editReadOnly = settingOn("Text Editor/Edit Read Only", true);
    o.undoMode = settingNumber("Text Editor/Undo Mode", 1);
    o.matchingMode = settingNumber("Text Editor/Mate Matching Mode", 2);

    if (PropertyValue *scheme = editorSetting(QStringLiteral("Text Editor/Color Scheme V4")))
        applyStoredScheme(scheme->toStringList());

    if (!textSizeTemporary()) {
        QFont font = defaultEditorFont(10);
        const QString stored = settingText("Text Editor/Font");
        if (!stored.isEmpty())
            font.fromString(stored);
        if (font != baseFont())
            CodeEdit::setFont(font);
    }

    const int gutter = settingOn("Text Editor/Icon Gutter", true) ? 30 : 0;
    if (gutter != iconMarginWidth())
        setIconMarginWidth(gutter);

    setHighlightCursorLine(settingOn("Text Editor/Highlight Cursor Line", false));
    setMarginsEnabled(settingOn("Text Editor/Margins/Enabled", false));
    setLeftMargin(settingNumber("Text Editor/Margins/Left", 10));
    setRightMargin(settingNumber("Text Editor/Margins/Right", 10));
    setTopMargin(settingNumber("Text Editor/Margins/Top", 5));
    setBottomMargin(settingNumber("Text Editor/Margins/Bottom", 5));

    // Disassembly views keep their address numbering.
    if (lineNumberMode() != 5)
        setLineNumberMode(o.lineNumberSetting);

    setDragDropEditing(settingOn("Text Editor/Drag Drop Editing", true));
    setCutAction(settingNumber("Text Editor/Cut Action", cutAction()));
    setCopyAction(settingNumber("Text Editor/Copy Action", copyAction()));
    setUndoMode(o.undoMode);

    setCursor(o.ibeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
    applyLanguageSettings();
}

void KestCodeEdit::settingChanged(const QString &key)
{
    // Every value applySettings reads is a text-editor setting.
    if (!key.startsWith(QLatin1String("Text Editor/")))
        return;
    if (key == QLatin1String("Text Editor/Grey Out Skipped Code"))
        getSkippedRanges();
    const bool shown = setCaretShown(false, caret_);
    applySettings();
    setCaretShown(shown, caret_);
    layoutScrollBars();
    update();
}

void KestCodeEdit::setFont(const QFont &font)
{
    CodeEdit::setFont(font);
    if (QWidget *popup = textSizePopup()) {
        if (auto *slider = popup->findChild<QSlider *>()) {
            const QSignalBlocker blocker(slider);
            slider->setValue(baseFont().pointSize());
        }
        return;
    }
    // A size changed for the moment (text-size steps, the wheel) is not every editor's font
    // until it is made permanent.
    if (textSizeTemporary())
        return;
    if (PropertyValue *value = editorSetting(QStringLiteral("Text Editor/Font")))
        value->setValue(baseFont());
}

void KestCodeEdit::setFontSize(int points) { CodeEdit::setFontSize(points); }

void KestCodeEdit::setTabSize(int size) { CodeEdit::setTabSize(size); }

void KestCodeEdit::setLineNumberingMode(int mode)
{
    setLineNumberMode(mode);
    static const char *const names[] = {"Off", "Current Line", "All Lines", "Every 5 Lines", "Every 10 Lines"};
    if (mode >= 0 && mode < int(std::size(names)))
        if (PropertyValue *value = editorSetting(QStringLiteral("Text Editor/Line Number Mode")))
            value->setValue(QString::fromLatin1(names[mode]));
    layoutScrollBars();
    update();
}

void KestCodeEdit::setTextCodecByIndex(int index)
{
    const QStringList names = textEncodingChoices(false, false);
    if (index >= 0 && index < names.size())
        setEncodingName(names[index]);
}

void KestCodeEdit::setFormatterStyle(int index)
{
    PropertyValue *value = editorSetting(QStringLiteral("Text Editor/FormattingStyle"));
    if (!value)
        return;
    const QStringList choices = value->propertyClass()->enumerates();
    if (index >= 0 && index < choices.size())
        value->setValue(choices[index]);
}

void KestCodeEdit::sourceFormat() { formatDocument(); }

bool KestCodeEdit::commandEnabled(int code) const
{
    // Syntax checking and tidying are offered by the IDE editor whatever its file.
    if (code == 28 || code == 29)
        return true;
    return CodeEdit::commandEnabled(code);
}

// --- Loading and saving --------------------------------------------------------------------------

bool KestCodeEdit::load(const FilePath &path)
{
    if (!CodeEdit::load(path))
        return false;
    for (int line = 0; line < buffer().lineCount(); ++line)
        buffer().lineAt(line)->clearBookmark();
    if (BookmarksWindowInterface *bookmarks = KestEditorWindows::of(this).bookmarks) {
        for (const auto &[line, fill] : bookmarks->bookmarksOf(filePath()))
            CodeEdit::setBookmark(line - 1, fill);
    }
    // A file opened after a build shows the build's diagnostics as well.
    refreshDiagnosticMarks();
    return true;
}

bool KestCodeEdit::writeTo(const FilePath &path, int backupDepth)
{
    const int top = topLine();
    const CodeBufferPosition caret = caret_;
    if (settingOn("Text Editor/Delete Trailing Space On Save", false) && canModify()) {
        beginEdit();
        for (int line = 0; line < buffer().lineCount(); ++line)
            trimTrailingWhitespace(line);
        setTopLine(top);
        moveCaretTo(caret);
        endEdit();
    }
    const int cleanup = settingNumber("Text Editor/Cleanup Tabs On Save", 0);
    if ((cleanup == 1 || cleanup == 2) && canModify()) {
        const int last = std::max(0, buffer().lineCount() - 1);
        beginEdit();
        if (cleanup == 1) {
            selectAll();
            untabify(0, last);
        } else {
            tabify(0, last);
        }
        clearSelectionRange();
        setTopLine(top);
        moveCaretTo(caret, true);
        endEdit();
    }
    return CodeEdit::writeTo(path, backupDepth);
}

void KestCodeEdit::afterLoadOrSave() { getSkippedRanges(); }

// --- Drops ---------------------------------------------------------------------------------------

namespace {

// The local files a drag carries; a uri list of anything else carries none.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

void KestCodeEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (holdsLineLink(event->mimeData()) || !droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    CodeEdit::dragEnterEvent(event);
}

void KestCodeEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (holdsLineLink(event->mimeData()) || !droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    CodeEdit::dragMoveEvent(event);
}

void KestCodeEdit::dropEvent(QDropEvent *event)
{
    // A build result or a bookmark opens its file at its line.
    if (locateDroppedLink(this, event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        CodeEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    WindowGroup *group = enclosingWindowGroup(this);
    for (const QString &file : files)
        dockHostOf(this)->openTextFile(file, group);
}

bool KestCodeEdit::event(QEvent *event)
{
    // Typing or leaving takes the mini toolbar away.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut)
        delete hud_.data();
    // The menu key and Shift+F10 open the context menu at the caret; the key maps never see them.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openContextMenu();
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        showTooltip(static_cast<QHelpEvent *>(event)->pos());
        return true;
    }
    return CodeEdit::event(event);
}

// --- Bookmarks and breakpoints -------------------------------------------------------------------

void KestCodeEdit::setBookmark(int line, int colour)
{
    CodeEdit::setBookmark(line, colour);
    if (!buffer().lineAt(line))
        return;
    if (BookmarksWindowInterface *bookmarks = KestEditorWindows::of(this).bookmarks) {
        if (colour != 0)
            bookmarks->addBookmark(filePath(), line + 1, caret_.column, colour);
        else
            bookmarks->removeBookmark(filePath(), line + 1);
    }
}

int KestCodeEdit::lineBreakpointState(int line, const CodeTextLine *record, bool *alternative) const
{
    auto *cached = const_cast<CodeTextLine *>(record ? record : buffer().lineAt(line));
    if (cached && (cached->flags & CodeTextLine::BreakpointCached)) {
        if (alternative)
            *alternative = cached->flags & CodeTextLine::BreakpointAlternative;
        return decodeState(cached->flags);
    }
    BreakpointWindowInterface *window = KestEditorWindows::of(this).breakpoints;
    const FilePath file = filePath();
    bool extra = false;
    auto windowState = [&] { return window ? window->breakpointState(file, line + 1, &extra) : -1; };
    int state = -1;
    const int ide = ideState();
    SymbolicDebuggerInterface *session = debugger();
    if ((ide == DockHost::Running || ide == DockHost::Stopped) && !file.isEmpty() && session) {
        DebuggerBreakpoint *existing = nullptr;
        const bool hasCode = session->hasCodeAtLine(QString(), file, line + 1, existing);
        if (hasCode && existing && existing->isValid()) {
            state = existing->isSet() ? 2 : 4;
        } else if (hasCode && !existing) {
            state = windowState();
            if (state == 1)
                state = 0;
        } else {
            state = windowState();
        }
    } else {
        state = windowState();
    }
    if (cached) {
        cached->flags &= ~BreakpointCacheBits;
        cached->flags |= CodeTextLine::BreakpointCached | encodeState(state);
        if (extra)
            cached->flags |= CodeTextLine::BreakpointAlternative;
    }
    if (alternative)
        *alternative = extra;
    return state;
}

void KestCodeEdit::requestBreakpointState(int line, int state)
{
    if (BreakpointWindowInterface *window = KestEditorWindows::of(this).breakpoints)
        window->setBreakpointState(filePath(), line + 1, state);
    if (CodeTextLine *record = buffer().lineAt(line))
        record->flags &= ~BreakpointCacheBits;
    update();
}

void KestCodeEdit::linesChanged()
{
    for (int line = 0; line < buffer().lineCount(); ++line)
        buffer().lineAt(line)->flags &= ~BreakpointCacheBits;
    update();
    CodeEdit::linesChanged();
}

int KestCodeEdit::lineAddressOf(int line) const
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return -1;
    const unsigned address = session->addressOfSourceLine(QString(), filePath(), line + 1);
    return address == SymbolicDebuggerInterface::noAddress ? -1 : int(address);
}

bool KestCodeEdit::setRunToCursorBreakpoint()
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return false;
    try {
        return session->createSourceBreakpoint(QString(), filePath(), caretFileLine(), 0, false, true, QString(),
                                               QString())
               != nullptr;
    } catch (const DebuggerBreakpointFailure &) {
        return false;
    }
}

bool KestCodeEdit::setNextStatementAtCursor()
{
    SymbolicDebuggerInterface *session = debugger();
    return session && session->setNextStatement(filePath(), caretFileLine());
}

// --- Disassembly views ---------------------------------------------------------------------------

void KestCodeEdit::prevLine()
{
    if (topLine() == 0 && caret_.line == 0)
        extendDisassembly(true);
}

void KestCodeEdit::nextLine()
{
    if (topLine() >= buffer().lineCount() - visibleLines() - 1)
        extendDisassembly(false);
}

void KestCodeEdit::extendDisassembly(bool upwards)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    setMarkedLine(0);
    session->extendDisassemblyRange(upwards);
    reloadDisassembly();
}

// --- Navigation menus at a point -----------------------------------------------------------------

void KestCodeEdit::popupIncludesMenu(const QPoint &globalPos) { includesMenu->exec(globalPos); }

void KestCodeEdit::popupFunctionsMenu(const QPoint &globalPos) { functionsMenu->exec(globalPos); }

WidgetStrip *KestCodeEdit::miniToolbar() const { return hud_.data(); }
