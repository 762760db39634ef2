#include "ide/packages/gui/PackageUpdateIcons.h"

#include "ide/downloads/DownloadList.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/packages/PackageSystem.h"

#include "kit/KitText.h"

#include <QPainter>
#include <QPainterPath>

KestUpdateIcon::KestUpdateIcon(QWidget *statusBar) : QLabel(statusBar)
{
    setPixmap(image());
    setCursor(Qt::PointingHandCursor);
    hide();
}

QPixmap KestUpdateIcon::image()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 110, 40));
    painter.setBrush(QColor(70, 170, 80));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath arrow;
    arrow.moveTo(8, 3);
    arrow.lineTo(12.5, 8);
    arrow.lineTo(9.5, 8);
    arrow.lineTo(9.5, 12.5);
    arrow.lineTo(6.5, 12.5);
    arrow.lineTo(6.5, 8);
    arrow.lineTo(3.5, 8);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return picture;
}

void KestUpdateIcon::mousePressEvent(QMouseEvent *) { activate(); }

PackageUpdateIcon::PackageUpdateIcon(QWidget *statusBar, PackageSystem *packages)
    : KestUpdateIcon(statusBar), m_packages(packages)
{
    setObjectName(QStringLiteral("PackageUpdateIcon"));
    setToolTip(QStringLiteral("<p><b>Package Updates Available</b></p><p>Click here to see updates.</p>"));
}

void PackageUpdateIcon::refresh() { setVisible(m_packages && m_packages->packageList().anyUpdateAvailable()); }

void PackageUpdateIcon::activate()
{
    emit updatePackagesRequested();
    refresh();
}

ReleaseUpdateIcon::ReleaseUpdateIcon(QWidget *statusBar, DownloadList *downloads)
    : KestUpdateIcon(statusBar), m_check(new ReleaseUpdateCheck(downloads, this))
{
    setObjectName(QStringLiteral("ReleaseUpdateIcon"));
    connect(m_check, &ReleaseUpdateCheck::releaseOffered, this, [this](const QString &version, const QString &address) {
        showOffer();
        emit releaseOffered(version, address);
    });
}

void ReleaseUpdateIcon::showOffer()
{
    setToolTip(m_check->toolTip());
    setVisible(m_check->isShown());
}

void ReleaseUpdateIcon::refresh()
{
    // Hidden while a fresh list is fetched; the check shows it again when it offers a release.
    hide();
    setToolTip(QString());
    m_check->refresh();
}

void ReleaseUpdateIcon::activate()
{
    if (const QString address = m_check->activate(); !address.isEmpty())
        emit linkClicked(address);
}

PackageUpdateButton::PackageUpdateButton(const QPixmap &image, QWidget *parent, const QString &label,
                                         const QString &link)
    : QToolButton(parent), m_link(link), m_label(label), m_image(image)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize PackageUpdateButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(packageUpdateButtonWidth(metrics.horizontalAdvance(m_label)), packageUpdateButtonHeight(metrics.height()));
}

void PackageUpdateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_image.isNull())
        painter.drawPixmap(5, (height() - m_image.height()) / 2, m_image);
    QFont font = this->font();
    QColor colour(0, 0, 128);
    if (m_hoverHighlight && underMouse()) {
        font.setUnderline(true);
        colour = QColor(0, 102, 204);
    }
    painter.setFont(font);
    painter.setPen(colour);
    const QRect area(26, 0, width() - 6 - 26, height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, elideText(m_label, QFontMetrics(font), area.width()));
}
