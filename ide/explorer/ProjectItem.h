// The rows of the project explorer: one per solution, project, folder and file of the open
// solution, one per property value of a node, and the generated headings and file rows the
// explorer hangs under a node. A row decides its text, size columns, icon, colour, badge and
// place among its siblings; the drag object carries the explorer's own format.
#pragma once

#include "core/FilePath.h"
#include "ide/scc/SourceControlOperations.h"
#include "kit/KestListViewItem.h"

#include <QDateTime>
#include <QMimeData>

#include <memory>

class ProjectElement;
class ProjectListView;
class ProjectWindow;
class PropertyValue;

enum class ProjectItemKind {
    Solution = 0,
    Project = 1,
    Folder = 2,
    File = 3,
    Property = 4,
    FilePath = 6,
    PropertyGroup = 7,
    DependenciesGroup = 8,
    ConfigurationGroup = 9,
    OutputFilesGroup = 10,
};

struct ItemStatistics {
    enum State { NotLookedUp = 0, Unavailable = 1, Valid = 2 };
    quint32 code = 0;
    quint32 data = 0;
    quint32 readOnly = 0;
    int state = NotLookedUp;
};

class ProjectItem : public KestListViewItem {
public:
    // Work the explorer's queue still owes a row.
    enum Pending { UpdateOutputs = 1, UpdateProperties = 2, UpdateSourceControl = 4 };

    // A top-level row and a child row bound to a node.
    ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element);
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element);
    // A property row of `owner`; the row owns the value.
    ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *owner, PropertyValue *value);
    // A generated row: for ProjectItemKind::FilePath the text is a path, for the headings the text shown.
    ProjectItem(QTreeWidgetItem *parent, const QString &text, ProjectItemKind kind);
    ~ProjectItem() override;

    ProjectItemKind kind() const { return m_kind; }
    bool isMatchingKind(ProjectItemKind kind) const { return m_kind == kind; }
    ProjectElement *element() const { return m_element; }
    ProjectElement *ownerElement() const { return m_owner; }
    PropertyValue *propertyValue() const { return m_value.get(); }
    const QString &displayName() const { return m_displayName; }
    ProjectWindow *window() const;
    ProjectListView *listView() const { return m_listView; }

    void setElement(ProjectElement *element);
    // The column-0 text from the node's display name ("Solution ‘S’", "Project ‘P’").
    void updateText();
    // What a solution or project row shows while it is renamed in place, and after.
    void startRename();
    void cancelRename();
    bool isRenameEnabled() const { return m_renameEnabled; }

    int pending() const { return m_pending; }
    bool hasPending(int bits) const { return (m_pending & bits) != 0; }
    void setPending(int bits) { m_pending |= bits; }
    void clearPending(int bits) { m_pending &= ~bits; }

    // The file of solution and file rows in the active configuration; the stored path of others.
    FilePath filePath() const;
    QString path() const;
    const FilePath &storedFilePath() const { return m_filePath; }

    // Statistics: the output whose sizes the Code and Data columns show.
    const QString &outputPath() const { return m_outputPath; }
    void setOutputPath(const QString &path, const QDateTime &time = QDateTime());
    void computeStatistics() const;
    void setStatistics(const ItemStatistics &statistics) const;
    const ItemStatistics &currentStatistics() const { return m_current; }
    const ItemStatistics &previousStatistics() const { return m_previous; }
    void rememberStatistics();
    // The size a column (1 Code, 2 Data) shows, and its text.
    qint64 columnSize(int column, const ItemStatistics &statistics) const;
    QString sizeText(int column) const;

    // The badge after the name: project and file counts, modified properties; empty for none.
    QString badgeText() const;
    bool isFavoriteProperty() const;
    bool isStarred() const;
    // The source-control state of the row, the one record the dialogs and pending changes copy.
    ProjectItemInfo &sourceControlInfo() { return m_info; }

    bool matched = false;

    QColor textColor(int column) const override;
    QPixmap decorationPixmap(int column, int index) const override;
    int width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const override;
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    void setOpen(bool open) override;
    QVariant data(int column, int role) const override;
    // The sort text: "Project <name>" for a project, else the row's text.
    QString key() const;
    // Whether something dragged may be dropped on the row.
    bool acceptDrop() const;
    // Column 0's icon as the row shows it now.
    QPixmap iconPixmap() const;

private:
    void init(ProjectListView *view);
    QString setting(const char *key) const;
    bool settingOn(const char *key) const;
    QString activeConfiguration() const;
    // The palette colour the node's flag property names in "Common"; 0 for none.
    int flagColour(const char *property) const;

    QString m_displayName;
    QString m_outputPath;
    QDateTime m_outputTime;
    mutable ItemStatistics m_previous;
    ProjectElement *m_element = nullptr;
    ProjectElement *m_owner = nullptr;
    std::unique_ptr<PropertyValue> m_value;
    FilePath m_filePath;
    ProjectItemKind m_kind = ProjectItemKind::Folder;
    int m_pending = 0;
    mutable ItemStatistics m_current;
    ProjectItemInfo m_info;
    ProjectListView *m_listView = nullptr;
    bool m_renameEnabled = false;
};

// What a drag from the explorer carries: always the explorer's current row, which the drop moves.
class ProjectItemDrag : public QMimeData {
    Q_OBJECT
public:
    static QString format() { return QStringLiteral("x-drevik/drevik-project-item"); }
    explicit ProjectItemDrag(ProjectElement *element, const QString &text = QString());

    ProjectElement *element() const { return m_element; }
    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;
    // "drevik.project.xml" and "text/plain" besides the format itself.
    static bool provides(const QString &mimeType);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    ProjectElement *m_element;
    QString m_text;
};
