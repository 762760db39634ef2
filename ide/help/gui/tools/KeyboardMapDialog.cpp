#include "ide/help/gui/tools/KeyboardMapDialog.h"

#include "core/Formatting.h"
#include "ide/commands/KestAction.h"
#include "kit/KestFrame.h"
#include "kit/KestListView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace {

bool listed(const KestAction *command)
{
    const QString name = command->objectName();
    return name != QLatin1String("unnamed") && !name.startsWith(QLatin1Char('('));
}

QString ownText(QObject *object)
{
    QString text;
    if (auto *command = qobject_cast<KestAction *>(object))
        text = command->menuText();
    else if (auto *menu = qobject_cast<QMenu *>(object))
        text = menu->title();
    else if (auto *action = qobject_cast<QAction *>(object))
        text = action->text();
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1String("..."));
    // Menu bar titles carry blanks for spacing.
    return text.trimmed();
}

// The toolkit answers a command without a tip of its own with its text; only a tip that was
// set counts.
bool hasOwnTip(const KestAction *command)
{
    QString plain = command->iconText();
    plain.remove(QLatin1Char('&'));
    QString menu = command->menuText();
    menu.remove(QLatin1Char('&'));
    menu.remove(QLatin1String("..."));
    const QString tip = command->toolTip();
    return !tip.isEmpty() && tip != plain && tip != menu;
}

} // namespace

KeyboardMapDialog::KeyboardMapDialog(QWidget *parent, const QList<KestAction *> &commands, MenuParent menuParent)
    : KestDialog(parent, QStringLiteral("KeyboardMapDialog"), true, QStringLiteral("Keyboard Map Dialog"),
                 QSize(700, 450)),
      m_commands(commands), m_menuParent(std::move(menuParent))
{
    setMinimumSize(700, 450);
    setCaption(QStringLiteral("Keyboard Map"));
    auto *row = new QHBoxLayout(mainFrame());
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    m_list = new KestListView(mainFrame(), QStringLiteral("keyboard-map-listview:flat"));
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setLineWidth(1);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Menu"), QStringLiteral("Keys"),
                             QStringLiteral("Description")});
    m_list->setRootIsDecorated(false);
    m_list->setSortingEnabled(true);
    row->addWidget(m_list);

    auto *buttons = new QHBoxLayout(buttonFrame());
    buttons->setContentsMargins(11, 11, 11, 11);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), buttonFrame());
    m_close->setObjectName(QStringLiteral("keyboard-map-close"));
    m_close->setDefault(true);
    m_report = new QPushButton(QStringLiteral("Report"), buttonFrame());
    m_report->setObjectName(QStringLiteral("keyboard-map-report"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_report);
    connect(m_close, &QPushButton::clicked, this, &KeyboardMapDialog::accept);
    connect(m_report, &QPushButton::clicked, this, &KeyboardMapDialog::generateReport);
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(closeKey, &QShortcut::activated, this, &KeyboardMapDialog::accept);

    fill();
}

QString KeyboardMapDialog::menuPath(QObject *object) const
{
    QObject *parent = m_menuParent && object ? m_menuParent(object) : nullptr;
    if (!parent)
        return QString();
    QString path = menuPath(parent);
    if (!path.isEmpty())
        path += QLatin1String(" > ");
    return path + ownText(object);
}

void KeyboardMapDialog::fill()
{
    for (KestAction *command : std::as_const(m_commands)) {
        if (!command || !listed(command))
            continue;
        const QString name = QStringLiteral("  ") + command->objectName();
        const QString path = menuPath(command);
        const QString tip = command->toolTip();
        const QString alternate = command->alternateAccel().toString(QKeySequence::NativeText);
        if (!alternate.isEmpty())
            new QTreeWidgetItem(m_list, {name, path, alternate, tip});
        new QTreeWidgetItem(m_list, {name, path, command->accel().toString(QKeySequence::NativeText), tip});
    }
    m_list->sortItems(0, Qt::AscendingOrder);
    // Room for every column on the first look; the description takes what is left.
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(true);
    header->resizeSection(0, 210);
    header->resizeSection(1, 250);
    header->resizeSection(2, 100);
}

QString KeyboardMapDialog::reportText() const
{
    QString report;
    for (KestAction *command : std::as_const(m_commands)) {
        if (!command)
            continue;
        const QString name = command->objectName();
        if (name == QLatin1String("unnamed") && !hasOwnTip(command))
            continue;
        report += QStringLiteral("<item name=\"%1\">\n").arg(name);
        report += QStringLiteral("  <menu>%1</menu>\n").arg(htmlEscape(command->menuText()));
        report += QStringLiteral("  <text>%1</text>\n").arg(htmlEscape(command->text()));
        report += QStringLiteral("  <tip>%1</tip>\n").arg(htmlEscape(command->toolTip()));
        report += QStringLiteral("</item>\n");
    }
    return report;
}

void KeyboardMapDialog::generateReport()
{
    QApplication::clipboard()->setText(reportText());
}
