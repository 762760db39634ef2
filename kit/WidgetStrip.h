// Flat rows of buttons and other widgets (the tool strips of dock windows, the buttons of
// window-group headings, palette and slider strips), the separator between groups of buttons
// in a strip, and a plain separator line.
#pragma once

#include "kit/KestFrame.h"

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

class WidgetStrip : public KestFrame {
    Q_OBJECT
public:
    explicit WidgetStrip(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});
    // Nothing under the Mac look, which separates groups by spacing alone.
    void addSeparator();
    void addStretch(int stretch);
    void addSpacing(int pixels);
    void setMargin(int margin);
    // Later widgets go into a new row below the others (palette strips have several).
    void newRow();
    void split() { newRow(); }
    bool stretched() const { return m_stretched; }
    QHBoxLayout *row() const { return m_row; }

protected:
    bool event(QEvent *event) override;

private:
    QVBoxLayout *m_outer;
    QHBoxLayout *m_row;
    bool m_stretched = false;
};

class WidgetStripSeparator : public QWidget {
    Q_OBJECT
public:
    explicit WidgetStripSeparator(QWidget *parent = nullptr, const QString &name = QString());
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class WidgetSeparator : public QWidget {
    Q_OBJECT
public:
    WidgetSeparator(int thickness, QWidget *parent, bool vertical);
    WidgetSeparator(QWidget *parent, bool vertical);

    bool isVertical() const { return m_vertical; }
    int thickness() const { return m_thickness; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical;
    int m_thickness;
};

// Whether the application draws in the Mac look, where strips and buttons differ slightly.
bool kitMacLook();
