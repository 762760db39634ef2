#include "ide/shell/KestIconFactory.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

QColor KestIconFactory::silhouetteColor()
{
    QWidget *main = QApplication::activeWindow();
    const QPalette palette = main ? main->palette() : QApplication::palette();
    return palette.color(QPalette::Active, QPalette::Dark);
}

QPixmap KestIconFactory::createPixmap(const QIcon &icon, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (mode != QIcon::Disabled || state != QIcon::Off)
        return QPixmap();
    // Asking the icon for its normal pixmap may come back here, but for the normal mode, which
    // the test above turns away: no re-entry guard is needed.
    const QPixmap normal = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    return normal.isNull() ? QPixmap() : silhouette(normal, silhouetteColor());
}

QPixmap KestIconFactory::silhouette(const QPixmap &pixmap, const QColor &color)
{
    const QImage source = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage target(source.size(), QImage::Format_ARGB32);
    const QRgb ink = qRgba(color.red(), color.green(), color.blue(), 255);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            const QRgb rgb = pixel & 0xffffff;
            const bool clear = qAlpha(pixel) < 255 || rgb == 0xffffff || rgb == 0xc0c0c0;
            out[x] = clear ? 0 : ink;
        }
    }
    QPixmap result = QPixmap::fromImage(target);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

KestIconStyle::KestIconStyle(QStyle *style) : QProxyStyle(style)
{
}

QPixmap KestIconStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const
{
    if (mode == QIcon::Disabled && !pixmap.isNull())
        return KestIconFactory::silhouette(pixmap, KestIconFactory::silhouetteColor());
    return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
}

int KestIconStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_LargeIconSize && m_largeIconSize.isValid())
        return m_largeIconSize.width();
    return QProxyStyle::pixelMetric(metric, option, widget);
}
