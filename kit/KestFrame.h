// The kit's plain frame (a one-pixel box in a settable colour, the base of strips, panels and
// selectors) and the glass-look progress bar, with the bar painters the kit shares.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>

class QPainter;

class KestFrame : public QFrame {
    Q_OBJECT
public:
    explicit KestFrame(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    void setFrameColor(const QColor &color);
    QColor frameColor() const { return m_frameColor; }
    // A widget kept in the bottom-right corner across resizes (not owned).
    void setCornerWidget(QWidget *widget);
    QWidget *cornerWidget() const { return m_cornerWidget; }
    // Closes the frame without deleting it, and the popup menu that holds it.
    void closeWithPopup();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Every frame style draws as the kit's one-pixel box (or line); contents draw after it.
    void drawKitFrame(QPainter &painter);

private:
    void placeCornerWidget();

    QColor m_frameColor;
    QPointer<QWidget> m_cornerWidget;
};

class KestProgressBar : public QFrame {
    Q_OBJECT
public:
    explicit KestProgressBar(QWidget *parent = nullptr, const QString &name = QString(),
                             Qt::WindowFlags flags = {});

    int totalSteps() const { return m_totalSteps; }
    int progress() const { return m_progress; }
    // Mirrors the progress on the main window's launcher button.
    void setMirrorToTaskbar(bool on) { m_mirrorToTaskbar = on; }
    bool mirrorToTaskbar() const { return m_mirrorToTaskbar; }

public slots:
    void reset();
    virtual void setTotalSteps(int total);
    virtual void setProgress(int progress);
    void setProgress(int progress, int total);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_totalSteps = 100;
    int m_progress = -1;
    bool m_mirrorToTaskbar = false;
};

// The columns of the blue part inside a bar `width` wide (its outline excluded); 0 while there
// is no progress to show.
int progressDoneWidth(int width, int total, int progress);
// A grey outline without corner pixels, then the grey glass inside with the done part in blue.
void drawProgressBar(QPainter &painter, int x, int y, int width, int height, int total, int progress);
void drawProgressOutline(QPainter &painter, int x, int y, int width, int height);
