// What the explorer's structural edits keep apart from its widgets: the records that undo and
// redo replay, the element copied for pasting with the directory its file name was read
// against, and the naming rules of paste and rename. The records name the explorer's rows
// through the row type the window gives; nothing here owns a row.
#pragma once

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

class ProjectElement;

enum class ProjectEditKind { Removed = 0, Added = 1, Renamed = 2 };

// One edit: for an addition or removal the row under which the edited row sits and that row;
// for a rename the renamed row itself as `parent` and the name to put back.
template <typename Item>
struct ProjectEditRecord {
    Item *parent = nullptr;
    Item *item = nullptr;
    QString text;
    ProjectEditKind kind = ProjectEditKind::Added;
};

template <typename Item>
class ProjectEditHistory {
public:
    using Record = ProjectEditRecord<Item>;

    // A new edit makes the undone ones meaningless: redoing them over a changed tree would
    // put rows back under parents that may be gone or hold other children.
    void append(const Record &record)
    {
        undoList.push_back(record);
        redoList.clear();
    }
    bool canUndo() const { return !undoList.empty(); }
    bool canRedo() const { return !redoList.empty(); }
    const std::vector<Record> &undoRecords() const { return undoList; }
    const std::vector<Record> &redoRecords() const { return redoList; }

    // The newest record, taken off its list; false when the list is empty.
    bool takeUndo(Record &record) { return take(undoList, record); }
    bool takeRedo(Record &record) { return take(redoList, record); }
    // Where an undone record waits for redo, and a redone one for the next undo; neither
    // clears the other list.
    void pushRedo(const Record &record) { redoList.push_back(record); }
    void pushUndo(const Record &record) { undoList.push_back(record); }

    void clear()
    {
        undoList.clear();
        redoList.clear();
    }
    // Drops every record for which `touches` holds: rows about to be deleted must leave no
    // record behind that undo or redo would replay on them.
    template <typename Predicate>
    void forget(Predicate touches)
    {
        for (std::vector<Record> *list : {&undoList, &redoList})
            list->erase(std::remove_if(list->begin(), list->end(), touches), list->end());
    }

private:
    static bool take(std::vector<Record> &list, Record &record)
    {
        if (list.empty())
            return false;
        record = list.back();
        list.pop_back();
        return true;
    }

    std::vector<Record> undoList;
    std::vector<Record> redoList;
};

// The copied element: a detached deep copy owned here, and the directory its file name was
// resolved against when it was copied.
class ProjectElementClipboard {
public:
    ProjectElementClipboard();
    ~ProjectElementClipboard();
    ProjectElementClipboard(const ProjectElementClipboard &) = delete;
    ProjectElementClipboard &operator=(const ProjectElementClipboard &) = delete;

    // Takes ownership of `copy`; the previous copy goes.
    void set(ProjectElement *copy, const QString &baseDirectory);
    void clear();
    ProjectElement *element() const { return m_element.get(); }
    const QString &baseDirectory() const { return m_baseDirectory; }
    bool isEmpty() const { return !m_element; }

private:
    std::unique_ptr<ProjectElement> m_element;
    QString m_baseDirectory;
};

// Whether a child of `parent` that the explorer shows (not a configuration) has the display
// name `name`.
bool hasChildNamed(ProjectElement *parent, const QString &name);
// The name a pasted element gets under `target`: its own when free, else "Copy of NAME", then
// "Copy (2) NAME", "Copy (3) NAME" … until no child has it.
QString pastedElementName(ProjectElement *target, const QString &name);
