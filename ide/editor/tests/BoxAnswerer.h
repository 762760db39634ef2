// Answers the message boxes that come up in a widget test, one answer (a button's text without
// the "&") each in order; an answer no button carries closes the box. "<Return>" and "<Escape>"
// press that key where the box has its focus instead, so the box's own default and escape
// buttons decide. Keeps what the boxes said (caption, labels) for the test to check.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class BoxAnswerer {
public:
    explicit BoxAnswerer(QStringList answers) : answers_(std::move(answers)) { arm(); }
    QString seen;
    int answered = 0;

private:
    void arm()
    {
        QTimer::singleShot(20, &guard_, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box) {
                if (!answers_.isEmpty())
                    arm();
                return;
            }
            seen += box->windowTitle() + QLatin1Char('|');
            for (QLabel *label : box->findChildren<QLabel *>())
                seen += label->text() + QLatin1Char('|');
            const QString wanted = answers_.isEmpty() ? QStringLiteral("OK") : answers_.takeFirst();
            ++answered;
            if (const int key = keyOf(wanted)) {
                press(box->focusWidget() ? box->focusWidget() : box, key);
                if (!answers_.isEmpty())
                    arm();
                return;
            }
            bool clicked = false;
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
                if (QString(b->text()).remove(QLatin1Char('&')) == wanted) {
                    b->click();
                    clicked = true;
                    break;
                }
            }
            if (!clicked)
                box->close();
            if (!answers_.isEmpty())
                arm();
        });
    }
    static int keyOf(const QString &answer)
    {
        return answer == QLatin1String("<Return>")   ? Qt::Key_Return
               : answer == QLatin1String("<Escape>") ? Qt::Key_Escape
                                                     : 0;
    }
    static void press(QWidget *target, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }
    QStringList answers_;
    // Ends the pending look for a box when the answerer goes.
    QObject guard_;
};

