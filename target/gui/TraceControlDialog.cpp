#include "target/gui/TraceControlDialog.h"

#include "kit/KestLineEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bits of the check boxes, in their order.
const unsigned boxBits[4] = {0x01, 0x08, 0x10, 0x20};

}  // namespace

TraceControlDialog::TraceControlDialog(QWidget *parent, unsigned controlWord, bool variableWatches)
    : KestDialog(parent, QStringLiteral("state-storage-control-dialog"), true,
                 QStringLiteral("EEM State Storage Control Dialog")),
      control(controlWord), watchesOffered(variableWatches)
{
    setWindowTitle(QStringLiteral("State Storage"));
    QVBoxLayout *layout = mainLayout();
    const char *titles[4] = {"Enable", "One Shot Mode", "Start On Trigger", "Stop On Trigger"};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(QLatin1String(titles[i]), this);
        boxes[i]->setChecked(control & boxBits[i]);
        layout->addWidget(boxes[i]);
    }
    auto *choices = new QGridLayout;
    auto *modeLabel = new QLabel(QStringLiteral("Store &Mode"), this);
    storeMode = new KestComboBox(this, QStringLiteral("state-storage-mode"));
    storeMode->addItems({QStringLiteral("Triggers"), QStringLiteral("Instructions"),
                         QStringLiteral("Variable watches and Instructions (F5xx only)"), QStringLiteral("Cycles")});
    storeMode->setCurrentIndex(int(control >> 1 & 3));
    modeLabel->setBuddy(storeMode);
    auto *watchesLabel = new QLabel(QStringLiteral("Variable &Watches (F5xx only)"), this);
    watches = new KestComboBox(this, QStringLiteral("state-storage-watches"));
    for (int v = 0; v < 8; ++v)
        watches->addItem(v == 0 ? QStringLiteral("2 watches triggers 0 and 1")
                                : QStringLiteral("%1 watches triggers 0 to %2").arg(2 * (v + 1)).arg(2 * v + 1));
    watches->setCurrentIndex(int(control >> 13 & 7));
    watchesLabel->setBuddy(watches);
    choices->addWidget(modeLabel, 0, 0);
    choices->addWidget(storeMode, 0, 1);
    choices->addWidget(watchesLabel, 1, 0);
    choices->addWidget(watches, 1, 1);
    layout->addLayout(choices);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *applyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton->setDefault(true);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(applyButton, &QPushButton::clicked, this, &TraceControlDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TraceControlDialog::accept()
{
    for (int i = 0; i < 4; ++i)
        control = boxes[i]->isChecked() ? control | boxBits[i] : control & ~boxBits[i];
    control = (control & ~0x6u) | unsigned(storeMode->currentIndex() & 3) << 1;
    control &= ~0xE000u;
    if (watchesOffered)
        control |= unsigned(watches->currentIndex() & 7) << 13;
    KestDialog::accept();
}
