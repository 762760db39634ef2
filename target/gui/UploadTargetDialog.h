// The inputs of an upload of target memory into a file: memory region, file name and format,
// start address and size. OK waits until the name, the address and the size are all given.
#pragma once

#include "kit/KestDialog.h"

class QComboBox;
class QLineEdit;
class TargetInterface;

class UploadTargetDialog : public KestDialog {
    Q_OBJECT
public:
    UploadTargetDialog(QWidget *parent, TargetInterface *target);

    QComboBox *regionBox() const { return m_region; }
    QLineEdit *fileNameField() const { return m_fileName; }
    QComboBox *fileTypeBox() const { return m_fileType; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *sizeField() const { return m_size; }

    // The writer's short format name for a file type of the list ("bin", "hex", ...).
    static QString formatOf(const QString &fileType);

public slots:
    void browse();
    void textChanged(const QString &text);

private:
    QComboBox *m_region;
    QLineEdit *m_fileName;
    QComboBox *m_fileType;
    QLineEdit *m_address;
    QLineEdit *m_size;
};
