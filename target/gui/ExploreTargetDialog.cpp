#include "target/gui/ExploreTargetDialog.h"

#include "kit/KestListView.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExploreTargetListViewItem::ExploreTargetListViewItem(QTreeWidget *list, QTreeWidgetItem *after,
                                                     const JtagDeviceRecord &device, int index, bool supported)
    : KestListViewItem(list, after, jtagDeviceColumnTexts(device, index)), m_device(device), m_supported(supported)
{
}

ExploreTargetListViewItem::ExploreTargetListViewItem(QTreeWidgetItem *targetRow, const JtagDeviceRecord &device,
                                                     bool supported)
    : KestListViewItem(targetRow), m_device(device), m_supported(supported)
{
    const QString idcode = jtagDeviceReportText(QStringLiteral("idcode"), device);
    setText(0, device.name.isEmpty() ? idcode : device.name + QStringLiteral(" (") + idcode + QLatin1Char(')'));
}

ExploreTargetDialog::ExploreTargetDialog(QWidget *parent, TargetJTAGInterface *target,
                                         std::function<bool()> hasActiveProject)
    : KestDialog(parent, QStringLiteral("ExploreTargetDialog"), true, QStringLiteral("Explore Target Dialog"),
                 QSize(760, 320)),
      m_hasActiveProject(std::move(hasActiveProject))
{
    setWindowTitle(QStringLiteral("Devices"));
    target->setChainPosition(0, 0, 0, 0);
    std::vector<JtagDeviceRecord> devices;
    m_deviceCount = target->exploreChain(devices, m_totalIRLength);

    auto *header = new QVBoxLayout(headerFrame());
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    header->addWidget(new QLabel(QStringLiteral("Number Of Devices Found: ") + QString::number(m_deviceCount), headerFrame()));
    header->addWidget(new QLabel(QStringLiteral("Total Instruction Register Length: ") + QString::number(m_totalIRLength),
                                 headerFrame()));

    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_list = new KestListView(mainFrame(), QStringLiteral("ExploreTargetList"));
    m_list->setHeaderLabels(jtagDeviceColumnTitles());
    m_list->setSorting(-1);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);
    QTreeWidgetItem *after = nullptr;
    for (size_t i = 0; i < devices.size(); ++i)
        after = new ExploreTargetListViewItem(m_list, after, devices[i], int(i), target->supportsDevice(devices[i].type) != 0);
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);

    setButtons(Ok | DefaultButton, Cancel | EscapeButton);
    if (QPushButton *connectButton = button(Ok)) {
        connectButton->setText(QStringLiteral("Connect"));
        connectButton->setEnabled(false);
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ExploreTargetDialog::selectionChanged);
}

ExploreTargetListViewItem *ExploreTargetDialog::selectedDevice() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<ExploreTargetListViewItem *>(selected.first());
}

void ExploreTargetDialog::selectionChanged()
{
    const ExploreTargetListViewItem *device = selectedDevice();
    if (QPushButton *connectButton = button(Ok))
        connectButton->setEnabled(device && device->isSupported() && m_hasActiveProject && m_hasActiveProject());
}
