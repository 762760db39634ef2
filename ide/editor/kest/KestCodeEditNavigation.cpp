// Source navigation from the IDE editor: the definition or declaration of the symbol at the
// caret (libclang first, the source browser's index after), the file of an include line, the
// include and function menus, the next and previous function definition, references.
#include "ide/editor/kest/KestCodeEdit.h"

#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEditFindMethodDialog.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/SourceNavigation.h"
#include "ide/language/ClangInterface.h"
#include "kit/KestLabel.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyValue.h"

#include <QAction>
#include <QWidgetAction>

namespace {

// The file name libclang knows the document by: the last compiler argument.
QString unitFileName(const QStringList &arguments, const KestCodeEdit *editor)
{
    return arguments.isEmpty() ? editor->filePath().path() : arguments.last();
}

QString symbolAtCaret(const QString &line, int column)
{
    int from = std::min(column, int(line.size()));
    while (from > 0 && isSuggestionWordCharacter(line[from - 1]))
        --from;
    int to = std::min(column, int(line.size()));
    while (to < line.size() && isSuggestionWordCharacter(line[to]))
        ++to;
    return line.mid(from, to - from);
}

// " You can access this quickly using <keys>" under a "Tip" title, when the command has keys.
void addShortcutTip(KestPopupMenu *menu, const char *command)
{
    KestAction *action = GUIBuilder::findCommand(QLatin1String(command));
    if (!action || action->shortcut().isEmpty())
        return;
    menu->beginSection(QStringLiteral("Tip"));
    auto *label = new TextIconLabel(menu, QStringLiteral("tip"));
    label->setPixmap(0, KestMessageBox::icon(KestMessageBox::Information)
                            .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setText(0, QStringLiteral(" You can access this quickly using ") +
                          action->shortcut().toString(QKeySequence::NativeText));
    auto *item = new QWidgetAction(menu);
    item->setDefaultWidget(label);
    menu->addAction(item);
}

} // namespace

// --- Definitions and declarations -----------------------------------------------------------

void KestCodeEdit::goToDefinition()
{
    goToSymbol(true);
}

void KestCodeEdit::goToDeclaration()
{
    goToSymbol(false);
}

void KestCodeEdit::goToSymbol(bool definition)
{
    QString symbol;
    if (hasSelection()) {
        symbol = selectedText();
    } else {
        const QString line = buffer().lineText(caret_.line);
        bool isInclude = false;
        const QString specification = includeSpecification(line, &isInclude);
        if (isInclude) {
            if (!specification.isEmpty())
                openIncludeFile(specification);
            return;
        }
        symbol = symbolAtCaret(line, caret_.column);
    }
    ClangInterface *clang = editorClangService();
    if (symbol.isEmpty() || !clang || clang->isBusy())
        return;
    KestLanguageHost &host = KestLanguageHost::of(this);
    const QStringList arguments = host.compilerArguments(filePath());
    const uint32_t unit = askClangServer();
    if (!unit)
        return;
    NavigationProject project;
    project.indexableFiles = host.indexableSourceFiles();
    project.argumentsOf = [&host](const QString &file) { return host.compilerArguments(FilePath(file)); };
    const NavigationTarget target = findNavigationTarget(*clang, unit, unitFileName(arguments, this), caret_.line + 1,
                                                         caret_.column + 1, definition, project);
    clang->disposeTranslationUnit(unit);
    switch (target.kind) {
    case NavigationTarget::Nothing:
        return;
    case NavigationTarget::Location:
        host.goToLocation(Bookmark(target.location.fileName, target.location.line, target.location.column,
                                   QString(), Bookmark::None));
        return;
    case NavigationTarget::NotFound:
        break;
    }
    switch (host.sourceBrowserState()) {
    case KestLanguageHost::Parsed:
        host.goToSymbol(target.usr, symbol);
        return;
    case KestLanguageHost::Parsing:
        host.locateBookmark(Bookmark(filePath().path(), caret_.line + 1, caret_.column + 1,
                                     QStringLiteral("Definition of '%1' not found").arg(symbol), Bookmark::Warning));
        return;
    case KestLanguageHost::NoIndex: {
        PropertyValue *ask = nullptr;
        if (EnvironmentSettings *settings = environmentSettings())
            ask = settings->setting(EnvironmentSettings::TextEditorAskForIndex);
        const int answer = KestMessageBox::ask(
            KestMessageBox::Question, this, productTitle(), QStringLiteral("Can't find symbol"),
            QStringLiteral("Can't find the symbol '%1' do you want to index the project?").arg(symbol),
            KestDialog::Yes | KestDialog::DefaultButton,
            KestDialog::No | KestDialog::EscapeButton | KestDialog::AnswerWhenSet, 0, ask);
        if ((answer & 0xff) == KestDialog::Yes)
            host.showSourceBrowser();
        return;
    }
    }
}

// --- Include files --------------------------------------------------------------------------

void KestCodeEdit::openIncludeFile(const QString &specification)
{
    const QString name = includeFileName(specification);
    KestLanguageHost &host = KestLanguageHost::of(this);
    bool available = false;
    const QString found =
        host.findIncludeFile(includeBaseDirectory(specification, filePath().path()), name, filePath(), &available);
    if (!available || found.isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(), QStringLiteral("Can't find include file"),
                            QStringLiteral("Can't find the file '%1' for reading in any directory.").arg(name),
                            KestDialog::Ok | KestDialog::DefaultButton);
        return;
    }
    host.goToLocation(Bookmark(found, 1, 1, QString(), Bookmark::None));
}

// The menus hold the go-to chooser itself: typing narrows the entries, Return takes one.
static void embedChooser(KestCodeEdit *editor, KestPopupMenu *menu, bool methods)
{
    auto *chooser = new CodeEditFindMethodDialog(methods, editor, menu,
                                                 methods ? QStringLiteral("find-method") : QStringLiteral("find-include"),
                                                 {}, true);
    auto *item = new QWidgetAction(menu);
    item->setDefaultWidget(chooser);
    menu->addAction(item);
    chooser->start();
}

void KestCodeEdit::includeFilesMenuAboutToShow()
{
    includesMenu->clearItems();
    includesMenu->clear();
    embedChooser(this, includesMenu, false);
    addShortcutTip(includesMenu, "EditFindInclude");
}

void KestCodeEdit::gotoFunctionMenuAboutToShow()
{
    functionsMenu->clearItems();
    functionsMenu->clear();
    embedChooser(this, functionsMenu, true);
    addShortcutTip(functionsMenu, "EditFindMethod");
}

QList<MatchData> KestCodeEdit::goToChooserEntries(GoToChooserMode mode)
{
    if (mode != GoToFunction)
        return CodeEdit::goToChooserEntries(mode);
    QList<MatchData> entries;
    ClangInterface *clang = editorClangService();
    if (!clang || clang->isBusy())
        return entries;
    const QStringList arguments = KestLanguageHost::of(this).compilerArguments(filePath());
    const uint32_t unit = askClangServer();
    if (!unit)
        return entries;
    const QString file = unitFileName(arguments, this);
    clang->collectDeclarations(unit, true);
    QList<QPair<int, QString>> functions;
    while (const DeclarationRecord *record = clang->nextDeclaration()) {
        if (record->fileName == file && isFunctionLikeCursorKind(record->kind) && record->line >= 1)
            functions.append({record->line, record->displayName});
    }
    clang->disposeTranslationUnit(unit);
    std::sort(functions.begin(), functions.end());
    for (const auto &[line, name] : std::as_const(functions)) {
        MatchData entry;
        entry.text = entry.detail = name;
        entry.line = line;
        entries.append(entry);
    }
    return entries;
}

void KestCodeEdit::goToChooserEntryChosen(GoToChooserMode mode, const MatchData &entry)
{
    if (mode == GoToIncludeFile) {
        const QString included = includeSpecification(entry.detail);
        if (!included.isEmpty())
            openIncludeFile(included);
        return;
    }
    if (entry.line > 0)
        gotoLine(entry.line);
}

// --- Functions ------------------------------------------------------------------------------

void KestCodeEdit::findNextFunction()
{
    goToAdjacentFunction(true);
}

void KestCodeEdit::findPrevFunction()
{
    goToAdjacentFunction(false);
}

void KestCodeEdit::goToAdjacentFunction(bool next)
{
    int target = -1;
    ClangInterface *clang = editorClangService();
    const QStringList arguments = KestLanguageHost::of(this).compilerArguments(filePath());
    if (clang && !arguments.isEmpty()) {
        // A busy service or a failed parse has not looked at the file: "no next procedure" would
        // be a guess, so nothing is said.
        if (clang->isBusy())
            return;
        const uint32_t unit = askClangServer();
        if (!unit)
            return;
        target = adjacentFunctionLine(functionDefinitionLines(*clang, unit, unitFileName(arguments, this)),
                                      caret_.line, next);
        clang->disposeTranslationUnit(unit);
    }
    if (target >= 0)
        gotoLine(target + 1);
    else
        emit message(QStringLiteral("No next procedure"));
}

void KestCodeEdit::findReferences()
{
    KestLanguageHost::of(this).findReferences(this);
}

void KestCodeEdit::spotlightFind(const QString &text, HistoryManager &results) const
{
    const FilePath file = filePath();
    if (file.isEmpty() || !file.fileName().toLower().contains(text.toLower()))
        return;
    // No line: choosing the link brings the editor forward and leaves its caret where it is.
    Bookmark link(file.absFilePath(), -1, -1, file.fileName(), Bookmark::None);
    link.project = QStringLiteral("Open Editors");
    results.insert(link);
}
