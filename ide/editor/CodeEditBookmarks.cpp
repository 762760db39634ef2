// Per-line markers the user places: coloured bookmarks kept in the line flags and the commands
// that walk them, the marked line where the debugger or a search result points, and the
// breakpoint toggles handed to the breakpoint window.
#include "ide/editor/CodeEdit.h"

#include "kit/KestLinearGradient.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QScrollBar>

#include <algorithm>

int CodeEdit::defaultBookmarkColour()
{
    QString name = QStringLiteral("Green");
    if (EnvironmentSettings *settings = environmentSettings()) {
        // An internal setting: not registered by key, only in the catalogue.
        const QString key = QStringLiteral("Environment/Bookmark Default Fill");
        PropertyValue *value = settings->findSetting(key);
        if (!value)
            value = settings->catalogueSetting(key);
        if (value && !value->value().isEmpty())
            name = value->value();
    }
    for (int preset = 1; preset <= 31; ++preset)
        if (KestLinearGradient::fillName(preset).compare(name, Qt::CaseInsensitive) == 0)
            return preset;
    for (int preset = 1; preset <= 31; ++preset)
        if (KestLinearGradient::fillName(preset) == QLatin1String("Green"))
            return preset;
    return 1;
}

void CodeEdit::setBookmark(int line, int colour)
{
    CodeTextLine *record = buffer_.lineAt(line);
    if (!record)
        return;
    if (colour == 0)
        record->clearBookmark();
    else
        record->setBookmark(colour);
    update(lineRect(line));
}

int CodeEdit::findBookmark(int from, int step) const
{
    for (int line = from; line >= 0 && line < buffer_.lineCount(); line += step)
        if (buffer_.lineAt(line)->flags & CodeTextLine::Bookmark)
            return line;
    return -1;
}

QString CodeEdit::bookmarkedLinesText() const
{
    QStringList lines;
    for (int line = findBookmark(0, 1); line >= 0; line = findBookmark(line + 1, 1))
        lines << QString::number(line + 1);
    return lines.join(QStringLiteral(", "));
}

void CodeEdit::bookmarkToggle(int colour)
{
    const CodeTextLine *record = buffer_.lineAt(caret_.line);
    if (!record)
        return;
    setBookmark(caret_.line, (record->flags & CodeTextLine::Bookmark) ? 0 : colour);
}

void CodeEdit::bookmarkToggle() { bookmarkToggle(defaultBookmarkColour()); }

void CodeEdit::revealLine(int line, bool centre)
{
    if (line >= topLine_ && line < topLine_ + visibleLines_)
        return;
    const int top = centre ? line - visibleLines_ / 2 : (line < topLine_ ? line : line - visibleLines_ + 1);
    topLine_ = std::clamp(top, 0, std::max(0, buffer_.lineCount() - 1));
    const QSignalBlocker blocker(vScroll_);
    vScroll_->setValue(topLine_);
}

void CodeEdit::moveToBookmark(int line, bool dropSelection)
{
    if (line < 0)
        return;
    beginFlaggedEdit(dropSelection ? ClearSelection : 0);
    moveCaret({line, 0});
    revealLine(line, false);
    endEditOperation(RepaintAll);
}

void CodeEdit::bookmarkNext()
{
    int line = findBookmark(caret_.line + 1, 1);
    if (line < 0)
        line = findBookmark(0, 1);
    moveToBookmark(line, true);
}

void CodeEdit::bookmarkPrev()
{
    int line = findBookmark(caret_.line - 1, -1);
    if (line < 0)
        line = findBookmark(buffer_.lineCount() - 1, -1);
    moveToBookmark(line, true);
}

void CodeEdit::bookmarkFirst() { moveToBookmark(findBookmark(0, 1), false); }

void CodeEdit::bookmarkLast() { moveToBookmark(findBookmark(buffer_.lineCount() - 1, -1), false); }

void CodeEdit::bookmarkClearAll()
{
    beginEdit();
    // The colour bits stay; without bit 0 they mean nothing.
    for (int line = 0; line < buffer_.lineCount(); ++line)
        buffer_.lineAt(line)->flags &= ~quint32(CodeTextLine::Bookmark);
    endEditOperation(RepaintAll);
}

void CodeEdit::setMarkedLine(int line)
{
    const int target = line >= 1 ? std::min(line - 1, buffer_.lineCount() - 1) : -1;
    if (target == markedLine_)
        return;
    const int old = markedLine_;
    beginFlaggedEdit(ClearSelection);
    markedLine_ = target;
    if (target >= 0) {
        moveCaret({target, 0});
        revealLine(target, true);
    }
    endEditOperation(RepaintAll);
    if (isVisible()) {
        if (old >= 0)
            repaint(lineRect(old));
        if (target >= 0)
            repaint(lineRect(target));
    }
}

void CodeEdit::toggleBreakpoint()
{
    const int state = lineBreakpointState(caret_.line, buffer_.lineAt(caret_.line), nullptr);
    requestBreakpointState(caret_.line, state == 0 || state == 1 ? 2 : 1);
    update();
}

void CodeEdit::toggleBreakpointEnable()
{
    const int state = lineBreakpointState(caret_.line, buffer_.lineAt(caret_.line), nullptr);
    requestBreakpointState(caret_.line, state == 2 ? 3 : 2);
    update();
}

Bookmark CodeEdit::currentLink() const
{
    const int line = caret().line;
    const QString text = line >= 0 && line < buffer().lineCount() ? buffer().lineText(line).trimmed() : QString();
    return Bookmark(fileName().path(), line + 1, -1, text, Bookmark::None);
}
