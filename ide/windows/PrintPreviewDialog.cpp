#include "ide/windows/PrintPreviewDialog.h"

#include "ide/commands/icons/CommandIcons.h"
#include "kit/KestFrame.h"
#include "kit/KestToolButton.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// --- The page on screen -------------------------------------------------------------------------

PreviewWidget::PreviewWidget(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMinimumSize(100, 100);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("preview-page-scroll"));
    m_scrollBar->resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 100);
}

void PreviewWidget::setOptions(const PrintOptions &options)
{
    m_options = options;
    update();
}

QSize PreviewWidget::sizeHint() const
{
    return QSize(500, 580);
}

void PreviewWidget::resizeEvent(QResizeEvent *)
{
    m_scrollBar->setGeometry(width() - m_scrollBar->width() - 2, 2, m_scrollBar->width(), height() - 4);
}

int PreviewWidget::pageAreaWidth(int widgetWidth) const
{
    return widgetWidth - m_scrollBar->width() - 2;
}

QRect PreviewWidget::pageFrame(const QSize &widgetSize) const
{
    const int pageWidth = m_options.pageWidth;
    const int pageHeight = m_options.pageHeight;
    if (pageWidth <= 0 || pageHeight <= 0)
        return {};
    const int H = widgetSize.height();
    const int sx = pageAreaWidth(widgetSize.width());
    const int g = H < pageHeight * sx / pageWidth ? H : sx * pageHeight / pageWidth;
    const int k = pageWidth * (g - 20) / pageHeight;
    return QRect(sx / 2 - k / 2, H / 2 - (g - 20) / 2, k - 2, g - 22);
}

void PreviewWidget::paintEvent(QPaintEvent *)
{
    const QRect frame = pageFrame(size());
    if (frame.width() < 4 || frame.height() < 4)
        return;
    // The frame's outer size: k - 2 by g - 22.
    const int k = frame.width() + 2;
    const int g = frame.height() + 22;
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.translate(frame.topLeft());
        painter.drawRect(0, 0, k - 3, g - 23);
        painter.drawLine(2, g - 22, k - 1, g - 22);
        painter.drawLine(2, g - 21, k - 1, g - 21);
        painter.drawLine(k - 2, 2, k - 2, g - 21);
        painter.drawLine(k - 1, 2, k - 1, g - 21);
        painter.fillRect(1, 1, k - 4, g - 24, Qt::white);
    }

    // The page is drawn at the layout's resolution, fonts and all, into a picture of the sheet's
    // size on screen; drawn on the widget, the fonts would take the screen's resolution and
    // no longer fit the lines laid out for the printer.
    QPainter *painter = m_options.painter;
    PrintInterface *printable = m_options.printable;
    const QPaintDevice *layoutDevice = m_options.metrics;
    if (!painter || !printable || !layoutDevice)
        return;
    const QSize area(k - 4, g - 24);
    QImage page(area, QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(qRound(layoutDevice->logicalDpiX() / 0.0254));
    page.setDotsPerMeterY(qRound(layoutDevice->logicalDpiY() / 0.0254));
    page.fill(Qt::white);
    if (!painter->begin(&page))
        return;
    const double dpmm = layoutDevice->logicalDpiX() / 25.4;
    // The picture starts a pixel inside the frame, where the page colour does.
    const double scale = (k - 2) / dpmm / m_options.pageWidth;
    painter->scale(scale, scale);
    painter->translate(m_options.deviceRect.left(), m_options.deviceRect.top());
    printable->printPage(m_scrollBar->value());
    painter->end();
    QPainter(this).drawImage(frame.left() + 1, frame.top() + 1, page);
}

// --- The dialog ---------------------------------------------------------------------------------

namespace {

KestToolButton *navigationButton(QWidget *parent, const QString &name, const QString &text, const QString &icon)
{
    auto *button = new KestToolButton(parent, name);
    button->setText(text);
    button->setIcon(commandIconSet(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(PrintInterface *printable, const PageSetup &setup, QWidget *parent,
                                       int resolution)
    : KestDialog(parent, QStringLiteral("Print Preview Dialog"), true), m_painter(std::make_unique<QPainter>())
{
    setWindowTitle(QStringLiteral("Preview"));
    setTitle(QStringLiteral("Preview"));

    auto *mainArea = new QVBoxLayout(mainFrame());
    mainArea->setContentsMargins(0, 0, 0, 0);
    m_preview = new PreviewWidget(mainFrame(), QStringLiteral("print-preview-page"));
    mainArea->addWidget(m_preview, 100);

    // The print command's printer, before its dialog.
    if (resolution <= 0)
        resolution = QPrinter(QPrinter::HighResolution).logicalDpiX();
    m_resolution = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_resolution.setDotsPerMeterX(qRound(resolution / 0.0254));
    m_resolution.setDotsPerMeterY(qRound(resolution / 0.0254));
    m_options.printable = printable;
    m_options.painter = m_painter.get();
    m_options.metrics = &m_resolution;
    setPageGeometry(m_options, setup, m_resolution.logicalDpiX(), m_resolution.logicalDpiY());
    if (printable) {
        // The record's painter is active only while a page is drawn; the printable prepares
        // its fonts on it over the picture of the layout's resolution.
        m_painter->begin(&m_resolution);
        printable->begin(m_options);
        m_painter->end();
    }
    m_preview->setOptions(m_options);
    if (printable) {
        printable->layout(m_options);
        m_pages = std::max(0, printable->pageCount());
    }
    QScrollBar *scroll = m_preview->scrollBar();
    scroll->setRange(0, m_pages - 1);
    scroll->setSingleStep(1);
    connect(scroll, &QScrollBar::valueChanged, this, &PrintPreviewDialog::setPageNumber);

    KestFrame *buttons = buttonFrame(false);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(8);
    m_first = navigationButton(buttons, QStringLiteral("preview-first"), QStringLiteral("&First"),
                               QStringLiteral("scroll-top"));
    m_previous = navigationButton(buttons, QStringLiteral("preview-previous"), QStringLiteral("&Previous"),
                                  QStringLiteral("back"));
    m_next = navigationButton(buttons, QStringLiteral("preview-next"), QStringLiteral("&Next"),
                              QStringLiteral("forward"));
    m_last = navigationButton(buttons, QStringLiteral("preview-last"), QStringLiteral("&Last"),
                              QStringLiteral("scroll-bottom"));
    m_previous->setAutoRepeat(true);
    m_next->setAutoRepeat(true);
    for (KestToolButton *button : {m_first, m_previous, m_next, m_last})
        row->addWidget(button);
    row->addStretch(100);
    auto *close = new QPushButton(QStringLiteral("Close"), buttons);
    close->setObjectName(QStringLiteral("preview-close"));
    row->addWidget(close);
    connect(m_first, &QToolButton::clicked, this, &PrintPreviewDialog::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &PrintPreviewDialog::previousPage);
    connect(m_next, &QToolButton::clicked, this, &PrintPreviewDialog::nextPage);
    connect(m_last, &QToolButton::clicked, this, &PrintPreviewDialog::lastPage);
    connect(close, &QPushButton::clicked, this, &PrintPreviewDialog::reject);

    const std::pair<QKeySequence, void (PrintPreviewDialog::*)()> keys[] = {
        {QKeySequence(Qt::Key_PageDown), &PrintPreviewDialog::nextPage},
        {QKeySequence(Qt::Key_PageUp), &PrintPreviewDialog::previousPage},
        {QKeySequence(Qt::Key_Home), &PrintPreviewDialog::firstPage},
        {QKeySequence(Qt::Key_End), &PrintPreviewDialog::lastPage},
    };
    for (const auto &[key, slot] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, slot);

    KestFrame *labelFrame = shownButtonFrame(false);
    auto *labelRow = new QHBoxLayout(labelFrame);
    labelRow->setContentsMargins(11, 0, 11, 6);
    m_pageLabel = new QLabel(labelFrame);
    m_pageLabel->setObjectName(QStringLiteral("preview-page-label"));
    m_pageLabel->setFrameStyle(QFrame::NoFrame);
    m_pageLabel->setMargin(0);
    m_pageLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    labelRow->addWidget(m_pageLabel);
    labelRow->addStretch(1);

    setPageNumber(0);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::setPageNumber(int page)
{
    page = std::min(page, m_pages - 1);
    if (page < 0 || m_pages == 0)
        page = 0;
    if (page == m_current)
        return;
    // The scroll bar's signal comes back here and finds the page already current.
    m_current = page;
    m_preview->scrollBar()->setValue(page);
    m_first->setEnabled(page != 0 && m_pages > 1);
    m_last->setEnabled(page < m_pages - 1 && m_pages > 1);
    m_next->setEnabled(page < m_pages - 1);
    m_previous->setEnabled(page != 0);
    m_preview->update();
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_pages));
}

void PrintPreviewDialog::firstPage() { setPageNumber(0); }
void PrintPreviewDialog::lastPage() { setPageNumber(m_pages - 1); }
void PrintPreviewDialog::nextPage() { setPageNumber(m_current + 1); }
void PrintPreviewDialog::previousPage() { setPageNumber(m_current - 1); }
