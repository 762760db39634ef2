#include "debugger/gui/BreakpointDialogs.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/WildcardPrefix.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

BreakpointDialogBase::BreakpointDialogBase(QWidget *parent, const QString &name, const QString &title,
                                           SymbolicDebuggerInterface *source)
    : KestDialog(parent, name, true), debugger(source)
{
    setWindowTitle(QStringLiteral("Debugger"));
    setTitle(title);
    nameField = new KestLineEdit(this, QStringLiteral("breakpoint-field"));
    list = new KestListView(this, QStringLiteral("breakpoint-choices"));
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    actions = new QComboBox(this);
    actions->setObjectName(QStringLiteral("breakpoint-action"));
    actions->setEnabled(false);
    useHardware = new QCheckBox(QStringLiteral("&Use hardware breakpoint:"), this);
    hardware = new QComboBox(this);
    hardware->setObjectName(QStringLiteral("breakpoint-hardware"));
    hardware->setEnabled(false);
}

void BreakpointDialogBase::finish(QWidget *fieldRow)
{
    QVBoxLayout *layout = mainLayout();
    layout->addWidget(fieldRow);
    layout->addWidget(list, 1);
    if (extraRow)
        layout->addWidget(extraRow);
    auto *actionRow = new QWidget(this);
    auto *actionLayout = new QHBoxLayout(actionRow);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    auto *actionLabel = new QLabel(QStringLiteral("&When breakpoint is hit:"), actionRow);
    actionLabel->setBuddy(actions);
    actionLayout->addWidget(actionLabel);
    actionLayout->addWidget(actions, 1);
    layout->addWidget(actionRow);
    auto *hardwareRow = new QWidget(this);
    auto *hardwareLayout = new QHBoxLayout(hardwareRow);
    hardwareLayout->setContentsMargins(0, 0, 0, 0);
    hardwareLayout->addWidget(useHardware);
    hardwareLayout->addWidget(hardware, 1);
    layout->addWidget(hardwareRow);
    setButtons(Ok | DefaultButton | AcceptButton, Cancel | EscapeButton | RejectButton);

    filter();
    if (debugger)
        actions->addItems(debugger->breakpointActionNames());
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { selectionChanged(item); });
    connect(nameField, &QLineEdit::textChanged, this, &BreakpointDialogBase::filter);
    connect(useHardware, &QCheckBox::toggled, this, &BreakpointDialogBase::toggled);
    connect(actions, &QComboBox::textActivated, this, &BreakpointDialogBase::actionChanged);
    actionChanged(actions->currentText());
}

QStringList BreakpointDialogBase::listedNames() const
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

void BreakpointDialogBase::filter()
{
    const QString pattern = nameField->text().trimmed();
    const QSignalBlocker blocker(list);
    list->clear();
    if (!debugger)
        return;
    const QRegularExpression expression = wildcardPrefixExpression(pattern);
    for (const QString &name : allNames())
        if (pattern.isEmpty() || matchesWildcardPrefix(expression, name))
            new KestListViewItem(list, QStringList{name});
}

void BreakpointDialogBase::selectionChanged(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QSignalBlocker blocker(nameField);
    nameField->setText(item->text(0));
}

void BreakpointDialogBase::actionChanged(const QString &action)
{
    hardware->clear();
    if (debugger)
        hardware->addItems(debugger->hardwareTriggerList(action));
}

void BreakpointDialogBase::toggled(bool on)
{
    hardware->setEnabled(on);
    actions->setEnabled(on);
}

SourceCodeBreakpointDialog::SourceCodeBreakpointDialog(QWidget *parent, SymbolicDebuggerInterface *source)
    : BreakpointDialogBase(parent, QStringLiteral("Source Code Breakpoint Dialog"), QStringLiteral("Break at source line"),
                           source)
{
    list->setHeaderLabels({QString()});
    lines = new QComboBox(this);
    lines->setObjectName(QStringLiteral("breakpoint-line"));
    lines->setEditable(true);
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *fileLabel = new QLabel(QStringLiteral("&Filename"), row);
    fileLabel->setBuddy(nameField);
    auto *lineLabel = new QLabel(QStringLiteral("&Line number"), row);
    lineLabel->setBuddy(lines);
    layout->addWidget(fileLabel);
    layout->addWidget(nameField, 1);
    layout->addWidget(lineLabel);
    layout->addWidget(lines);
    finish(row);
}

QStringList SourceCodeBreakpointDialog::allNames() const
{
    return debugger ? debugger->sourceFileNames(QString()) : QStringList();
}

void SourceCodeBreakpointDialog::selectionChanged(QTreeWidgetItem *item)
{
    if (!item)
        return;
    BreakpointDialogBase::selectionChanged(item);
    lines->clear();
    if (!debugger)
        return;
    QList<int> withCode;
    debugger->linesWithCode(QString(), item->text(0), withCode);
    for (int line : withCode)
        lines->addItem(QString::number(line));
}

ExpressionBreakpointDialog::ExpressionBreakpointDialog(QWidget *parent, SymbolicDebuggerInterface *source, bool isFunction)
    : BreakpointDialogBase(parent, isFunction ? QStringLiteral("Function Breakpoint Dialog") : QStringLiteral("Expression Breakpoint Dialog"),
                           isFunction ? QStringLiteral("Break at function") : QStringLiteral("Break on data breakpoint"), source),
      function(isFunction)
{
    list->setHeaderLabels({QStringLiteral("symbol")});
    list->setSortingEnabled(false);
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("&Expression"), row);
    label->setBuddy(nameField);
    layout->addWidget(label);
    layout->addWidget(nameField, 1);

    triggers = new QComboBox(this);
    triggers->setObjectName(QStringLiteral("breakpoint-trigger"));
    triggers->addItem(QStringLiteral("Default"));
    if (debugger)
        triggers->addItems(debugger->breakpointAccessTypeNames());
    extraRow = new QWidget(this);
    auto *triggerLayout = new QHBoxLayout(extraRow);
    triggerLayout->setContentsMargins(0, 0, 0, 0);
    auto *triggerLabel = new QLabel(QStringLiteral("&Breakpoint trigger type:"), extraRow);
    triggerLabel->setBuddy(triggers);
    triggerLayout->addWidget(triggerLabel);
    triggerLayout->addWidget(triggers, 1);
    finish(row);
}

QStringList ExpressionBreakpointDialog::allNames() const
{
    return debugger ? debugger->globalSymbolNames(QString(), function) : QStringList();
}
