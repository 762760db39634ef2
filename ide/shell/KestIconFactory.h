// Disabled icons drawn as flat silhouettes of the normal icon in the palette's dark colour,
// instead of the toolkit's embossed grey.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

class KestIconFactory {
public:
    // The disabled pixmap of the icon (mode Disabled, state Off); null for every other mode
    // and state, so the toolkit makes those itself.
    static QPixmap createPixmap(const QIcon &icon, const QSize &size, QIcon::Mode mode, QIcon::State state);
    // Opaque pixels become the colour; white, (192,192,192) and partly transparent ones vanish.
    static QPixmap silhouette(const QPixmap &pixmap, const QColor &color);
    // The colour disabled icons are drawn in: the dark colour of the current palette.
    static QColor silhouetteColor();
};

// A style wrapper that asks the factory for disabled pixmaps; the application installs it
// around its own style at start-up.
class KestIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit KestIconStyle(QStyle *style = nullptr);
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const override;
    // The size the toolkit gives large icons (the icon views of lists and file dialogs); the
    // wrapped style's until set.
    void setLargeIconSize(const QSize &size) { m_largeIconSize = size; }
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    QSize m_largeIconSize;
};
