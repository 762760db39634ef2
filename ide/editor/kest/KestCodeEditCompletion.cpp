// Code completion and signature suggestions of the IDE editor: a request to the clang service
// for the identifier before the caret, polled from the completion timer, collated with the code
// templates and shown in the suggestion popup, whose keys the editor forwards.
#include "ide/editor/kest/KestCodeEdit.h"

#include "ide/editor/CodeEditRecovery.h"
#include "ide/editor/EditorPopups.h"
#include "ide/editor/SuggestionItem.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/SuggestionPopup.h"
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/PopupPlacement.h"
#include "ide/language/ClangInterface.h"
#include "properties/EnvironmentSettings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <cstddef>

// The editor's unsaved-file table is handed to the service as it is.
static_assert(sizeof(UnsavedFile) == sizeof(ClangUnsavedFile));
static_assert(offsetof(UnsavedFile, contents) == offsetof(ClangUnsavedFile, Contents));
static_assert(offsetof(UnsavedFile, length) == offsetof(ClangUnsavedFile, Length));

// At most one suggestion popup exists in the process; the editors' registry keeps it, so the
// main window can close it whatever editor it belongs to.
SuggestionPopup *KestCodeEdit::suggestionPopup()
{
    return qobject_cast<SuggestionPopup *>(::suggestionPopup());
}

CompletionRequest &KestCodeEdit::completionRequest()
{
    if (!completionRequest_)
        completionRequest_ = new CompletionRequest(completionTimer, this);
    return *completionRequest_;
}

void KestCodeEdit::findSuggestions()
{
    ClangInterface *clang = editorClangService();
    if (!clang || !includeFileInCodeCompletion() || clang->isBusy() || completionTimer->isActive())
        return;
    // Empty outside every project and where indexing is inhibited.
    const QStringList arguments = KestLanguageHost::of(this).compilerArguments(filePath());
    if (arguments.isEmpty())
        return;
    requestLine = caret_.line;
    requestColumn = caret_.column;
    const CompletionContext context = completionContextAt(buffer().lineText(caret_.line), caret_.column);
    suggestionSet.prefix = context.prefix;
    suggestionSet.memberContext = context.memberContext;
    suggestionSet.requestLine = requestLine;
    suggestionSet.requestColumn = requestColumn;
    if (!context.wantsRequest()) {
        suggestionSet.clearResults();
        presentSuggestions();
        return;
    }
    unsigned count = 0;
    const UnsavedFile *unsaved = collectUnsavedFiles(this, &count);
    completionRequest().start(*clang, arguments, reinterpret_cast<const ClangUnsavedFile *>(unsaved), int(count),
                              arguments.last(), caret_.line + 1, context.requestColumn + 1, context.prefix,
                              context.memberContext,
                              environmentSettingFlag(EnvironmentSettings::TextEditorPreprocessorDefinitionSuggestions,
                                                     false));
    freeUnsavedFiles();
}

void KestCodeEdit::pollCodeCompletion()
{
    if (!completionRequest().poll())
        return;
    ClangInterface *clang = editorClangService();
    if (clang && (caret_.line != requestLine || caret_.column != requestColumn)) {
        findSuggestions();
        return;
    }
    completionAnswered_ = clang != nullptr;
    presentSuggestions();
    completionAnswered_ = false;
    CompletionRequest::disposeUnit(clang);
}

void KestCodeEdit::collateSuggestions()
{
    suggestionSet.clearResults();
    ClangInterface *clang = editorClangService();
    if (clang && completionAnswered_) {
        const bool spaceBeforeParens =
            environmentSettingText(EnvironmentSettings::TextEditorFormattingSpaceBeforeParens, "")
            == QLatin1String("Always");
        collateClangSuggestions(*clang, suggestionSet, spaceBeforeParens);
    }
    if (environmentSettingFlag(EnvironmentSettings::TextEditorTemplateSuggestions, false)) {
        const int minimum =
            environmentSettingText(EnvironmentSettings::TextEditorTemplateSuggestionsCharacters, "2").toInt();
        const QString before = buffer().lineText(caret_.line).left(caret_.column);
        addTemplateSuggestions(suggestionSet, before, KestLanguageHost::of(this).codeTemplates(),
                               std::max(minimum, 1));
    }
}

void KestCodeEdit::presentSuggestions()
{
    hideCompletionPopup();
    collateSuggestions();
    if (suggestionSet.isEmpty())
        return;
    sortSuggestions(suggestionSet);
    auto *popup = new SuggestionPopup(this);
    setSuggestionPopup(popup);
    for (const Bookmark &diagnostic : std::as_const(suggestionSet.diagnostics))
        popup->addDiagnostic(diagnostic);
    if (!suggestionSet.signatures.isEmpty()) {
        popup->setSignatures(suggestionSet.signatures);
        popup->showSignature(0);
    }
    for (const CollatedSuggestion &item : std::as_const(suggestionSet.items))
        popup->addSuggestion(item);
    const int preselected = preselectedSuggestion(suggestionSet.items, suggestionSet.prefix);
    if (preselected >= 0) {
        popup->completionList()->setCurrentRow(preselected);
        popup->completionList()->item(preselected)->setSelected(true);
    }
    popup->arrange();

    // Under the start of the identifier being typed.
    const QString line = buffer().lineText(caret_.line);
    int start = std::min(caret_.column, int(line.size()));
    while (start > 0 && isSuggestionWordCharacter(line[start - 1]))
        --start;
    const int x = textLeft() + columnX(toScreenPosition({caret_.line, start})) - 1;
    const QRect caretLine = lineRect(caret_.line);
    const QPoint below = mapToGlobal(QPoint(x, caretLine.bottom() + 1));
    const int lineTop = mapToGlobal(caretLine.topLeft()).y();
    QScreen *screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(below, popup->sizeHint());
    const QSize preferred = popup->sizeHint();
    QRect place = placeSuggestionPopup(available, below, lineTop, preferred);
    popup->setGeometry(place);
    if (popup->width() > preferred.width() && popup->geometry().right() > available.right())
        popup->move(available.right() - popup->width() + 1, popup->y());
    popup->show();
    setFocus();
}

bool KestCodeEdit::completionPopupShown() const
{
    SuggestionPopup *popup = suggestionPopup();
    return popup && popup->parentWidget() == this && popup->isVisible();
}

void KestCodeEdit::hideCompletionPopup()
{
    hideSuggestionPopup(false);
}

void KestCodeEdit::fadeCompletionPopup()
{
    if (SuggestionPopup *popup = suggestionPopup())
        popup->setWindowOpacity(0.15);
}

bool KestCodeEdit::completionPopupKey(QKeyEvent *event)
{
    SuggestionPopup *popup = suggestionPopup();
    if (!popup)
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                            key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
                            key == Qt::Key_Return || key == Qt::Key_Enter;
    if (navigation && mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Up:
        popup->cursorUp();
        return true;
    case Qt::Key_Down:
        popup->cursorDown();
        return true;
    case Qt::Key_PageUp:
        popup->pageUp();
        return true;
    case Qt::Key_PageDown:
        popup->pageDown();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!popup->hasSelection())
            return false;
        key == Qt::Key_Home ? popup->home() : popup->end();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const SuggestionBoxText *entry = popup->selectedSuggestion();
        if (!entry)
            return false;
        const CollatedSuggestion chosen = entry->item();
        hideCompletionPopup();
        SuggestionItem item;
        item.text = chosen.text;
        item.label = chosen.label;
        item.insertion = chosen.insertion;
        item.prefixLength = chosen.prefixLength;
        item.suffixLength = chosen.suffixLength;
        item.icon = suggestionIcon(chosen.icon);
        if (expandTemplate(item))
            showSuggestions();
        return true;
    }
    default:
        return false;
    }
}
