// The IDE's path field as the dialogs below the tool windows see it (kit/PathField.h); start-up
// makes the main window's path fields with it.
#pragma once

#include "kit/PathField.h"

class FileSelectorComboBox;

class FileSelectorPathField : public PathField {
public:
    FileSelectorPathField(bool directoryMode, QWidget *parent, const QString &name);

    QWidget *widget() const override;
    QString path() const override;
    void setPath(const QString &text) override;
    bool isEdited() const override;
    void setHintText(const QString &text) override;
    QLineEdit *lineEdit() const override;
    FileSelectorComboBox *selector() const { return m_selector; }

private:
    FileSelectorComboBox *m_selector;
};
