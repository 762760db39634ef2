#include "SearchPages.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "kit/KestLinearGradient.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Shows a breakpoint on one line, as the IDE editor does from the breakpoint window.
class BreakpointPage : public CodeEdit {
public:
    using CodeEdit::CodeEdit;
    int breakpointLine = -1;
    int lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const override
    {
        if (alternative)
            *alternative = false;
        return line == breakpointLine ? 2 : 1;
    }
};

int fill(const char *name)
{
    for (int i = 1; i <= 25; ++i)
        if (KestLinearGradient::fillName(i) == QLatin1String(name))
            return i;
    return 1;
}

void prepare(CodeEdit *editor, CodeEditParser *parser, const QString &sample)
{
    editor->setParser(parser);
    editor->setText(sample);
    editor->setTabSize(4);
    editor->setLineNumberMode(2);
}

} // namespace

void addSearchPages(QStackedWidget *stack, CodeEditParser *parser, const QString &sample)
{
    auto *find = new CodeEdit(stack);
    find->setObjectName(QStringLiteral("find-page"));
    prepare(find, parser, sample);
    FindParameters ticks;
    ticks.findText = QStringLiteral("ticks");
    ticks.flags = FindParameters::MatchCase | FindParameters::WholeWord;
    find->markAll(ticks);
    find->moveCaret({13, 3});
    stack->addWidget(find);
    // The box is placed against the editor's right edge, so it opens once the page has its size.
    QObject::connect(stack, &QStackedWidget::currentChanged, find, [stack, find](int) {
        if (stack->currentWidget() != find || find->incrementalFindBox())
            return;
        find->setSelection({13, 3}, {13, 8});
        find->moveCaret({13, 8});
        find->findIncremental();
    });

    auto *bookmarks = new BreakpointPage(stack);
    bookmarks->setObjectName(QStringLiteral("bookmarks-page"));
    prepare(bookmarks, parser, sample);
    bookmarks->setBookmark(3, fill("Green"));
    bookmarks->setBookmark(8, fill("Red"));
    bookmarks->setBookmark(20, fill("Blue"));
    bookmarks->breakpointLine = 12;
    stack->addWidget(bookmarks);
    // Marked once the page has its size, so the whole sample stays in view.
    QObject::connect(stack, &QStackedWidget::currentChanged, bookmarks, [stack, bookmarks](int) {
        if (stack->currentWidget() == bookmarks && bookmarks->markedLine() < 0)
            bookmarks->setMarkedLine(15);
    });
}

void addReplacePage(QStackedWidget *stack, CodeEditParser *parser, const QString &sample)
{
    // The replace dialog over a selection of three lines, with expressions and case on, so its
    // header sums the options up and the fragment buttons show.
    auto *settings = new EnvironmentSettings(stack);
    settings->setSaveEnabled(false);
    settings->defineSettings();
    settings->findSetting(QStringLiteral("Text Editor/Find/Use RegExp"))->setValue(true);
    settings->findSetting(QStringLiteral("Text Editor/Find/Match Case"))->setValue(true);
    settings->findSetting(QStringLiteral("Text Editor/Find/History"))->setValue(QStringList{QStringLiteral("ticks\\s*=")});
    auto *replace = new CodeEdit(stack);
    replace->setObjectName(QStringLiteral("replace-page"));
    prepare(replace, parser, sample);
    stack->addWidget(replace);
    QObject::connect(stack, &QStackedWidget::currentChanged, replace, [stack, replace, settings](int) {
        if (stack->currentWidget() != replace || replace->findChild<CodeEditFindDialog *>())
            return;
        replace->setSelection({12, 0}, {15, 0});
        replace->moveCaret({15, 0});
        auto *dialog = new CodeEditFindDialog(replace, true, settings, replace, QStringLiteral("find-replace-dialog"),
                                              false, Qt::Dialog);
        dialog->move(replace->mapToGlobal(QPoint(replace->width() - 420, 40)));
        dialog->show();
    });
}
