// A scroll bar that keeps asking its owner to move once its range is used up (the memory
// view shows a window on a larger space than its range), and a slider strip with a decrease
// and an increase button.
#pragma once

#include "kit/WidgetStrip.h"

#include <QScrollBar>

class QSlider;
class QTimer;
class QToolButton;

class KestScrollBar : public QScrollBar {
    Q_OBJECT
public:
    KestScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr, const QString &name = QString());

    void setWheelEnabled(bool on) { m_wheelEnabled = on; }
    bool wheelEnabled() const { return m_wheelEnabled; }
    QTimer *repeatTimer() const { return m_repeatTimer; }

signals:
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void moveUpPage();
    void moveDownPage();
    void moveLeftPage();
    void moveRightPage();

public slots:
    void repeaterTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum Move { None, Up, Down, Left, Right, UpPage, DownPage, LeftPage, RightPage };
    void emitPendingMove();

    QTimer *m_repeatTimer;
    int m_pendingMove = None;
    bool m_wheelEnabled = true;
};

class KestSlider : public WidgetStrip {
    Q_OBJECT
public:
    explicit KestSlider(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    QSlider *slider() const { return m_slider; }
    QToolButton *increaseButton() const { return m_increase; }
    QToolButton *decreaseButton() const { return m_decrease; }

private:
    QToolButton *m_increase;
    QToolButton *m_decrease;
    QSlider *m_slider;
};
