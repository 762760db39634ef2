// The dialog that makes a new file in a project: the kinds of file (templates) the main window
// adds, the name of the new file and where it goes. On acceptance the chosen template makes
// the file and it is added to the project under the item the dialog was opened for.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class NewFileTemplate;
class ProjectElement;
class ProjectSystem;
class QLabel;
class QLineEdit;
class QListWidget;

// Adds a file element for `path` under `item`: its name relative to `directory` when the file
// lies below it, else the full path. The element is marked modified, so the solution asks to be
// saved. Null without an item.
ProjectElement *addProjectFile(ProjectElement *item, const QString &path, const QString &directory);

class NewFileDialog : public QDialog {
    Q_OBJECT
public:
    NewFileDialog(QWidget *parent, ProjectElement *item);

    // The templates stay owned by their parents; the list keeps the order they were added in.
    void addTemplate(NewFileTemplate *fileTemplate);
    const QList<NewFileTemplate *> &templates() const { return m_templates; }
    // Where the new file is made (the project's directory).
    void setDirectory(const QString &directory);
    QString directory() const { return m_directory; }

    // Lists the templates ("C File (.c)" chosen, else the first) and runs the dialog modally.
    int run();
    void populate();
    QListWidget *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    NewFileTemplate *currentTemplate() const;
    // The file made on acceptance; empty before.
    QString createdFile() const { return m_created; }

public slots:
    void accept() override;

private:
    void showDescription();

    ProjectElement *m_item;
    QList<NewFileTemplate *> m_templates;
    QString m_directory;
    QString m_created;
    QListWidget *m_list;
    QLabel *m_description;
    QLineEdit *m_name;
    QLabel *m_location;
    QLabel *m_error;
};
