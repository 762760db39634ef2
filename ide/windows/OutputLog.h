// A plain text page of the Output window and the build logs: a text log that any signal
// carrying text can be connected to. Colours come only from escape sequences in the text.
#pragma once

#include "ide/help/gui/TextLogWidget.h"

class OutputLog : public TextLogWidget {
    Q_OBJECT
public:
    explicit OutputLog(QWidget *parent = nullptr, const QString &name = QString());

public slots:
    void append(const QString &text);
    void append(const QString &text, QColor colour);
};
