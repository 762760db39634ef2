// The inputs of a programming run on the connected target: memory region, file and its type,
// address and size, and the action, whose list follows what the region's memory can do. The
// Targets window evaluates the texts and carries the action out.
#pragma once

#include "kit/KestDialog.h"

class LoadFileFactory;
class QComboBox;
class QLineEdit;
class TargetInterface;

class ProgramTargetDialog : public KestDialog {
    Q_OBJECT
public:
    ProgramTargetDialog(QWidget *parent, TargetInterface *target, LoadFileFactory *loadFiles);

    QComboBox *regionBox() const { return m_region; }
    QLineEdit *fileNameField() const { return m_fileName; }
    QComboBox *fileTypeBox() const { return m_fileType; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *sizeField() const { return m_size; }
    QComboBox *actionBox() const { return m_action; }

public slots:
    void browse();
    // Refills the actions for the region, keeping the chosen one when the region offers it.
    void memoryInterfaceActivated(const QString &region);

private:
    TargetInterface *m_target;
    LoadFileFactory *m_loadFiles;
    QComboBox *m_region;
    QLineEdit *m_fileName;
    QComboBox *m_fileType;
    QLineEdit *m_address;
    QLineEdit *m_size;
    QComboBox *m_action;
};
