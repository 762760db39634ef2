// The dialog that makes a new file in a project: the kinds of file (templates) the main window
// adds, the name of the new file and where it goes. On acceptance the chosen template makes
// the file and it is added to the project under the item the dialog was opened for.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class NewFileTemplate;
class ProjectElement;
class ProjectSystem;
class QLabel;
class QLineEdit;
class QListWidget;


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
    // How the made file joins the project (the explorer's add, which asks about a duplicate and
    // shows the row); without one the project system adds it by the stored-name rule alone.
    using FileAdder = std::function<ProjectElement *(ProjectElement *item, const QString &path)>;
    void setFileAdder(FileAdder adder) { m_add = std::move(adder); }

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
    FileAdder m_add;
    QList<NewFileTemplate *> m_templates;
    QString m_directory;
    QString m_created;
    QListWidget *m_list;
    QLabel *m_description;
    QLineEdit *m_name;
    QLabel *m_location;
    QLabel *m_error;
};
