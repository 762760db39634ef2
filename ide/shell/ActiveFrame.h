// A clickable frame that lights up under the pointer; the main window uses it as a large
// button-like area.
#pragma once

#include "kit/KestFrame.h"

#include <QPixmap>

class ActiveFrame : public KestFrame {
    Q_OBJECT
public:
    explicit ActiveFrame(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    bool hovered() const { return m_hovered; }
    // The background in use: the hover gradient or plain white.
    const QPixmap &background() const { return m_hovered ? m_hoverPixmap : m_plainPixmap; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPixmaps(int height);
    void useBackground(bool hover);

    QPixmap m_plainPixmap;
    QPixmap m_hoverPixmap;
    // Starts lit until the pointer has entered and left once.
    bool m_hovered = true;
    bool m_leftOnce = false;
};
