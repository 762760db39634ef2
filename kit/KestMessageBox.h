// How the IDE asks and informs: a kit dialog with a coloured header band (icon and title), a
// message text, up to three standard buttons and, optionally, "Show this dialog next time"
// tied to a boolean setting that lets a question answer itself; and a plainer box with a free
// set of answer buttons chosen by bit flags.
#pragma once

#include "kit/KestDialog.h"

class KestLabel;
class PropertyValue;
class QCheckBox;
class QPixmap;

class KestMessageBox : public KestDialog {
    Q_OBJECT
public:
    enum IconType { Information = 1, Warning = 2, Critical = 3, Question = 4, Success = 5 };

    // Returns the code (low byte) of the answer, or 0. When `setting` says the question is
    // not to be asked, the remembered answer comes back without anything shown.
    static int ask(int iconType, QWidget *parent, const QString &caption, const QString &title,
                   const QString &text, int code1 = 0x101, int code2 = 0, int code3 = 0,
                   PropertyValue *setting = nullptr);

    KestMessageBox(const QString &caption, const QString &title, const QString &text, int iconType, int code1,
                   int code2, int code3, PropertyValue *setting, int answerWhenClearCode, QWidget *parent = nullptr,
                   const QString &name = QString(), bool modal = true, Qt::WindowFlags flags = {});

    KestLabel *textLabel() const { return m_textLabel; }
    QCheckBox *checkBox() const { return m_checkBox; }

    // The header gradient and the icon of an icon type; empty for a type outside 1 to 5.
    static KestLinearGradient iconGradient(int iconType);
    static QPixmap icon(int iconType);

public slots:
    void accept() override;
    void linkActivated(const QString &url);

protected slots:
    void buttonClicked() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    KestLabel *m_textLabel = nullptr;
    QVBoxLayout *m_textLayout = nullptr;
    QCheckBox *m_checkBox = nullptr;
    PropertyValue *m_setting = nullptr;
    int m_answerWhenClear = 0;
};

class KestCheckMessageBox : public QDialog {
    Q_OBJECT
public:
    enum Button {
        Yes = 1, YesToAll = 2, Ok = 4, Retry = 8, No = 16, NoToAll = 32, Ignore = 64, IgnoreAll = 128,
        Cancel = 256,
    };

    // `buttons` is a set of Button flags; the result of exec() is the flag of the pressed
    // button, 0 when the box was rejected.
    KestCheckMessageBox(QWidget *parent, const QString &caption, const QString &text, const QPixmap &pixmap,
                        int buttons, int defaultButton);

    QList<QPushButton *> buttons() const { return m_buttons; }

protected slots:
    void buttonClicked(int flag);

private:
    QList<QPushButton *> m_buttons;
};
