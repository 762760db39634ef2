#include "target/gui/ClockControlDialog.h"

#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bits past 31 wrap around.
unsigned bitOf(int i)
{
    return 1u << (unsigned(i) % 32);
}

}  // namespace

ClockControlDialog::ClockControlDialog(QWidget *parent, unsigned generalWord, unsigned moduleWord,
                                       MSP430JTAGMonitorInterface *target)
    : KestDialog(parent, QStringLiteral("clock-control-dialog"), true, QStringLiteral("EEM Clock Control Dialog")),
      general(generalWord), module(moduleWord), list(new KestListView(this)), device(target)
{
    setWindowTitle(QStringLiteral("Clock Control"));
    list->setObjectName(QStringLiteral("clock-control-list"));
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->setSorting(-1);
    mainLayout()->addWidget(list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *applyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto *resetButton = new QPushButton(QStringLiteral("Reset"), this);
    applyButton->setDefault(true);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(resetButton);
    mainLayout()->addLayout(buttons);
    connect(applyButton, &QPushButton::clicked, this, &ClockControlDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(resetButton, &QPushButton::clicked, this, &ClockControlDialog::reset);
    fill();
}

ClockControlDialog::~ClockControlDialog() = default;

void ClockControlDialog::fill()
{
    list->clear();
    generalItems.clear();
    moduleItems.clear();
    moduleOffered = false;
    const int kind = device ? int(device->deviceValue(16)) : 0;
    if (kind != 1 && kind != 2)
        return;
    auto group = [this](const QString &title, QTreeWidgetItem *after, int countPosition, int namePosition,
                        unsigned word, std::vector<QTreeWidgetItem *> &items) {
        auto *top = new KestListViewItem(list, after);
        top->setText(0, title);
        QTreeWidgetItem *previous = nullptr;
        const int count = std::max(0, int(device->deviceValue(countPosition)));
        for (int i = 0; i < count; ++i) {
            const QString name = device->deviceText(namePosition, i);
            if (name.isEmpty()) {
                items.push_back(nullptr);
                continue;
            }
            auto *bit = new KestListViewItem(top, previous);
            bit->setText(0, name);
            bit->setFlags(bit->flags() | Qt::ItemIsUserCheckable);
            bit->setCheckState(0, (word & bitOf(i)) ? Qt::Checked : Qt::Unchecked);
            items.push_back(bit);
            previous = bit;
        }
        top->setExpanded(true);
        return top;
    };
    QTreeWidgetItem *first = group(QStringLiteral("General Clock Control"), nullptr, 40, 41, general, generalItems);
    if (kind == 2) {
        moduleOffered = true;
        group(QStringLiteral("Module Clock Control"), first, 42, 43, module, moduleItems);
    }
}

void ClockControlDialog::accept()
{
    general = 0;
    for (std::size_t i = 0; i < generalItems.size(); ++i)
        if (generalItems[i] && generalItems[i]->checkState(0) == Qt::Checked)
            general |= bitOf(int(i));
    if (moduleOffered) {
        module = 0;
        for (std::size_t i = 0; i < moduleItems.size(); ++i)
            if (moduleItems[i] && moduleItems[i]->checkState(0) == Qt::Checked)
                module |= bitOf(int(i));
    }
    KestDialog::accept();
}

void ClockControlDialog::reset()
{
    general = 0x2E;
    module = device ? unsigned(device->deviceValue(36)) : 0;
    fill();
}
