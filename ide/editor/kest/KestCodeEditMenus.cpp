// The IDE editor's menus and the commands they reach: the context and margin menus, margin
// clicks, the bookmarks and breakpoints menus, mouse chords, the mini toolbar, the debugger and
// window commands, markup tags, adding the file to a project and comparing with the disk copy.
#include "ide/editor/kest/KestCodeEdit.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/editor/core/CodeTextFile.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/language/ClangInterface.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestLineEdit.h"
#include "project/explorer/ProjectSelector.h"
#include "kit/KitHost.h"
#include "kit/KestScrollBar.h"
#include "kit/PaletteStrip.h"
#include "kit/WidgetStrip.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EditorSettingChoices.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include <memory>

namespace {

// The commands that take the selection (or the word at the caret) as their argument, and those
// that take the word at the caret alone.
const char *const selectionCommands[] = {"DebugQuickWatch", "DebugAddToWatch", "DebugDeleteWatch",
                                         "ToolFindInFiles", "SetExpressionBreakpoint"};
const char *const wordCommands[] = {"EditFindReferences", "EditFindInDocument", "EditFindInProject",
                                    "EditFindInSolution"};

KestAction *command(const char *name) { return GUIBuilder::findCommand(QLatin1String(name)); }

void addCommand(QWidget *menu, const char *name)
{
    if (KestAction *action = command(name))
        action->addTo(menu);
}

void setArguments(const char *const *names, std::size_t count, const QString &argument)
{
    for (std::size_t i = 0; i < count; ++i)
        if (KestAction *action = command(names[i]))
            action->setTextArgument(argument);
}

// A widget as the only item of a menu.
void addWidgetItem(QMenu *menu, QWidget *widget)
{
    auto *item = new QWidgetAction(menu);
    item->setDefaultWidget(widget);
    menu->addAction(item);
}

struct Chord {
    int number;
    const char *name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

const Chord chords[] = {
    {1, "Middle Click", Qt::MiddleButton, Qt::NoModifier},
    {4, "Shift+Middle Click", Qt::MiddleButton, Qt::ShiftModifier},
    {5, "Shift+Right Click", Qt::RightButton, Qt::ShiftModifier},
    {6, "Ctrl+Left Click", Qt::LeftButton, Qt::ControlModifier},
    {7, "Ctrl+Middle Click", Qt::MiddleButton, Qt::ControlModifier},
    {8, "Ctrl+Right Click", Qt::RightButton, Qt::ControlModifier},
    {9, "Alt+Left Click", Qt::LeftButton, Qt::AltModifier},
    {10, "Alt+Middle Click", Qt::MiddleButton, Qt::AltModifier},
    {11, "Alt+Right Click", Qt::RightButton, Qt::AltModifier},
};

} // namespace

// --- Argument texts ------------------------------------------------------------------------------

QString KestCodeEdit::commandArgument(const QString &text)
{
    QString argument = text.simplified();
    if (argument.size() > 20)
        argument = argument.left(20) + QStringLiteral("...");
    if (!argument.isEmpty())
        argument = QLatin1Char('"') + argument + QLatin1Char('"');
    return argument;
}

QString KestCodeEdit::wordAtCaret() const
{
    const QString text = buffer().lineText(caret_.line);
    const int column = caret_.column;
    if (column < 0 || column >= text.size() || text[column].isSpace())
        return QString();
    if (!isWordCharacter(text[column]))
        return QString(text[column]);
    int begin = column;
    int end = column + 1;
    widenToWord(text, begin, end);
    return text.mid(begin, end - begin);
}

QString KestCodeEdit::expressionText() { return selectedTextOrWord(); }

// --- Context and margin menus --------------------------------------------------------------------

void KestCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse && event->pos().x() < textLeft())
        showMarginMenu(event);
    else
        showContextMenu(event);
}

void KestCodeEdit::showContextMenu(QContextMenuEvent *event)
{
    const QString argument = commandArgument(selectedTextOrWord());
    const QString word = wordAtCaret();
    setArguments(selectionCommands, std::size(selectionCommands), argument);
    setArguments(wordCommands, std::size(wordCommands), commandArgument(word));

    auto menu = std::make_unique<KestPopupMenu>(this, QStringLiteral("CodeEditContextMenu"));
    QWidget *window = dockHostOf(this)->mainWidget();

    if (isClangSupported() && clangService() && !clangService()->isBusy()) {
        addCommand(menu.get(), "EditGoToDefinition");
        addCommand(menu.get(), "EditGoToDeclaration");
        includesMenu->setTitle(QStringLiteral("Go to &Included File"));
        menu->addMenu(includesMenu);
        functionsMenu->setTitle(QStringLiteral("Go to &Function"));
        menu->addMenu(functionsMenu);
        menu->addSeparator();
    }

    if (!word.isEmpty()) {
        menu->addSeparator();
        addCommand(menu.get(), "EditFindReferences");
        auto *extras = new KestPopupMenu(menu.get(), QStringLiteral("FindExtrasMenu"));
        extras->setTitle(QStringLiteral("Find E&xtras"));
        const QList<WebSearchTool *> webSearches =
            window ? window->findChildren<WebSearchTool *>() : QList<WebSearchTool *>();
        if (!webSearches.isEmpty())
            extras->beginSection(QStringLiteral("In ") + productName() + QStringLiteral("..."));
        addCommand(extras, "EditFindInDocument");
        addCommand(extras, "EditFindInProject");
        addCommand(extras, "EditFindInSolution");
        if (!webSearches.isEmpty()) {
            extras->beginSection(QStringLiteral("On the Web..."));
            for (WebSearchTool *tool : webSearches)
                if (KestAction *action = tool->action())
                    action->addTo(extras);
        }
        menu->addMenu(extras);
    }

    menu->addSeparator();
    addCommand(menu.get(), "BreakpointToggle");
    if (debugger())
        menu->addAction(QStringLiteral("Edit Breakpoint..."), this, &KestCodeEdit::editBreakpoint);

    const int state = ideState();
    if (state == DockHost::Stopped) {
        addCommand(menu.get(), "Debug.RunToCursor");
        addCommand(menu.get(), "Debug.SetNextStatement");
        addCommand(menu.get(), "Debug.ShowNextStatement");
    }
    if (state == DockHost::Running || state == DockHost::Stopped) {
        if (!argument.isEmpty()) {
            menu->addSeparator();
            addCommand(menu.get(), "DebugQuickWatch");
            addCommand(menu.get(), "DebugAddToWatch");
            addCommand(menu.get(), "SetExpressionBreakpoint");
            addCommand(menu.get(), "DebugLocateMemory");
            menu->addAction(QStringLiteral("Go To Disassembly"), this, &KestCodeEdit::locateDisassembly);
        }
    } else if (!argument.isEmpty()) {
        menu->addSeparator();
        addCommand(menu.get(), "DebugAddToWatch");
        addCommand(menu.get(), "SetExpressionBreakpoint");
    }

    if (ProjectWindowInterface *project = KestEditorWindows::of(this).project; project && project->sourceControlActive()) {
        ProjectElement *current = project->currentElement();
        const QString configuration = dockHostOf(this)->buildConfiguration();
        if (current && FilePath(current->absoluteFilePath(configuration)) == filePath()) {
            menu->addSeparator();
            addCommand(menu.get(), "SourceControlCommit");
            addCommand(menu.get(), "SourceControlUpdate");
            addCommand(menu.get(), "SourceControlRevert");
        }
    }

    menu->addSeparator();
    addCommand(menu.get(), "ToolCheckSyntax");
    menu->addAction(QStringLiteral("Compare To Dis&k Copy"), this, &KestCodeEdit::compareToDisk);

    if (ProjectElement *solution = dockHostOf(this)->solutionElement()) {
        auto *projects = new KestPopupMenu(menu.get(), QStringLiteral("AddFileToProjectMenu"));
        projects->setTitle(QStringLiteral("&Add File to Project"));
        projects->setMinimumWidth(370);
        // Typing narrows the projects; the one taken gets the file.
        auto *selector = new ProjectSelector(solution, projects, QStringLiteral("project-selector"), {}, true);
        connect(selector, &ProjectSelector::projectSelected, this, &KestCodeEdit::addFileToProject);
        addWidgetItem(projects, selector);
        connect(projects, &QMenu::aboutToShow, selector, [selector] { selector->searchField()->setFocus(); });
        menu->addMenu(projects);
    }

    menu->addSeparator();
    addCommand(menu.get(), "EditCut");
    addCommand(menu.get(), "EditCopy");
    addCommand(menu.get(), "EditPaste");
    menu->addSeparator();
    if (QMenu *tools = window ? window->findChild<QMenu *>(QStringLiteral("Menu-Tools")) : nullptr) {
        QAction *item = menu->addMenu(tools);
        item->setText(QStringLiteral("&Tools"));
    }

    auto *options = new KestPopupMenu(menu.get(), QStringLiteral("EditorOptionsMenu"));
    options->setTitle(QStringLiteral("Option&s"));
    addCommand(options, "EditToggleVisibleWhitespace");
    static const char *const switches[] = {
        "Text Editor/Suggest Completion While Typing", "Text Editor/Preprocessor Definition Suggestions",
        "Text Editor/Template Suggestions",            "Text Editor/Spell Checking",
        "Text Editor/Column Mode Tab",                 "Text Editor/Grey Out Skipped Code",
        "Text Editor/Show Tooltip",
    };
    for (const char *key : switches) {
        PropertyValue *value = KestCodeEdit::editorSetting(QLatin1String(key));
        if (!value)
            continue;
        QString title = value->propertyClass()->shortText();
        if (title.isEmpty())
            title = QString::fromLatin1(key).section(QLatin1Char('/'), -1);
        QAction *item = options->addAction(title);
        item->setCheckable(true);
        item->setChecked(value->toBool());
        connect(item, &QAction::toggled, this, [key](bool on) {
            if (PropertyValue *v = KestCodeEdit::editorSetting(QLatin1String(key)))
                v->setValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
    }
    options->addSeparator();

    auto *textSize = options->addMenu(QStringLiteral("&Text Size"));
    {
        auto *holder = new QWidget(textSize);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(4, 2, 4, 2);
        auto *sizer = new KestSlider(holder, QStringLiteral("TextSizeSlider"));
        sizer->slider()->setRange(6, 36);
        sizer->slider()->setSingleStep(3);
        sizer->slider()->setPageStep(3);
        sizer->slider()->setValue(baseFont().pointSize());
        if (KestAction *smaller = command("EditDecreaseTextSize"))
            sizer->decreaseButton()->setIcon(smaller->icon());
        if (KestAction *larger = command("EditIncreaseTextSize"))
            sizer->increaseButton()->setIcon(larger->icon());
        connect(sizer->slider(), &QSlider::valueChanged, this, &KestCodeEdit::setFontSize);
        auto *keep = new QToolButton(holder);
        keep->setAutoRaise(true);
        keep->setText(QStringLiteral("OK"));
        keep->setToolTip(QStringLiteral("Make text size change permanent"));
        connect(keep, &QToolButton::clicked, this, &CodeEdit::saveTextSize);
        row->addWidget(sizer);
        row->addWidget(keep);
        addWidgetItem(textSize, holder);
    }
    auto *tabSize = options->addMenu(QStringLiteral("Ta&b Size"));
    {
        auto *sizer = new KestSlider(tabSize, QStringLiteral("TabSizeSlider"));
        sizer->slider()->setRange(2, 16);
        sizer->slider()->setSingleStep(1);
        sizer->slider()->setValue(this->tabSize());
        connect(sizer->slider(), &QSlider::valueChanged, this, &KestCodeEdit::setTabSize);
        addWidgetItem(tabSize, sizer);
    }
    if (KestPopupMenu *highlighting = createSyntaxHighlightMenu(options))
        options->addMenu(highlighting);

    auto *formatting = options->addMenu(QStringLiteral("Code &Formatting"));
    if (PropertyValue *style = KestCodeEdit::editorSetting(QStringLiteral("Text Editor/FormattingStyle"))) {
        const QStringList choices = style->propertyClass()->enumerates();
        for (int i = 0; i < choices.size(); ++i) {
            QAction *item = formatting->addAction(choices[i], this, [this, i] { setFormatterStyle(i); });
            item->setCheckable(true);
            item->setChecked(choices[i] == style->value());
        }
    }
    auto *encodings = options->addMenu(QStringLiteral("Text Encoding"));
    const QStringList names = textEncodingChoices(false, false);
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = encodings->addAction(names[i], this, [this, i] { setTextCodecByIndex(i); });
        item->setCheckable(true);
        item->setChecked(names[i] == encodingName());
    }
    auto *endings = options->addMenu(QStringLiteral("Line &Endings"));
    const struct {
        const char *text;
        void (CodeEdit::*set)();
    } endingItems[] = {{"&Windows\t(CR, LF)", &CodeEdit::setLineEndingCRLF},
                       {"&Unix\t(LF)", &CodeEdit::setLineEndingLF},
                       {"&OS-9\t(CR)", &CodeEdit::setLineEndingCR}};
    for (int mode = 0; mode < 3; ++mode) {
        QAction *item = endings->addAction(QString::fromLatin1(endingItems[mode].text), this, endingItems[mode].set);
        item->setCheckable(true);
        item->setChecked(lineEnding() == mode);
    }
    options->addSeparator();
    addCommand(options, "EditProperties");
    menu->addMenu(options);

    // The commands are the IDE's own, so their keys stay; the menu shows them as the menu bar does.
    menu->exec(event->globalPos());
    menu.reset();
    static const char *const cleared[] = {"DebugQuickWatch",  "DebugAddToWatch",    "DebugDeleteWatch",
                                          "ToolFindInFiles",  "EditFindInProject",  "EditFindInSolution",
                                          "EditFindInDocument"};
    setArguments(cleared, std::size(cleared), QString());
}

void KestCodeEdit::openContextMenu()
{
    QTimer::singleShot(0, this, [this] {
        const QRect caretArea = caretRect(caret());
        const QPoint at(std::max(caretArea.left(), textLeft()), caretArea.bottom());
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        showContextMenu(&event);
    });
}

void KestCodeEdit::showMarginMenu(QContextMenuEvent *event)
{
    auto menu = std::make_unique<KestPopupMenu>(this, QStringLiteral("CodeEditMarginMenu"));
    if (GUIBuilder *builder = guiBuilder())
        builder->build(menu.get(), QStringLiteral("CodeEditMarginMenu"));
    menu->exec(event->globalPos());
}

// --- Margin clicks and coloured bookmarks --------------------------------------------------------

void KestCodeEdit::mousePressEvent(QMouseEvent *event)
{
    pressModifiers_ = event->modifiers();
    pressInMargin_ = event->position().x() < textLeft();
    delete hud_.data();
    CodeEdit::mousePressEvent(event);
}

void KestCodeEdit::marginClicked(const QPoint &pos, int line)
{
    if (pressModifiers_ & Qt::AltModifier) {
        // Only a line that exists: below the last line there is nothing to mark.
        const int pressed = topLine() + pos.y() / std::max(1, lineHeight());
        if (pressed < 0 || pressed >= buffer().lineCount())
            return;
        paletteLine_ = pressed;
        auto menu = std::make_unique<KestPopupMenu>(this, QStringLiteral("BookmarkPaletteMenu"));
        auto *palette = new PaletteStrip(menu.get(), QStringLiteral("BookmarkPalette"), 1, true);
        connect(palette, qOverload<const QString &>(&PaletteStrip::selected), this,
                qOverload<const QString &>(&KestCodeEdit::setBookmark));
        connect(palette, qOverload<const QString &>(&PaletteStrip::selected), menu.get(), &QMenu::close);
        addWidgetItem(menu.get(), palette);
        menu->exec(mapToGlobal(pos));
        return;
    }
    if (line < 0 || line >= buffer().lineCount())
        return;
    const int state = lineBreakpointState(line, buffer().lineAt(line), nullptr);
    int wanted;
    if (pressModifiers_ & Qt::ControlModifier)
        wanted = state == 2 ? 3 : 2;
    else
        wanted = state == 0 || state == 1 ? 2 : 1;
    requestBreakpointState(line, wanted);
    update();
}

void KestCodeEdit::setBookmark(const QString &fill)
{
    if (paletteLine_ < 0 || paletteLine_ >= buffer().lineCount())
        return;
    if (fill == QLatin1String("Clear"))
        setBookmark(paletteLine_, 0);
    else if (const int colour = colorIdForName(fill); colour > 0)
        setBookmark(paletteLine_, colour);
}

// --- Bookmarks and breakpoints menus -------------------------------------------------------------

void KestCodeEdit::gotoBookmarkMenuAboutToShow()
{
    bookmarksMenu->clearItems();
    bool any = false;
    for (int line = 0; line < buffer().lineCount(); ++line) {
        if (!(buffer().lineAt(line)->flags & CodeTextLine::Bookmark))
            continue;
        QAction *item = bookmarksMenu->addAction(QStringLiteral("Line %1").arg(line + 1));
        item->setData(line);
        connect(item, &QAction::triggered, this, [this, line] { gotoLine(line + 1); });
        any = true;
    }
    if (!any)
        bookmarksMenu->addAction(QStringLiteral("(No Bookmarks)"))->setEnabled(false);
    bookmarksMenu->addSeparator();
    addCommand(bookmarksMenu, "BookmarkClearAll");
}

void KestCodeEdit::gotoBreakpointMenuAboutToShow()
{
    breakpointsMenu->clearItems();
    bool any = false;
    for (int line = 0; line < buffer().lineCount(); ++line) {
        const int state = lineBreakpointState(line, buffer().lineAt(line), nullptr);
        if (state < 2 || state > 4)
            continue;
        QAction *item = breakpointsMenu->addAction(QStringLiteral("Line %1").arg(line + 1));
        item->setData(line);
        connect(item, &QAction::triggered, this, [this, line] { gotoLine(line + 1); });
        any = true;
    }
    if (!any)
        breakpointsMenu->addAction(QStringLiteral("(No Breakpoints)"))->setEnabled(false);
    breakpointsMenu->addSeparator();
    addCommand(breakpointsMenu, "BreakpointDeleteAll");
}

void KestCodeEdit::preview(int line)
{
    if (line >= 0)
        setTopLine(line - visibleLines() / 2);
}

// --- Mouse chords --------------------------------------------------------------------------------

QString KestCodeEdit::mouseChordName(int chord)
{
    for (const Chord &c : chords)
        if (c.number == chord)
            return QString::fromLatin1(c.name);
    return QString();
}

QString KestCodeEdit::mouseChordAction(int chord)
{
    const QString name = mouseChordName(chord);
    if (name.isEmpty())
        return QString();
    PropertyValue *value = KestCodeEdit::editorSetting(QStringLiteral("Environment/Project Explorer/") + name + QStringLiteral(" Action"));
    if (!value)
        return QString();
    static const char *const actions[][2] = {
        {"Paste", "EditPaste"},
        {"Go To Definition", "EditGoToDefinition"},
        {"Find References", "EditFindReferences"},
        {"Find in Solution", "EditFindInSolution"},
        {"Find Help", "HelpF1Help"},
        {"Go To Method", "EditFindMethod"},
        {"Go To Include", "EditFindInclude"},
    };
    const QString text = value->value();
    for (const auto &entry : actions)
        if (text == QLatin1String(entry[0]))
            return QString::fromLatin1(entry[1]);
    return QString();
}

QAction *KestCodeEdit::clickAction(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A left click in the margin belongs to the breakpoints and the bookmark palette.
    if (pressInMargin_ && button == Qt::LeftButton)
        return nullptr;
    for (const Chord &c : chords) {
        if (c.button == button && c.modifiers == modifiers) {
            const QString name = mouseChordAction(c.number);
            return name.isEmpty() ? nullptr : GUIBuilder::findCommand(name);
        }
    }
    return nullptr;
}

void KestCodeEdit::runNavigationAction(QAction *action, const QPoint &globalPos)
{
    if (action->objectName() == QLatin1String("EditFindInclude"))
        popupIncludesMenu(globalPos);
    else if (action->objectName() == QLatin1String("EditFindMethod"))
        popupFunctionsMenu(globalPos);
    else
        action->activate(QAction::Trigger);
}

// --- Mini toolbar --------------------------------------------------------------------------------

void KestCodeEdit::mouseReleaseEvent(QMouseEvent *event) { CodeEdit::mouseReleaseEvent(event); }

void KestCodeEdit::selectionFinished(const QPoint &globalPos)
{
    delete hud_.data();
    if (!KestCodeEdit::editorSettingOn(QStringLiteral("Text Editor/Mini Toolbar")))
        return;
    auto *strip = new WidgetStrip(nullptr, QStringLiteral("EditorHUD"),
                                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    strip->setAttribute(Qt::WA_ShowWithoutActivating);
    strip->setAttribute(Qt::WA_DeleteOnClose);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    strip->setLineWidth(1);
    const CodeEditSelection s = selection();
    const bool oneLine = s.anchor.line == s.end.line;
    const int state = ideState();
    if (oneLine && (state == DockHost::Running || state == DockHost::Stopped)) {
        for (const char *name : {"DebugQuickWatch", "EditGoToDefinition", "EditFindNextSelected", "DebugAddToWatch"})
            addCommand(strip, name);
    } else if (oneLine) {
        for (const char *name : {"EditGoToDefinition", "EditGoToDeclaration", "EditFindNextSelected"})
            addCommand(strip, name);
    } else {
        for (const char *name : {"EditIndent", "EditOutdent", "EditComment"})
            addCommand(strip, name);
    }
    for (const char *name : {"HTMLBold", "HTMLItalic", "HTMLUnderline"})
        addCommand(strip, name);
    hud_ = strip;
    strip->adjustSize();
    strip->move(globalPos.x(), globalPos.y() - 46);
    strip->show();
    setFocus();
}

// --- Debugger and window commands ----------------------------------------------------------------

void KestCodeEdit::addToWatch()
{
    if (WatchWindowInterface *watches = KestEditorWindows::of(this).watches) {
        const int state = ideState();
        watches->addWatch(filePath(), caretFileLine(), expressionText(),
                          state == DockHost::Running || state == DockHost::Stopped);
    }
}

void KestCodeEdit::removeFromWatch()
{
    if (WatchWindowInterface *watches = KestEditorWindows::of(this).watches)
        watches->removeWatch(expressionText());
}

void KestCodeEdit::quickWatch()
{
    if (WatchWindowInterface *watches = KestEditorWindows::of(this).watches)
        watches->quickWatch(this, filePath(), caretFileLine(), expressionText());
}

void KestCodeEdit::locateMemory()
{
    if (MemoryWindowInterface *memory = KestEditorWindows::of(this).memory) {
        const QString expression = expressionText();
        memory->showMemory(QStringLiteral("&") + expression, QStringLiteral("sizeof ") + expression);
    }
}

void KestCodeEdit::setExpressionBreakpoint()
{
    if (BreakpointWindowInterface *breakpoints = KestEditorWindows::of(this).breakpoints)
        breakpoints->addExpressionBreakpoint(filePath(), caretFileLine(), expressionText());
}

void KestCodeEdit::editBreakpoint()
{
    if (BreakpointWindowInterface *breakpoints = KestEditorWindows::of(this).breakpoints)
        breakpoints->editBreakpoint(filePath(), caretFileLine());
}

void KestCodeEdit::locateDisassembly()
{
    dockHostOf(this)->locateDisassembly(filePath(), caretFileLine());
}

void KestCodeEdit::runScript()
{
    // The selection when there is one; else the document, as the command's text promises,
    // rather than an empty script that does nothing.
    dockHostOf(this)->runScript(filePath(), hasSelection() ? selectedText() : buffer().allText());
}

void KestCodeEdit::executeQuery(const QString &format)
{
    if (!hasSelection()) {
        const QString text = buffer().lineText(caret_.line);
        int begin = std::min<int>(caret_.column, int(text.size()));
        int end = begin;
        widenToWord(text, begin, end);
        if (begin < end)
            selectRange({caret_.line, begin}, {caret_.line, end});
    }
    if (!hasSelection())
        return;
    // Percent-encoded, so the selected text stays the search and cannot change the address.
    const QString url = WebSearchTool::queryUrl(format, selectedText());
    KitHost *host = kitHostOf(this);
    if (!host || !host->externalBrowserShowURL(url))
        QDesktopServices::openUrl(QUrl(url));
}

// --- Markup tags ---------------------------------------------------------------------------------

void KestCodeEdit::insertMarkupTag(const char *tag)
{
    const QString name = QLatin1String(tag);
    surround(QLatin1Char('<') + name + QLatin1Char('>'), QStringLiteral("</") + name + QLatin1Char('>'));
}

void KestCodeEdit::bold() { insertMarkupTag("b"); }
void KestCodeEdit::italic() { insertMarkupTag("i"); }
void KestCodeEdit::underline() { insertMarkupTag("u"); }
void KestCodeEdit::superscript() { insertMarkupTag("sup"); }
void KestCodeEdit::subscript() { insertMarkupTag("sub"); }
void KestCodeEdit::bulletList() { insertMarkupTag("ul"); }
void KestCodeEdit::numberedList() { insertMarkupTag("ol"); }
void KestCodeEdit::listItem() { insertMarkupTag("li"); }
void KestCodeEdit::heading1() { insertMarkupTag("h1"); }
void KestCodeEdit::heading2() { insertMarkupTag("h2"); }
void KestCodeEdit::heading3() { insertMarkupTag("h3"); }
void KestCodeEdit::heading4() { insertMarkupTag("h4"); }
void KestCodeEdit::heading5() { insertMarkupTag("h5"); }
void KestCodeEdit::heading6() { insertMarkupTag("h6"); }

void KestCodeEdit::horizontalLine()
{
    if (!isEditable())
        return;
    beginTransaction(0);
    if (hasSelection())
        deleteSelection();
    insertAtCaret(QStringLiteral("<hr/>"));
    endEdit();
}

// --- Project and comparison ----------------------------------------------------------------------

void KestCodeEdit::addFileToProject(const QString &projectName)
{
    ProjectElement *solution = dockHostOf(this)->solutionElement();
    ProjectSystem *system = projectSystem();
    ProjectWindowInterface *explorer = KestEditorWindows::of(this).project;
    if (!solution || !system || !explorer)
        return;
    ProjectElement *project = system->findProject(solution, projectName);
    if (!project || !explorer->hasItemFor(project))
        return;
    ProjectElement *added = explorer->addFileToProject(project, QDir::cleanPath(filePath().path()));
    if (!added)
        return;
    explorer->makeCurrent(added, KestCodeEdit::editorSettingOn(QStringLiteral("Environment/Project Explorer/Sync Editor")));
    if (explorer->sourceControlActive())
        explorer->refresh();
}

void KestCodeEdit::compareToDisk()
{
    DiffDialogInterface *diff = KestEditorWindows::of(this).diff;
    if (!diff)
        return;
    QFile file(filePath().path());
    QStringList diskLines;
    if (file.open(QIODevice::ReadOnly))
        {
        QString encoding = encodingName();
        diskLines = CodeTextFile::decodeText(file.readAll(), encoding, QStringLiteral("UTF-8")).lines;
    }
    QStringList editorLines;
    for (int line = 0; line < buffer().lineCount(); ++line)
        editorLines.append(buffer().lineText(line));
    const QString name = filePath().fileName();
    diff->compare(this, name + QStringLiteral(" (in editor)"), name + QStringLiteral(" (on disk)"), editorLines,
                  diskLines, QStringLiteral("Comparing editor copy of %1 and disk copy").arg(name));
}
