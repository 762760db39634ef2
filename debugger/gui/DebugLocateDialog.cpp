#include "debugger/gui/DebugLocateDialog.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/DebugSearchPathDialog.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>

namespace {

class ReadOnlyColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

} // namespace

DebugLocateDialog::DebugLocateDialog(SymbolicDebuggerInterface *debugger, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint), session(debugger)
{
    setObjectName(QStringLiteral("debug-locate-dialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Debug Locate"));
    resize(450, 350);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    list = new KestListView(this);
    list->setObjectName(QStringLiteral("debug-locate-list"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Register"), QStringLiteral("Value")});
    list->header()->setStretchLastSection(true);
    list->setSortingEnabled(false);
    list->setRootIsDecorated(false);
    // Only the value column is edited.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    list->setItemDelegateForColumn(0, new ReadOnlyColumn(list));
    auto *values = new QStyledItemDelegate(list);
    list->setItemDelegateForColumn(1, values);
    connect(values, &QAbstractItemDelegate::closeEditor, this, [this] { editorJustClosed = true; });
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(100);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DebugLocateDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DebugLocateDialog::reject);

    if (!session)
        return;
    EvaluationContext context;
    context.frame = session->frame(0);
    for (const QString &name : session->registerNames()) {
        ExpressionValue value;
        QString text;
        try {
            if (session->evaluate(context, QStringLiteral("@") + name, value)) {
                value.resolve();
                text = value.toString(16);
            }
        } catch (const ParserException &) {
            // A register the debugger cannot read is listed without a value.
        }
        auto *row = new QTreeWidgetItem(list, {name, text});
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

void DebugLocateDialog::keyPressEvent(QKeyEvent *event)
{
    // The Return that ends an edit of a value must not press OK as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && std::exchange(editorJustClosed, false)) {
        event->accept();
        return;
    }
    editorJustClosed = false;
    QDialog::keyPressEvent(event);
}

std::vector<std::uint64_t> DebugLocateDialog::values() const
{
    std::vector<std::uint64_t> result;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QByteArray text = list->topLevelItem(i)->text(1).trimmed().toLatin1();
        char *end = nullptr;
        const unsigned long long value = std::strtoull(text.constData(), &end, 0);
        result.push_back(text.isEmpty() || end == text.constData() ? 0 : std::uint64_t(value));
    }
    return result;
}

void DebugLocateDialog::accept()
{
    if (session)
        session->callStackFromRegisters(values());
    QDialog::accept();
}

bool DebugDialogs::locate(QWidget *parent)
{
    DebugLocateDialog dialog(dockHostOf(parent)->currentDebugger(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DebugDialogs::editSearchPaths(QWidget *parent, QStringList &globalPath, QStringList &sessionPath,
                                   PathMap &fileMap, bool &useMatchingRootDirectories)
{
    DebugSearchPathDialog dialog(globalPath, sessionPath, fileMap, useMatchingRootDirectories, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    globalPath = dialog.globalPath();
    sessionPath = dialog.sessionPath();
    fileMap = dialog.fileMap();
    useMatchingRootDirectories = dialog.useMatchingRootDirectories();
    return true;
}
