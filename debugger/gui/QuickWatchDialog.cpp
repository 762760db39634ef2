#include "debugger/gui/QuickWatchDialog.h"

#include "core/ParserException.h"
#include "kit/KestLineEdit.h"

#include <QLabel>
#include <QVBoxLayout>

QuickWatchVariableView::QuickWatchVariableView(QWidget *parent, ShellContext shell, const QString &filePath, int line)
    : WatchVariableView(parent, std::move(shell)), file(filePath), lineNumber(line)
{
}

void QuickWatchVariableView::setExpression(const QString &text)
{
    shown = text;
    removeAllRows();
    const FilePath path = file.isEmpty() ? FilePath() : FilePath(file);
    try {
        Frame *frame = currentFrame();
        if (!frame)
            throw ParserException("(no context to evaluate expression)");
        currentParent = nullptr;
        EvaluationContext evaluation;
        evaluation.frame = frame;
        evaluation.file = path;
        evaluation.line = lineNumber;
        evaluateInto(evaluation, text, text);
    } catch (const ParserException &error) {
        removeAllRows();
        auto *row = new VariableViewItem(this, nullptr);
        row->initialise(path, lineNumber, text, text, ExpressionValue(), QString(), 10, QString(), 0);
        row->clearValueColumns();
        row->setText(1, error.message());
        row->state = VariableViewItem::NotEvaluated;
        forgetIndex();
    }
    currentParent = nullptr;
    if (QTreeWidgetItem *first = topLevelItem(0))
        first->setExpanded(true);
}

QuickWatchDialog::QuickWatchDialog(QWidget *parent, const ShellContext &shell, const QString &filePath, int line)
    : KestDialog(parent, QStringLiteral("Quick Watch Dialog"), true, QStringLiteral("Quick Watch Dialog"), QSize(400, 300))
{
    setWindowTitle(QStringLiteral("Quick Watch"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    field = new KestLineEdit(body, QStringLiteral("quick-watch-expression-edit:flat"));
    auto *expressionLabel = new QLabel(QStringLiteral("&Expression:"), body);
    expressionLabel->setBuddy(field);
    variables = new QuickWatchVariableView(body, shell, filePath, line);
    variables->setObjectName(QStringLiteral("quick-watch-view"));
    variables->setFrameShape(QFrame::StyledPanel);
    auto *valueLabel = new QLabel(QStringLiteral("Current &value:"), body);
    valueLabel->setBuddy(variables);
    layout->addWidget(expressionLabel);
    layout->addWidget(field);
    layout->addSpacing(5);
    layout->addWidget(valueLabel);
    layout->addWidget(variables, 1);
    layout->addSpacing(5);
    mainLayout()->addWidget(body, 1);
    setButtons(0x2412);
    connect(field, &QLineEdit::returnPressed, this, &QuickWatchDialog::updateExpression);
}

void QuickWatchDialog::setExpression(const QString &text)
{
    if (text.isEmpty())
        return;
    field->setText(text);
    field->selectAll();
    variables->setExpression(text);
}

void QuickWatchDialog::updateExpression()
{
    const QString text = field->text().trimmed();
    if (!text.isEmpty())
        setExpression(text);
}
