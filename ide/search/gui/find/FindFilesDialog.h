// The "Find in Files" dialog: the text, where to look (a document, the open documents, the
// project, the solution, a folder with or without its sub-folders), the folder and the file
// wildcard in the additional options, and the option boxes, which are the find-in-files
// settings themselves. "Find" hands the search to the IDE's find window through the dock host.
#pragma once

#include "kit/KestDialog.h"

class EnvironmentSettings;
class FileSelectorComboBox;
class FindComboBox;
class KestComboBox;
class PropertyHistoryComboBox;
struct FindParameters;

class FindFilesDialog : public KestDialog {
    Q_OBJECT
public:
    FindFilesDialog(EnvironmentSettings *settings, QWidget *parent);

    void setFindText(const QString &text);
    void focusFindField();
    void focusFindText() { focusFindField(); }
    // The search the fields describe, as "Find" hands it on.
    FindParameters parameters() const;

    FindComboBox *findField() const { return m_find; }
    KestComboBox *scopeList() const { return m_scope; }
    FileSelectorComboBox *folderField() const { return m_folder; }
    PropertyHistoryComboBox *fileTypesField() const { return m_fileTypes; }

public slots:
    void accept() override;
    void contextChanged();
    void updateTitle();
    void toggleExtension() override;

private:
    bool setting(const char *key) const;

    EnvironmentSettings *m_settings;
    FindComboBox *m_find = nullptr;
    KestComboBox *m_scope = nullptr;
    FileSelectorComboBox *m_folder = nullptr;
    PropertyHistoryComboBox *m_fileTypes = nullptr;
};
