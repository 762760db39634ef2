#include "target/gui/EEMTriggerSequencerWindow.h"

#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestPopupMenu.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QDomElement>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString stateName(unsigned state)
{
    return QStringLiteral("State%1").arg(state & 3);
}

}  // namespace

// ---- Dialog

SequencerControlDialog::SequencerControlDialog(QWidget *parent, unsigned controlWord, unsigned a, unsigned b,
                                               bool upper, bool counter)
    : KestDialog(parent, QStringLiteral("sequencer-control-dialog"), true, QStringLiteral("EEM Sequencer Control Dialog")),
      control(controlWord), wordA(a), wordB(b)
{
    setWindowTitle(QStringLiteral("Trigger Sequencer"));
    QVBoxLayout *layout = mainLayout();
    enable = new QCheckBox(upper ? QStringLiteral("Enable (Triggers 4-7 Inputs, Trigger 7 Output)")
                                 : QStringLiteral("Enable (Triggers 2-5 Inputs, Trigger 5 Output)"),
                           this);
    reset = new QCheckBox(upper ? QStringLiteral("Enable Trigger 3 As Sequencer Reset")
                                : QStringLiteral("Enable Trigger 1 As Sequencer Reset"),
                          this);
    level = new QCheckBox(QStringLiteral("Enable Level Sensitive Trigger Detection (F5xx only)"), this);
    enable->setChecked(control & 1);
    reset->setChecked(control & 2);
    level->setChecked(control & 4);
    layout->addWidget(enable);
    layout->addWidget(reset);
    layout->addWidget(level);
    auto *table = new QGridLayout;
    const char *titles[] = {"TriggerA", "StateA", "TriggerB", "StateB"};
    for (int f = 0; f < 4; ++f)
        table->addWidget(new QLabel(QLatin1String(titles[f]), this), 0, f + 1);
    const QStringList triggers = EEMTriggerSequencerWindow::triggerNames(upper);
    const QStringList states = {stateName(0), stateName(1), stateName(2), stateName(3)};
    const unsigned bytes = wordB << 16 | (wordA & 0xFFFF);
    for (int s = 0; s < 4; ++s) {
        table->addWidget(new QLabel(stateName(unsigned(s)), this), s + 1, 0);
        const unsigned c = bytes >> (8 * s) & 0xFF;
        const int starts[4] = {int(c >> 2 & 3), int(c & 3), int(c >> 6 & 3), int(c >> 4 & 3)};
        for (int f = 0; f < 4; ++f) {
            auto *box = new KestComboBox(this, QStringLiteral("sequencer-state%1-field%2").arg(s).arg(f));
            box->addItems(f % 2 == 0 ? triggers : states);
            box->setCurrentIndex(starts[f]);
            grid[s * 4 + f] = box;
            table->addWidget(box, s + 1, f + 1);
        }
    }
    layout->addLayout(table);
    auto *actionRow = new QHBoxLayout;
    auto *actionLabel = new QLabel(QStringLiteral("State3 &Action"), this);
    actions = new KestComboBox(this, QStringLiteral("sequencer-action"));
    QStringList names = {QStringLiteral("Stop"), QStringLiteral("Trace"), QStringLiteral("None")};
    if (counter)
        names << QStringLiteral("Counter");
    actions->addItems(names);
    // The dialog is not given the kept action: it always starts at the first.
    actions->setCurrentIndex(0);
    actionLabel->setBuddy(actions);
    actionRow->addWidget(actionLabel);
    actionRow->addWidget(actions, 1);
    layout->addLayout(actionRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *applyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton->setDefault(true);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(applyButton, &QPushButton::clicked, this, &SequencerControlDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SequencerControlDialog::accept()
{
    control = (control & ~7u) | (enable->isChecked() ? 1u : 0u) | (reset->isChecked() ? 2u : 0u)
              | (level->isChecked() ? 4u : 0u);
    unsigned bytes[4];
    for (int s = 0; s < 4; ++s)
        bytes[s] = unsigned(grid[s * 4]->currentIndex()) << 2 | unsigned(grid[s * 4 + 1]->currentIndex())
                   | unsigned(grid[s * 4 + 2]->currentIndex()) << 6 | unsigned(grid[s * 4 + 3]->currentIndex()) << 4;
    wordA = bytes[1] << 8 | bytes[0];
    wordB = bytes[3] << 8 | bytes[2];
    actionText = actions->currentText();
    KestDialog::accept();
}

// ---- Window

EEMTriggerSequencerWindow::EEMTriggerSequencerWindow(const QString &caption, const QPixmap &pixmap,
                                                     const QString &commandName, QWidget *mainWindow,
                                                     const QString &objectName, EEMTargetSource source)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this)),
      target(std::move(source))
{
    list->setObjectName(QStringLiteral("eem-sequencer-list"));
    list->setHeaderLabels({QStringLiteral("State"), QStringLiteral("TriggerA"), QStringLiteral("StateA"),
                           QStringLiteral("TriggerB"), QStringLiteral("StateB")});
    list->setRootIsDecorated(false);
    list->setSorting(-1);
    list->header()->setSectionsClickable(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        onContextMenuRequested(list->itemAt(point), list->viewport()->mapToGlobal(point),
                               list->header()->logicalIndexAt(point.x()));
    });
}

QString EEMTriggerSequencerWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QStringList EEMTriggerSequencerWindow::triggerNames(bool upper)
{
    return upper ? QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}
                 : QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
}

bool EEMTriggerSequencerWindow::hasSequencer() const
{
    MSP430JTAGMonitorInterface *device = jtag();
    return device && device->deviceValue(48);
}

QString EEMTriggerSequencerWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

void EEMTriggerSequencerWindow::refresh()
{
    list->clear();
    if (!hasSequencer())
        return;
    MSP430JTAGMonitorInterface *device = jtag();
    const uint32_t controlNow = device->readEEMRegister(0xA6);
    const uint32_t a = device->readEEMRegister(0xA0);
    const uint32_t b = device->readEEMRegister(0xA2);
    const unsigned current = controlNow >> 8 & 3;
    const QStringList names = triggerNames(device->deviceValue(35) > 7);
    const unsigned bytes[4] = {a & 0xFF, a >> 8 & 0xFF, b & 0xFF, b >> 8 & 0xFF};
    QTreeWidgetItem *previous = nullptr;
    for (unsigned s = 0; s < 4; ++s) {
        const unsigned c = bytes[s];
        auto *row = new KestListViewItem(list, previous);
        row->setText(0, stateName(s) + (s == current ? QStringLiteral("(*)") : QString()));
        row->setText(1, names[int(c >> 2 & 3)]);
        row->setText(2, stateName(c & 3));
        row->setText(3, names[int(c >> 6 & 3)]);
        row->setText(4, stateName(c >> 4 & 3));
        previous = row;
    }
}

void EEMTriggerSequencerWindow::apply()
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device)
        return;
    device->configureSequencer(control, wordA, wordB, actionText);
    control = device->readEEMRegister(0xA6);
    wordA = device->readEEMRegister(0xA0);
    wordB = device->readEEMRegister(0xA2);
}

void EEMTriggerSequencerWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    if (hasSequencer())
        apply();
}

void EEMTriggerSequencerWindow::showSequencerControlDialog()
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device)
        return;
    SequencerControlDialog dialog(this, control, wordA, wordB, device->deviceValue(35) > 7, device->deviceValue(47) != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    control = dialog.controlWord();
    actionText = dialog.action();
    wordA = dialog.nextStateWordA();
    wordB = dialog.nextStateWordB();
    apply();
}

void EEMTriggerSequencerWindow::onContextMenuRequested(QTreeWidgetItem *, const QPoint &point, int)
{
    KestPopupMenu menu(list, QStringLiteral("eem-sequencer-menu"));
    QAction *controlItem = menu.addAction(QStringLiteral("Sequencer Control..."));
    QAction *resetItem = menu.addAction(QStringLiteral("Reset Sequencer"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Refresh"));
    QAction *picked = menu.exec(point);
    if (!picked)
        return;
    if (picked == controlItem)
        showSequencerControlDialog();
    else if (picked == resetItem)
        apply();
    refresh();
}

void EEMTriggerSequencerWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement sequencer = document.createElement(QStringLiteral("EEMTriggers"));
    sequencer.setAttribute(QStringLiteral("seqnxtstate0"), QString::number(wordA));
    sequencer.setAttribute(QStringLiteral("seqnxtstate1"), QString::number(wordB));
    sequencer.setAttribute(QStringLiteral("seq_ctl"), QString::number(control));
    sequencer.setAttribute(QStringLiteral("seqaction"), actionText);
    element.appendChild(sequencer);
}

void EEMTriggerSequencerWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    const QDomElement sequencer = element.firstChildElement(QStringLiteral("EEMTriggers"));
    if (sequencer.isNull())
        return;
    wordA = sequencer.attribute(QStringLiteral("seqnxtstate0")).toUInt();
    wordB = sequencer.attribute(QStringLiteral("seqnxtstate1")).toUInt();
    control = sequencer.attribute(QStringLiteral("seq_ctl")).toUInt();
    actionText = sequencer.attribute(QStringLiteral("seqaction"));
}
