// Searching one document: the find engine behind every find command, find next and previous
// (with the stored options or the selected word), replace next and replace all, marking every
// matching line with a bookmark, the find dialogs and the incremental box with its count.
#include "ide/editor/CodeEdit.h"

#include "core/SearchPattern.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "ide/editor/CodeEditFindMethodDialog.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditSearch.h"
#include "ide/editor/core/KeystrokeMacro.h"
#include "kit/KitHost.h"
#include "properties/EnvironmentSettings.h"
#include "properties/FindOptions.h"
#include "properties/PropertyValue.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString notFoundText(const QString &text) { return QStringLiteral("Can't find '%1'").arg(text); }

QString countText(int count, const char *verb)
{
    return count == 1 ? QStringLiteral("1 occurrence has been %1.").arg(QLatin1String(verb))
                      : QStringLiteral("%1 occurrences have been %2.").arg(count).arg(QLatin1String(verb));
}

} // namespace

FindParameters CodeEdit::currentFindParameters()
{
    FindParameters parameters;
    if (EnvironmentSettings *settings = environmentSettings())
        settings->currentFindOptions(parameters);
    parameters.fileTypes = QStringLiteral("*.*");
    return parameters;
}

CodeEditFindDialog *CodeEdit::openFindDialog() const { return findDialog_.data(); }
CodeEditFindIncrementalDialog *CodeEdit::incrementalFindBox() const { return incrementalBox_.data(); }

const FindParameters &CodeEdit::lastSearch() { return CodeEditShared::of().lastSearch; }
const QRegularExpression &CodeEdit::searchHighlight() { return CodeEditShared::of().searchHighlight; }
void CodeEdit::setBookmarkAdder(BookmarkAdder adder) { CodeEditShared::of().bookmarkAdder = adder; }

void CodeEdit::setSearchHighlight(const QString &pattern, bool isRegularExpression, bool matchCase)
{
    CodeEditShared::of().searchHighlight =
        pattern.isEmpty() ? QRegularExpression()
                          : buildSearchRegExp(pattern, isRegularExpression, matchCase).expression();
}

void CodeEdit::addFindHistory(const QString &text)
{
    EnvironmentSettings *settings = environmentSettings();
    PropertyValue *value = settings ? settings->findSetting(QStringLiteral("Text Editor/Find/History")) : nullptr;
    if (!value || text.isEmpty())
        return;
    QStringList list = value->toStringList();
    list.removeAll(text);
    list.prepend(text);
    value->setValue(list.mid(0, 10));
}

bool CodeEdit::find(CodeBufferPosition position, const QString &text, const FindParameters &p)
{
    beginFlaggedEdit(RepaintAll);
    CodeBufferPosition start = position;
    if (!(p.flags & FindParameters::FromPosition) && hasSelection())
        start.column = selection_.begin().column + ((p.flags & FindParameters::Backwards) ? -1 : 1);
    start.line = std::min(start.line, buffer_.lineCount());
    const bool report = p.flags & FindParameters::ReportStatus;
    if (report)
        emit message(QStringLiteral("Ready"));
    lastExpression_ = std::make_shared<SearchRegExp>(makeSearchRegExp(text, p));
    shared_->searchHighlight = lastExpression_->expression();
    shared_->lastSearch = p;
    shared_->lastSearch.findText = text;
    if (!lastExpression_->isValid()) {
        // A broken expression finds nothing; it is reported the same way.
        if (report)
            emit error(notFoundText(text));
        endEdit();
        return false;
    }
    const CodeSearchResult result = searchBuffer(buffer_, start, *lastExpression_, p.flags);
    if (result.wrapped && report)
        emit note((p.flags & FindParameters::Backwards) ? QStringLiteral("Passed the start of file")
                                                        : QStringLiteral("Passed the end of file"));
    if (!result.found) {
        if (result.exhausted && report)
            emit error(notFoundText(text));
        endEdit();
        return false;
    }
    setSelection(result.begin, result.end);
    moveCaret(result.end);
    revealLine(result.end.line, true);
    endEdit();
    return true;
}

void CodeEdit::findNext()
{
    FindParameters p = currentFindParameters();
    p.flags = (p.flags | FindParameters::ReportStatus | FindParameters::WrapAround) & ~quint32(FindParameters::FromPosition);
    p.flags &= ~quint32(FindParameters::Backwards);
    beginFindEdit(true);
    find(caret_, p.findText, p);
    endEdit();
}

void CodeEdit::findPrev()
{
    FindParameters p = currentFindParameters();
    p.flags = (p.flags | FindParameters::ReportStatus | FindParameters::WrapAround | FindParameters::Backwards)
              & ~quint32(FindParameters::FromPosition);
    beginFindEdit(true);
    find(caret_, p.findText, p);
    endEdit();
}

QString CodeEdit::selectedTextOrWord(bool *fromSelection)
{
    if (hasSelection() && selection_.anchor.line == selection_.end.line && selection_.anchor != selection_.end) {
        if (fromSelection)
            *fromSelection = true;
        return buffer_.orderedText(selection_.anchor, selection_.end);
    }
    if (fromSelection)
        *fromSelection = false;
    const QString text = buffer_.lineText(caret_.line);
    int begin = std::min(caret_.column, int(text.size()));
    int end = begin;
    widenToWord(text, begin, end);
    return text.mid(begin, end - begin);
}

void CodeEdit::findSelected(bool upward)
{
    if (!hasSelection())
        selectWord();
    if (!hasSelection())
        return;
    const QString text = buffer_.orderedText(selection_.anchor, selection_.end);
    FindParameters p;
    p.flags = FindParameters::MatchCase | FindParameters::ReportStatus | FindParameters::WrapAround
              | (upward ? quint32(FindParameters::Backwards) : 0u);
    p.findText = text;
    p.fileTypes = QStringLiteral("*.*");
    beginFindEdit(true);
    find(caret_, text, p);
    endEdit();
    addFindHistory(text);
}

void CodeEdit::findNextSelected() { findSelected(false); }
void CodeEdit::findPrevSelected() { findSelected(true); }

void CodeEdit::runFindDialog(int mode)
{
    if (findDialog_)
        return;
    auto *dialog = new CodeEditFindDialog(this, mode == 1, environmentSettings(), this, QStringLiteral("find-dialog"),
                                          true, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                    | Qt::WindowCloseButtonHint);
    findDialog_ = dialog;
    connect(dialog, &CodeEditFindDialog::findNext, this, &CodeEdit::findNext);
    connect(dialog, &CodeEditFindDialog::findPrev, this, &CodeEdit::findPrev);
    connect(dialog, &CodeEditFindDialog::replace, this, &CodeEdit::replaceNext);
    connect(dialog, &CodeEditFindDialog::markAll, this, qOverload<>(&CodeEdit::markAll));
    connect(dialog, &CodeEditFindDialog::replaceAll, this, qOverload<>(&CodeEdit::replaceAll));
    dialog->activateWindow();
    dialog->focusFindField();
    dialog->exec();
    delete dialog;
}

void CodeEdit::find()
{
    if (kitControlKeyHeld(this))
        findIncremental();
    else
        findDialog();
}

void CodeEdit::findDialog() { runFindDialog(0); }
void CodeEdit::replace() { runFindDialog(1); }

void CodeEdit::replaceNext()
{
    FindParameters p = currentFindParameters();
    p.flags |= FindParameters::ReportStatus | FindParameters::WrapAround;
    // Only a selection that is a match of the pattern is replaced; anything else would be a
    // surprise. Otherwise this just finds the next match.
    if (hasSelection() && canModify() && !p.findText.isEmpty()) {
        const CodeBufferPosition begin = selection_.begin(), end = selection_.finish();
        const QString selected = buffer_.text(begin, end);
        SearchRegExp expression = makeSearchRegExp(p.findText, p);
        QString matched;
        const bool matches = begin.line == end.line && expression.isValid()
                             && findPatternMatch(expression, buffer_.lineText(begin.line), begin.column, true,
                                                 p.flags & FindParameters::WholeWord, matched)
                                    == begin.column
                             && matched == selected;
        if (matches) {
            QString replacement = p.replaceText;
            if (p.flags & FindParameters::Regexp)
                expandBackReferences(expression, replacement);
            beginEdit();
            replaceText(begin, selected, replacement, true);
            selection_.clear();
            endEdit();
        }
    }
    beginFlaggedEdit(RepaintAll);
    find(caret_, p.findText, p);
    endEdit();
}

bool CodeEdit::findSelectionRange(CodeBufferPosition &begin, CodeBufferPosition &end) const
{
    if (findDialog_ && findDialog_->replaceInSelection() && hasSelection()) {
        begin = selection_.begin();
        end = selection_.finish();
        return true;
    }
    begin = {0, 0};
    end = buffer_.endPosition();
    return false;
}

bool CodeEdit::prepareRangeSearch(const FindParameters &p, SearchRegExp &expression, CodeBufferPosition &begin,
                                  CodeBufferPosition &end, bool *selectionOnly)
{
    // An empty pattern does nothing and says nothing.
    if (p.findText.isEmpty())
        return false;
    expression = makeSearchRegExp(p.findText, p);
    if (!expression.isValid()) {
        emit error(notFoundText(p.findText));
        return false;
    }
    const bool inSelection = findSelectionRange(begin, end);
    if (selectionOnly)
        *selectionOnly = inSelection;
    return true;
}

void CodeEdit::replaceAll() { replaceAll(currentFindParameters()); }

void CodeEdit::replaceAll(const FindParameters &p)
{
    SearchRegExp expression;
    CodeBufferPosition begin, end;
    bool selectionOnly = false;
    if (!prepareRangeSearch(p, expression, begin, end, &selectionOnly) || !canModify())
        return;
    beginEdit();
    const int count = replaceAllInRange(*this, begin, end, expression, p.replaceText, p.flags & FindParameters::Regexp,
                                        p.flags & FindParameters::WholeWord);
    endEditOperation(selectionOnly ? RepaintAll : RepaintAll | ClearSelection);
    emit message(countText(count, "replaced"));
}

void CodeEdit::markAll() { markAll(currentFindParameters()); }

void CodeEdit::markAll(const FindParameters &p)
{
    SearchRegExp expression;
    CodeBufferPosition begin, end;
    if (!prepareRangeSearch(p, expression, begin, end, nullptr))
        return;
    beginEdit();
    const std::vector<int> lines = matchingLines(buffer_, begin, end, expression, p.flags & FindParameters::WholeWord);
    const int colour = defaultBookmarkColour();
    for (int line : lines) {
        if (shared_->bookmarkAdder)
            shared_->bookmarkAdder(this, line, colour);
        else
            setBookmark(line, colour);
    }
    endEditOperation(RepaintAll);
    emit message(countText(int(lines.size()), "marked"));
}

void CodeEdit::markAllSelected()
{
    bool fromSelection = false;
    const QString text = selectedTextOrWord(&fromSelection);
    if (text.isEmpty())
        return;
    FindParameters p;
    p.findText = text;
    p.fileTypes = QStringLiteral("*.*");
    p.flags = FindParameters::MatchCase | (fromSelection ? 0u : quint32(FindParameters::WholeWord));
    markAll(p);
}

void CodeEdit::findIncremental()
{
    if (KeystrokeMacro::state() == KeystrokeMacro::Recording)
        return;
    if (incrementalBox_)
        incrementalBox_->close();
    incrementalBox_ = new CodeEditFindIncrementalDialog(this, environmentSettings(), this,
                                                        QStringLiteral("incremental-find"),
                                                        Qt::Popup | Qt::FramelessWindowHint);
    incrementalBox_->setAttribute(Qt::WA_DeleteOnClose);
    incrementalBox_->move(mapToGlobal(QPoint(width() - 380, 0)));
    incrementalBox_->setFixedWidth(350);
    if (!hasSelection())
        selectWord();
    const bool oneLine = hasSelection() && selection_.anchor.line == selection_.end.line;
    const QString text = oneLine ? selectedTextOrWord() : QString();
    if (!text.isEmpty())
        incrementalBox_->setText(text);
    hideCompletionPopup();
    incrementalBox_->show();
    incrementalBox_->setFocus();
}

int CodeEdit::countOccurrences(const QString &text) const
{
    return ::countOccurrences(buffer_, text, {0, 0}, nullptr);
}

int CodeEdit::occurrenceIndex(const QString &text) const
{
    int before = 0;
    ::countOccurrences(buffer_, text, hasSelection() ? selection_.begin() : caret_, &before);
    return before + 1;
}

void CodeEdit::setLastSearch(const FindParameters &parameters)
{
    CodeEditShared::of().lastSearch = parameters;
    setSearchHighlight(parameters.findText, false, false);
}

void CodeEdit::setGoToChooserOpener(GoToChooserOpener opener) { CodeEditShared::of().goToChooserOpener = opener; }

void CodeEdit::openGoToChooser(GoToChooserMode mode)
{
    if (KeystrokeMacro::state() == KeystrokeMacro::Recording)
        return;
    hideCompletionPopup();
    // Where the incremental-find box sits: 350 wide, its right edge 30 pixels in, at the top.
    if (shared_->goToChooserOpener) {
        shared_->goToChooserOpener(this, mode, QRect(width() - 30 - 350, 0, 350, 0));
        return;
    }
    auto *chooser = new CodeEditFindMethodDialog(mode == GoToFunction, this, this, QStringLiteral("find-method"),
                                                 Qt::Popup | Qt::Tool | Qt::FramelessWindowHint);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->move(mapToGlobal(QPoint(width() - 380, 0)));
    chooser->setFixedWidth(350);
    chooser->show();
    chooser->setFocus();
    chooser->start();
}

QList<MatchData> CodeEdit::goToChooserEntries(GoToChooserMode mode)
{
    QList<MatchData> entries;
    if (mode != GoToIncludeFile)
        return entries;
    for (int line = 0; line < buffer_.lineCount(); ++line) {
        const QString text = buffer_.lineText(line).simplified();
        if (!text.startsWith(QLatin1String("#include")))
            continue;
        MatchData entry;
        entry.text = text;
        entry.detail = buffer_.lineText(line);
        entry.line = line + 1;
        entries.append(entry);
    }
    return entries;
}

void CodeEdit::goToChooserEntryChosen(GoToChooserMode mode, const MatchData &entry)
{
    if (mode == GoToFunction && entry.line > 0)
        gotoLine(entry.line, entry.detail);
}

void CodeEdit::findMethod() { openGoToChooser(GoToFunction); }
void CodeEdit::findInclude() { openGoToChooser(GoToIncludeFile); }

void CodeEdit::help()
{
    emit help(selectedTextOrWord());
}

void CodeEdit::setSearchHighlight(const QString &text)
{
    setSearchHighlight(text, false, true);
    update();
}

