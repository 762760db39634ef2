// A status-bar field: a small green progress bar followed by a text.
#pragma once

#include <QList>
#include <QWidget>

class ProgressLabel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLabel(QWidget *parent = nullptr, const QString &name = QString());

    int progress() const { return m_progress; }
    int totalSteps() const { return m_totalSteps; }
    QString text() const { return m_text; }
    // The bar's width for the current widget width, and its done and remaining parts.
    int barWidth() const;
    int doneWidth() const { return m_doneWidth; }
    int remainingWidth() const { return m_remainingWidth; }
    QSize sizeHint() const override;

    // A nested progress: pushState keeps the running one, popState brings it back (and repaints);
    // popState answers false when nothing was kept.
    void pushState();
    bool popState();
    int savedStates() const { return int(m_saved.size()); }

public slots:
    void setTotalSteps(int total);
    void setProgress(int progress);
    void setText(const QString &text);
    void incrementProgress();
    void incrementProgress(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // True when the widths changed.
    bool computeWidths();

    int m_progress = 0;
    int m_totalSteps = 1;
    int m_doneWidth = 0;
    int m_remainingWidth = 0;
    QString m_text;
    int m_maximumBarWidth = 150;

    struct State {
        int progress;
        int totalSteps;
        int doneWidth;
        int remainingWidth;
        QString text;
    };
    QList<State> m_saved;
};
