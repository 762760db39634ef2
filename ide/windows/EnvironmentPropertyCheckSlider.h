// A check slider that is one Boolean setting: it starts in the setting's state, and a click
// switches the setting and stores it at once; its tip says whether the setting is on.
#pragma once

#include "kit/KestToolButton.h"

#include <QPointer>

class EnvironmentPropertyValue;

class EnvironmentPropertyCheckSlider : public CheckSlider {
    Q_OBJECT
public:
    EnvironmentPropertyCheckSlider(EnvironmentPropertyValue *value, QWidget *parent, const QString &name = QString());

public slots:
    void toggle();

private:
    void showState(bool on);

    QPointer<EnvironmentPropertyValue> m_value;
};
