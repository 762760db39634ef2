// A path entry field as the dialogs below the IDE's tool windows see it: the IDE's own field
// (completion, a "Browse" badge) lives above them, so a dialog asks its host's maker for one
// and, without a host, gets a plain line edit that answers the same questions.
#pragma once

#include <QString>

#include <memory>

class QLineEdit;
class QObject;
class QWidget;

class PathField {
public:
    virtual ~PathField() = default;
    // The widget to lay out; owned by the parent it was made with.
    virtual QWidget *widget() const = 0;
    virtual QString path() const = 0;
    // Sets the text without completing it and without text-change signals.
    virtual void setPath(const QString &text) = 0;
    // True once the user typed in the field or browsed for a path.
    virtual bool isEdited() const = 0;
    virtual void setHintText(const QString &text) = 0;
    // The line the user types in; its textChanged follows every change.
    virtual QLineEdit *lineEdit() const = 0;
};

// The host's field for `parent` (see KitHost::pathFieldFactory), else a plain line edit named
// `name`. A directory field asks for directories when it browses.
std::unique_ptr<PathField> makePathField(bool directoryMode, QWidget *parent, const QString &name);
