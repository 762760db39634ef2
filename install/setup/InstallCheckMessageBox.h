// The installer's one question and error box: a bold heading, a rich text and any of the nine
// standard buttons, left to right in code order ("&Yes" to "&Cancel"). Its result is the code
// of the pressed button, 0 when it was closed without one.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

class InstallCheckMessageBox : public QDialog {
    Q_OBJECT
public:
    // Heading and text are macro-expanded; a default that is not among the buttons gives none.
    InstallCheckMessageBox(const QString &heading, const QString &text, int buttons, int defaultButton,
                           QWidget *parent = nullptr);

    // The button of a code, null when the box has none.
    QPushButton *button(int code) const;
    // The text of a button code, empty for a code that is not one.
    static QString buttonText(int code);

    // Shows a box modally and returns the pressed code, 0 when closed without a button.
    static int ask(const QString &heading, const QString &text, int buttons, int defaultButton,
                   QWidget *parent = nullptr);

public slots:
    void buttonClicked(int code);

protected:
    void showEvent(QShowEvent *event) override;
};
