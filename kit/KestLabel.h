// The kit's labels: a label with a gradient background that lets its parent's background
// picture show through, the large gradient header of dialogs and message boxes, and a row of
// up to twenty text and icon segments.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QLabel>
#include <QPixmap>

class KestLabel : public QLabel {
    Q_OBJECT
public:
    KestLabel(const QString &text, QWidget *parent = nullptr, const QString &name = QString(),
              Qt::WindowFlags flags = {});
    explicit KestLabel(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    void setGradient(const KestLinearGradient &gradient);
    const KestLinearGradient &gradient() const { return m_gradient; }

signals:
    void contextMenuRequested(const QPoint &globalPosition);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The parent's background picture and the gradient, under the label's own contents.
    void drawBackground(QPainter &painter);

    KestLinearGradient m_gradient;
};

class MessageBoxTitleLabel : public KestLabel {
    Q_OBJECT
public:
    MessageBoxTitleLabel(const QString &text, QWidget *parent = nullptr, bool bold = false);

    // The text takes the gradient's text colour.
    void setGradient(const KestLinearGradient &gradient);
    // The text moves right of the icon: the indent becomes the icon's width plus 20.
    void setIcon(const QPixmap &icon);
    const QPixmap &icon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_icon;
};

class TextIconLabel : public KestLabel {
    Q_OBJECT
public:
    static constexpr int segmentCount = 20;

    explicit TextIconLabel(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    // Indices of 20 and above are ignored.
    virtual void setPixmap(int index, const QPixmap &pixmap);
    virtual void setText(int index, const QString &text);
    virtual void setBold(int index, bool bold);
    QString text(int index) const;
    bool isBold(int index) const;
    // 1: each icon before its text; 2: at the right end.
    void setIconPosition(int position) { m_iconPosition = position; update(); }
    // The gap before each picture that follows an earlier part; the size hint counts it, the
    // geometry is left for the layout to ask again.
    void setSpacing(int spacing) { m_iconSpacing = spacing; update(); }
    int spacing() const { return m_iconSpacing; }
    void setLeftMargin(int margin) { m_leftMargin = margin; update(); }
    void setVerticalMargin(int margin) { m_verticalMargin = margin; updateGeometry(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static bool validIndex(int index) { return index >= 0 && index < segmentCount; }

    QString m_texts[segmentCount];
    QPixmap m_icons[segmentCount];
    bool m_bold[segmentCount] = {};
    int m_iconSpacing = 0;
    int m_iconPosition = 1;
    int m_leftMargin = 2;
    int m_verticalMargin = 0;
    QFont m_boldFont;
};
