// The dialog that makes a new file: the kinds of file (templates) the main window offers, the
// name of the new file and the directory it goes to. On acceptance the file joins the project
// under the item the dialog was opened for (through the explorer's add) and is made empty on
// disk; a file that exists already keeps its content. The caller opens createdFile().
#pragma once

#include "kit/KestDialog.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class KestLineEdit;
class KestListView;
class NewFileTemplate;
class PathField;
class ProjectElement;
class QLabel;
class QTreeWidgetItem;

class NewFileDialog : public KestDialog {
    Q_OBJECT
public:
    NewFileDialog(QWidget *parent, ProjectElement *item);
    ~NewFileDialog() override;

    // The templates stay owned by their parents; the list keeps the order they were added in.
    void addTemplate(NewFileTemplate *fileTemplate);
    const QList<NewFileTemplate *> &templates() const { return m_templates; }
    // Where the new file is made; shown in the location field with '/' separators.
    void setDirectory(const QString &directory);
    QString directory() const;
    // How the new file joins the project (the explorer's add, which asks about a duplicate and
    // shows the row). Null back means the add was declined and nothing is made. Without an
    // adder, or without an item, the file is made but joins no project.
    using FileAdder = std::function<ProjectElement *(ProjectElement *item, const QString &path)>;
    void setFileAdder(FileAdder adder) { m_add = std::move(adder); }

    // Lists the templates ("C File (.c)" chosen, else the first) and runs the dialog modally.
    int exec() override;
    int run() { return exec(); }
    void populate();
    KestListView *list() const { return m_list; }
    KestLineEdit *nameEdit() const { return m_name; }
    PathField *locationField() const { return m_location.get(); }
    QLabel *descriptionLabel() const { return m_description; }
    NewFileTemplate *currentTemplate() const;
    // The file name the typed name stands for under the current template: used as typed when it
    // has an extension, else (also after a trailing dot) given the template's.
    QString fileName() const;
    // The file made or kept on acceptance; empty before, and when the add was declined.
    QString createdFile() const { return m_created; }

public slots:
    void currentChanged(QTreeWidgetItem *item);
    void textChanged();
    void accept() override;

private:
    void showError(const QString &text);

    ProjectElement *m_item;
    FileAdder m_add;
    QList<NewFileTemplate *> m_templates;
    QMap<QTreeWidgetItem *, NewFileTemplate *> m_itemTemplates;
    QString m_created;
    KestListView *m_list;
    QLabel *m_description;
    KestLineEdit *m_name;
    std::unique_ptr<PathField> m_location;
    QLabel *m_error;
};
