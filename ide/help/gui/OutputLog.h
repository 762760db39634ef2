// A plain text page of the Output window and the log inside every build log: a text log that
// any signal carrying text can be connected to. Colours come only from escape sequences in the
// text. It lives beside its base so that the build logs below the tool windows can hold one.
#pragma once

#include "ide/help/gui/TextLogWidget.h"

class OutputLog : public TextLogWidget {
    Q_OBJECT
    // The text without its control sequences, for scripted checks.
    Q_PROPERTY(QString plainText READ plainText)
public:
    explicit OutputLog(QWidget *parent = nullptr, const QString &name = QString());

    QString plainText() const;

public slots:
    void append(const QString &text);
    void append(const QString &text, QColor colour);
};
