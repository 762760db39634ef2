// A one-line title with an optional icon, a navy hint after the text and a separator line to
// the right end: the title line of the disclosure widget.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QLabel>
#include <QPixmap>

class TitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TitleLabel(const QString &text, QWidget *parent = nullptr, double scale = 1.0);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setPixmap(const QPixmap &icon);
    virtual void setLineColor(const QColor &color);
    QColor lineColor() const { return m_lineColor; }
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }
    void setHintVisible(bool visible);
    bool hintVisible() const { return m_hintVisible; }
    void setTextColor(const QColor &color);
    // 1: icon before the text; 2: at the right end.
    void setIconPosition(int position);
    void setIconSpacing(int spacing);
    // Painted behind everything when `paint` is set.
    void setGradient(const KestLinearGradient &gradient, bool paint = true);

    // Where the separator line starts, as the last paint drew it (-1 when no line was drawn).
    int lineStart() const { return m_lineStart; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_icon;
    QString m_text;
    QString m_hint;
    QColor m_textColor;
    int m_iconPosition = 1;
    int m_iconSpacing = 0;
    bool m_hintVisible = true;
    KestLinearGradient m_gradient;
    bool m_paintGradient = false;
    QColor m_lineColor;
    int m_lineStart = -1;
};
