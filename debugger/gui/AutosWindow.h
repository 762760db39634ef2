// The autos window: the expressions of the source line under the caret of the active code
// editor, so that stepping shows the variables the current line works with. A row stays for the
// stop after its line and goes at the next one unless its expression is seen again.
#pragma once

#include "debugger/gui/WatchWindow.h"
#include "ide/shell/DebugWindows.h"

#include <functional>

class CodeEdit;

// The scan of one line: identifiers, member and index chains, but not the names of calls.
class AutosLineScanner {
public:
    explicit AutosLineScanner(QString line) : text(std::move(line)) {}
    // Every expression found, in the order found.
    QStringList expressions();

private:
    enum Kind { End, Other, Ident, Open, Close, Dot, OpenBracket, CloseBracket };
    void next();
    void skipOther();
    void parseStep();

    QString text;
    int position = 0;
    Kind token = End;
    int tokenStart = 0;
    QStringList found;
};

class AutosWindow : public VariableWindow, public AutosWindowInterface {
    Q_OBJECT
public:
    AutosWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                const QString &objectName, ShellContext context);

    QString defaultDockSite(const QString &perspective) const override;
    WatchVariableView *autosView() const;
    bool keepsRows() const { return keepRowsFlag; }
    // The line scanned when no editor is given (tests); empty uses the active code editor.
    std::function<QString()> currentLineText;

    // Called after every stop: the rows of the last line stay for this one.
    void keepRows() { keepRowsFlag = true; }
    void markForUpdate() override { keepRows(); }

public slots:
    void refresh() override;
    void reset() override;

private:
    void scanCurrentLine();
    void addExpression(const QString &text, CodeEdit *editor);

    bool keepRowsFlag = false;
};
