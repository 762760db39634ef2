// The picture window shown while the IDE starts: the product picture with one line of
// progress text and the notice lines painted over it.
#pragma once

#include <QLabel>
#include <QStringList>

class QPainter;

class Splash : public QLabel {
    Q_OBJECT
public:
    // Shows the window at once; a delay of 0 keeps it until it is deleted.
    Splash(QWidget *parent, const QPixmap &picture, int delayMs, const QString &message, bool flag = false);
    ~Splash() override;

    // Repaints synchronously: start-up changes the text while no event loop runs.
    void showMessage(const QString &text);
    void setMessage(const QString &text) { showMessage(text); }
    QString message() const { return m_message; }
    // The notice lines drawn below the message.
    void setNoticeLines(const QStringList &lines) { m_notices = lines; }

    // One fade step, taken per dock window created while "Environment/Splash Screen" is 1.
    void fadeStep();

    // The message baseline for a window of the given height.
    static int messageBaseline(int height) { return (2 * (height - 1) + 2) / 3; }
    // The splash that exists, or null.
    static Splash *current();

public slots:
    void timeout();

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void drawContents(QPainter *painter);

private:
    void setUp(const QPixmap &picture, int delayMs);

    QString m_message;
    QStringList m_notices;
};

// "Environment/Splash Screen" as a number: its enumeration position, or the number written;
// 1 without settings. Start-up shows no splash below 1.
int splashSetting();
