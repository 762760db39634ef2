// Holds a strip of widgets that may be wider than its window: the strip keeps its natural width
// and scrolls sideways where the window is narrower, so a strip never sets a window's least width.
#pragma once

#include <QScrollArea>

class StripScrollArea : public QScrollArea {
public:
    explicit StripScrollArea(QWidget *strip, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The strip's height, with room for the scroll bar while the strip does not fit.
    int neededHeight(int width) const;
    bool m_fits = true;
};
