// The file chooser made for solutions: a bar of places (recent projects and files, the files
// of the active project and of the solution, the user's folders, the computer's volumes, the
// packages, samples and installation), the entries of the chosen place narrowed by a typed
// name, and Open, which enters a folder or chooses a file and closes the dialog. The places and
// their history are the kit's VirtualStore over the sources the IDE hands in.
#pragma once

#include "kit/KestDialog.h"
#include "kit/VirtualStore.h"

#include <QString>
#include <QStyle>

#include <memory>

class EnvironmentPropertyValue;
class KestFrame;
class KestModelListView;
class ProjectOpenModel;
class PropertyClass;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class SearchBox;

class ProjectOpenDialog : public KestDialog {
    Q_OBJECT
    // The File column of the rows, joined with ", ", and the current row's; for the step files
    // that drive the IDE.
    Q_PROPERTY(QString rowsText READ rowsText)
    Q_PROPERTY(QString currentText READ currentText)
public:
    // Opens on the place of that kind (7 the solution's files, 6 the active project's). The
    // sources are not owned and outlive the dialog; null: no solution, empty histories.
    ProjectOpenDialog(QWidget *parent, int place, const VirtualStoreSources *sources = nullptr);
    ~ProjectOpenDialog() override;

    VirtualStore &store() { return *m_store; }
    KestModelListView *fileList() const { return m_list; }
    ProjectOpenModel *fileModel() const { return m_model; }
    SearchBox *filterBox() const { return m_filter; }
    KestFrame *placesBar() const { return m_places; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }
    // The file chosen when the dialog was accepted; empty before, and after Cancel.
    QString chosenFile() const { return m_chosen; }
    // The texts of the places bar's buttons, top to bottom.
    QStringList placeNames() const;
    QString rowsText() const;
    QString currentText() const;

public slots:
    // A click on a column header sorts by it; nothing more happens here.
    void headerClicked(int column);
    void selectionChanged();
    void forwardToFilesInSolution();
    void forwardToFilesInProject();
    void forwardToMyProjects();
    // Lists the current place again through the filter.
    void refreshVisuals();
    void textChanged(const QString &text);
    // The current row: a folder is entered, an existing file chosen and the dialog accepted.
    void openFile();

private:
    void addPlace(const QString &text, QStyle::StandardPixmap picture, QObject *receiver, const char *slot);
    void addPlaceSeparator();
    // Reads the entries of the place just entered into the list's rows.
    void listPlace();
    void updateButtons();

    const VirtualStoreSources *m_sources;
    std::unique_ptr<VirtualStore> m_store;
    std::unique_ptr<PropertyClass> m_matchClass;
    std::unique_ptr<EnvironmentPropertyValue> m_match;
    std::unique_ptr<PropertyClass> m_placeClass;
    std::unique_ptr<EnvironmentPropertyValue> m_place;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    KestFrame *m_places = nullptr;
    QVBoxLayout *m_placesLayout = nullptr;
    KestModelListView *m_list = nullptr;
    ProjectOpenModel *m_model = nullptr;
    SearchBox *m_filter = nullptr;
    QHBoxLayout *m_header = nullptr;
    // The typed name to find: after the first "/" or "\", lower case, dots and all.
    QString m_namePattern;
    QString m_chosen;
};
