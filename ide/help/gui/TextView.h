// The kit's plain text view: a text log preset for showing a text rather than a stream: its
// window's plain colours, the view left where it is as text arrives, the horizontal bar always
// there and the vertical one only when needed, plain text on copy, and two greys of its own
// palette.
#pragma once

#include "ide/help/gui/TextLogWidget.h"

class TextView : public TextLogWidget {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr, const QString &name = QString());
    QSize sizeHint() const override;
};
