// The main window's status bar: errors, warnings and find messages show in a coloured band
// that stays up for at least "Environment/Error Display Timeout" seconds.
#pragma once

#include <QElapsedTimer>
#include <QStatusBar>

class KestStatusBar : public QStatusBar {
    Q_OBJECT
    // The plain message of the moment, as scripts and the step driver read it.
    Q_PROPERTY(QString currentMessage READ currentMessage)
public:
    enum Kind { Plain = 0, Find = 1, Warning = 3, Error = 4 };

    explicit KestStatusBar(QWidget *parent = nullptr, const QString &name = QString());

    // The message shown in a band, and its kind; Plain when none.
    QString specialText() const { return m_text; }
    int kind() const { return m_kind; }

public slots:
    void removeMessage();
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);
    void find(const QString &text);
    void newText(const QString &text);

signals:
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void send(int kind, const QString &text);
    // The x where the band ends: the leftmost visible child, else the last column.
    int bandEnd() const;

    QString m_text;
    int m_kind = Plain;
    bool m_inContextMenu = false;
    // The kind of the message being sent (Plain outside send()), and when the last special
    // message went up on this bar.
    int m_sendingKind = Plain;
    QElapsedTimer m_messageClock;
    qint64 m_lastSpecialAt = -1;
};
