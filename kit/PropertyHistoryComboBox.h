// An editable combo box whose list is a string-list setting (a history of typed entries): it
// shows the setting's entries in order and follows the setting when something changes it.
// Typed entries go to the top of the list and are never listed twice.
#pragma once

#include "kit/KestLineEdit.h"

class EnvironmentPropertyValue;

class PropertyHistoryComboBox : public KestComboBox {
    Q_OBJECT
public:
    // The list option is handed to the setting's list reader: whether empty entries are kept.
    PropertyHistoryComboBox(EnvironmentPropertyValue *setting, QWidget *parent, bool listOption = false,
                            const QString &name = QString());

    EnvironmentPropertyValue *setting() const { return m_setting; }
    QSize sizeHint() const override;

public slots:
    // The list again from the setting; a list with entries starts with an empty edit text.
    void propertyChanged();

private:
    EnvironmentPropertyValue *m_setting; // null once the setting has gone
    bool m_listOption;
};
