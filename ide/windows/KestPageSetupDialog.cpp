#include "ide/windows/KestPageSetupDialog.h"

#include "core/gui/PageGeometry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("QPageSetupDialog", source);
}

// The paper sources in the toolkit's order; the list offers 1 to 11.
const char *const paperSources[] = {
    "Only One", "Lower",    "Middle",         "Manual",   "Envelope",          "Envelope (Manual)", "Automatically Select",
    "Tractor",  "Small Format", "Large format", "Large Capacity", "Cassette", "Form Source",
};

// The sizes the list offers: all but "Custom".
constexpr int offeredPaperSizes = paperSizeCount - 1;

// The three small pictures of the lists, drawn rather than shipped.
QIcon paperIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    painter.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    for (int y = 6; y <= 12; y += 2)
        painter.drawLine(5, y, 11, y);
    return QIcon(picture);
}

QIcon envelopeIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(QColor(255, 248, 220));
    painter.drawRect(1, 4, 13, 8);
    painter.drawPolyline(QPolygon({QPoint(1, 4), QPoint(8, 9), QPoint(14, 4)}));
    return QIcon(picture);
}

QIcon sourceIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 2, 8, 7);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(1, 8, 14, 6);
    return QIcon(picture);
}

QSpinBox *marginSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, 250);
    spin->setSingleStep(1);
    return spin;
}

QLabel *buddyLabel(const char *caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text(caption), parent);
    label->setBuddy(buddy);
    return label;
}

// Millimetres to points, rounded.
int points(int mm)
{
    return (mm * 720 + 127) / 254;
}

} // namespace

// --- The miniature ------------------------------------------------------------------------------

QPagePreviewWidget::QPagePreviewWidget(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
}

void QPagePreviewWidget::setLeftMargin(int mm)
{
    m_leftMargin = mm;
    update();
}

void QPagePreviewWidget::setRightMargin(int mm)
{
    m_rightMargin = mm;
    update();
}

void QPagePreviewWidget::setTopMargin(int mm)
{
    m_topMargin = mm;
    update();
}

void QPagePreviewWidget::setBottomMargin(int mm)
{
    m_bottomMargin = mm;
    update();
}

void QPagePreviewWidget::setOrientation(int orientation)
{
    m_orientation = orientation;
    update();
}

void QPagePreviewWidget::setPageSize(int index)
{
    m_pageSize = index;
    update();
}

QSize QPagePreviewWidget::paperPoints() const
{
    const PaperSize *paper = findPaperSize(m_pageSize);
    QSize size = paper ? QSize(paper->widthPoints, paper->heightPoints) : QSize(1, 1);
    if (m_orientation == 1)
        size.transpose();
    return size;
}

QPagePreviewWidget::Miniature QPagePreviewWidget::miniature(const QSize &widgetSize) const
{
    const int W = widgetSize.width();
    const int H = widgetSize.height();
    const QSize paper = paperPoints();
    const int w = paper.width();
    const int h = paper.height();
    int c, d, x, y;
    if (h < w) {
        c = W - 20;
        d = h * c / w;
        x = 10;
        y = (H - d) / 2;
    } else {
        d = H - 20;
        c = w * d / h;
        y = 10;
        x = (W - c) / 2;
    }
    Miniature result;
    result.sheet = QRect(x, y, c, d);
    const int left = c * points(m_leftMargin) / w;
    const int right = c * points(m_rightMargin) / w;
    const int top = d * points(m_topMargin) / h;
    const int bottom = d * points(m_bottomMargin) / h;
    if (left + right < c && top + bottom < d)
        result.margins = QRect(x + left, y + top, c - right - left, d - bottom - top);
    return result;
}

void QPagePreviewWidget::paintEvent(QPaintEvent *)
{
    const Miniature page = miniature(size());
    QPainter painter(this);
    painter.fillRect(page.sheet.translated(5, 5), palette().dark());
    painter.setBrush(palette().base());
    painter.drawRect(page.sheet);
    if (!page.margins.isNull()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().text().color(), 0, Qt::DotLine));
        painter.drawRect(page.margins);
    }
}

// --- The dialog ---------------------------------------------------------------------------------

KestPageSetupDialog::KestPageSetupDialog(QWidget *parent) : KestDialog(parent, QStringLiteral("Page Setup Dialog"), true)
{
    setWindowTitle(text("Page Setup"));
    setTitle(text("Set up page sizes for ") + QPrinterInfo::defaultPrinterName());

    QFrame *main = mainFrame();
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    layout->addLayout(row);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    row->addLayout(column);

    auto *paperGroup = new QGroupBox(text("Paper"), main);
    paperGroup->setObjectName(QStringLiteral("paperGroupBox"));
    auto *paperGrid = new QGridLayout(paperGroup);
    paperGrid->setContentsMargins(11, 11, 11, 11);
    paperGrid->setSpacing(6);
    paperGrid->setAlignment(Qt::AlignCenter);
    m_sizeList = new QComboBox(paperGroup);
    m_sizeList->setObjectName(QStringLiteral("paperSizeCombo"));
    const QIcon paper = paperIcon();
    const QIcon envelope = envelopeIcon();
    for (int index = 0; index < offeredPaperSizes; ++index) {
        const QString name = paperSizeName(index);
        m_sizeList->addItem(name.startsWith(QLatin1String("Envelope")) ? envelope : paper, text(qPrintable(name)));
    }
    m_sourceList = new QComboBox(paperGroup);
    m_sourceList->setObjectName(QStringLiteral("paperSourceCombo"));
    const QIcon source = sourceIcon();
    for (int index = 1; index <= 11; ++index)
        m_sourceList->addItem(source, text(paperSources[index]));
    paperGrid->addWidget(buddyLabel("Si&ze:", m_sizeList, paperGroup), 0, 0);
    paperGrid->addWidget(m_sizeList, 0, 1);
    paperGrid->addWidget(buddyLabel("&Source:", m_sourceList, paperGroup), 1, 0);
    paperGrid->addWidget(m_sourceList, 1, 1);
    column->addWidget(paperGroup);

    auto *lower = new QHBoxLayout;
    lower->setSpacing(6);
    column->addLayout(lower);
    m_orientationGroup = new QGroupBox(text("Orientation"), main);
    m_orientationGroup->setObjectName(QStringLiteral("orientationGroupBox"));
    auto *orientationColumn = new QVBoxLayout(m_orientationGroup);
    orientationColumn->setContentsMargins(11, 11, 11, 11);
    orientationColumn->setSpacing(6);
    m_portrait = new QRadioButton(text("Portrait"), m_orientationGroup);
    m_portrait->setObjectName(QStringLiteral("portraitRadioButton"));
    m_landscape = new QRadioButton(text("Landscape"), m_orientationGroup);
    m_landscape->setObjectName(QStringLiteral("landscapeRadioButton"));
    m_orientationButtons = new QButtonGroup(m_orientationGroup);
    m_orientationButtons->addButton(m_portrait, 0);
    m_orientationButtons->addButton(m_landscape, 1);
    orientationColumn->addWidget(m_portrait);
    orientationColumn->addWidget(m_landscape);
    lower->addWidget(m_orientationGroup);

    auto *marginGroup = new QGroupBox(text("Margins (millimeters)"), main);
    marginGroup->setObjectName(QStringLiteral("marginGroupBox"));
    auto *marginGrid = new QGridLayout(marginGroup);
    marginGrid->setContentsMargins(11, 11, 11, 11);
    marginGrid->setSpacing(6);
    marginGrid->setAlignment(Qt::AlignCenter);
    m_left = marginSpin(marginGroup, "margin-left-spin");
    m_right = marginSpin(marginGroup, "margin-right-spin");
    m_top = marginSpin(marginGroup, "margin-top-spin");
    m_bottom = marginSpin(marginGroup, "margin-bottom-spin");
    marginGrid->addWidget(buddyLabel("&Left:", m_left, marginGroup), 0, 0);
    marginGrid->addWidget(m_left, 0, 1);
    marginGrid->addWidget(buddyLabel("&Right", m_right, marginGroup), 0, 3);
    marginGrid->addWidget(m_right, 0, 4);
    marginGrid->addWidget(buddyLabel("&Top", m_top, marginGroup), 1, 0);
    marginGrid->addWidget(m_top, 1, 1);
    marginGrid->addWidget(buddyLabel("&Bottom", m_bottom, marginGroup), 1, 3);
    marginGrid->addWidget(m_bottom, 1, 4);
    lower->addWidget(marginGroup);
    column->addStretch(1);

    m_previewGroup = new QGroupBox(text("Preview"), main);
    m_previewGroup->setObjectName(QStringLiteral("previewGroupBox"));
    auto *previewLayout = new QVBoxLayout(m_previewGroup);
    previewLayout->setContentsMargins(10, 10, 10, 10);
    m_preview = new QPagePreviewWidget(m_previewGroup, QStringLiteral("page-preview"));
    m_preview->setMinimumSize(150, 190);
    previewLayout->addWidget(m_preview);
    row->addWidget(m_previewGroup, 100);

    setButtons(int(Ok) | DefaultButton | AcceptButton | NoButtonClicked,
               int(Cancel) | EscapeButton | RejectButton | NoButtonClicked);

    setTabOrder(m_sizeList, m_sourceList);
    setTabOrder(m_sourceList, m_portrait);
    setTabOrder(m_portrait, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, m_top);
    setTabOrder(m_top, m_bottom);
    if (QPushButton *ok = button(Ok))
        setTabOrder(m_bottom, ok);
    if (button(Ok) && button(Cancel))
        setTabOrder(button(Ok), button(Cancel));

    for (QSpinBox *spin : {m_left, m_right, m_top, m_bottom}) {
        spin->setValue(15);
        connect(spin, &QSpinBox::valueChanged, this, &KestPageSetupDialog::updatePreview);
    }
    m_portrait->setChecked(true);
    connect(m_portrait, &QRadioButton::clicked, this, &KestPageSetupDialog::updatePreview);
    connect(m_landscape, &QRadioButton::clicked, this, &KestPageSetupDialog::updatePreview);
    connect(m_sizeList, &QComboBox::activated, this, &KestPageSetupDialog::paperSizeChanged);
    updatePreview();
}

int KestPageSetupDialog::leftMargin() const { return m_left->value(); }
int KestPageSetupDialog::rightMargin() const { return m_right->value(); }
int KestPageSetupDialog::topMargin() const { return m_top->value(); }
int KestPageSetupDialog::bottomMargin() const { return m_bottom->value(); }
int KestPageSetupDialog::orientation() const { return m_portrait->isChecked() ? 0 : 1; }

void KestPageSetupDialog::setLeftMargin(int mm)
{
    m_left->setValue(mm);
    m_preview->setLeftMargin(m_left->value());
}

void KestPageSetupDialog::setRightMargin(int mm)
{
    m_right->setValue(mm);
    m_preview->setRightMargin(m_right->value());
}

void KestPageSetupDialog::setTopMargin(int mm)
{
    m_top->setValue(mm);
    m_preview->setTopMargin(m_top->value());
}

void KestPageSetupDialog::setBottomMargin(int mm)
{
    m_bottom->setValue(mm);
    m_preview->setBottomMargin(m_bottom->value());
}

void KestPageSetupDialog::setOrientation(QPageLayout::Orientation orientation)
{
    const bool portrait = orientation == QPageLayout::Portrait;
    (portrait ? m_portrait : m_landscape)->setChecked(true);
    m_preview->setOrientation(portrait ? 0 : 1);
}

void KestPageSetupDialog::setPageSize(int index)
{
    m_pageSize = index;
    m_sizeList->setCurrentIndex(index >= 0 && index < m_sizeList->count() ? index : -1);
    m_preview->setPageSize(index);
}

void KestPageSetupDialog::paperSizeChanged(int index)
{
    setPageSize(index);
}

void KestPageSetupDialog::updatePreview()
{
    m_preview->setOrientation(orientation());
    m_preview->setPageSize(m_pageSize);
    m_preview->setLeftMargin(m_left->value());
    m_preview->setRightMargin(m_right->value());
    m_preview->setTopMargin(m_top->value());
    m_preview->setBottomMargin(m_bottom->value());
}
