#include "debugger/gui/AutosWindow.h"

#include "core/ParserException.h"
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/shell/DockHost.h"

// ---- Scanning a line

namespace {

// The words of a comment name no variables; a comment left open runs to the end of the line.
QString withoutComments(const QString &line)
{
    QString code;
    for (int i = 0; i < line.size(); ++i) {
        if (line.mid(i, 2) == QLatin1String("//"))
            break;
        if (line.mid(i, 2) == QLatin1String("/*")) {
            const int end = line.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            code += u' ';
            i = end + 1;
            continue;
        }
        code += line.at(i);
    }
    return code;
}

} // namespace

void AutosLineScanner::next()
{
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    tokenStart = position;
    if (position >= text.size()) {
        token = End;
        return;
    }
    const QChar c = text.at(position);
    auto isWord = [this](int at) { return at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == u'_'); };
    if (c.isDigit()) {
        while (position < text.size() && text.at(position).isLetterOrNumber())
            ++position;
        token = Other;
    } else if (c.isLetter() || c == u'_') {
        while (isWord(position))
            ++position;
        token = Ident;
    } else {
        ++position;
        switch (c.unicode()) {
        case '(': token = Open; break;
        case ')': token = Close; break;
        case '.': token = Dot; break;
        case '[': token = OpenBracket; break;
        case ']': token = CloseBracket; break;
        default: token = Other; break;
        }
    }
}

void AutosLineScanner::skipOther()
{
    while (token == Other)
        next();
}

void AutosLineScanner::parseStep()
{
    if (token == Ident) {
        const int start = tokenStart;
        const QString name = text.mid(tokenStart, position - tokenStart);
        next();
        if (token != Open)
            found << name;
        while (token == OpenBracket || token == Dot) {
            if (token == OpenBracket) {
                next();
                parseStep();
                if (token != CloseBracket)
                    break;
                found << text.mid(start, position - start);
                next();
            } else {
                next();
                if (token == Ident) {
                    found << text.mid(start, position - start);
                    next();
                }
            }
        }
        skipOther();
        parseStep();
    } else if (token == Open) {
        next();
        parseStep();
        if (token == Close)
            next();
    } else if (token != End) {
        next();
        skipOther();
    }
}

QStringList AutosLineScanner::expressions()
{
    found.clear();
    position = 0;
    next();
    while (token != End)
        parseStep();
    return found;
}

// ---- The window

AutosWindow::AutosWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName, ShellContext context)
    : VariableWindow(caption, pixmap, commandName, mainWindow, objectName, std::move(context))
{
    auto *view = new WatchVariableView(this, shellContext());
    view->setObjectName(QStringLiteral("autos-list"));
    setView(view, QStringLiteral("No autos"));
}

QString AutosWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockRightMiddle") : QStringLiteral("DockRightMiddle");
}

WatchVariableView *AutosWindow::autosView() const
{
    return static_cast<WatchVariableView *>(variableView());
}

void AutosWindow::refresh()
{
    showStatus();
    WatchVariableView *view = autosView();
    if (!keepRowsFlag)
        view->removeAllRows();
    const int state = dockHostOf(this)->ideState();
    if (state != DockHost::Stopped) {
        keepRowsFlag = false;
        return;
    }
    view->refresh(view->currentFrame());
    keepRowsFlag = false;
    scanCurrentLine();
}

void AutosWindow::reset()
{
    VariableWindow::reset();
    keepRowsFlag = false;
    autosView()->removeAllRows();
}

void AutosWindow::scanCurrentLine()
{
    CodeEdit *editor = qobject_cast<CodeEdit *>(dockHostOf(this)->activeDocument());
    QString line;
    if (currentLineText)
        line = currentLineText();
    else if (editor && editor->caret().line >= 0 && editor->caret().line < editor->lineCount())
        line = editor->buffer().lineText(editor->caret().line);
    WatchVariableView *view = autosView();
    for (VariableViewItem *row : view->topRows())
        ++row->age;
    view->beginUpdate();
    for (const QString &expression : AutosLineScanner(withoutComments(line)).expressions())
        addExpression(expression, editor);
    view->endUpdate();
    for (VariableViewItem *row : view->topRows())
        if (row->age >= 2)
            view->deleteRow(row);
}

void AutosWindow::addExpression(const QString &text, CodeEdit *editor)
{
    const QString expression = text.trimmed();
    if (editor)
        if (CodeEditParser *parser = editor->buffer().parser())
            if (parser->keywords1().contains(expression) || parser->keywords2().contains(expression))
                return;
    WatchVariableView *view = autosView();
    EvaluationContext evaluation;
    evaluation.frame = view->currentFrame();
    view->currentParent = nullptr;
    if (VariableViewItem *existing = view->findItem(expression))
        view->currentParent = existing;
    try {
        view->evaluateInto(evaluation, expression, expression);
        // Seen again: the row starts over, so a variable used on line after line stays.
        if (VariableViewItem *row = view->findItem(expression))
            row->age = 0;
    } catch (const ParserException &) {
    }
    view->currentParent = nullptr;
}
