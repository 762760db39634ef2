// The lists in which property classes and values are handed between catalogues, windows and
// owners, and the interfaces through which editors and windows report back.
#pragma once

#include <QList>

class PropertyClass;
class PropertyValue;

using PropertyClassList = QList<PropertyClass *>;

class PropertyValueList : public QList<PropertyValue *> {
public:
    explicit PropertyValueList(bool deleteWhenDone) : m_deleteWhenDone(deleteWhenDone) {}
    PropertyValueList(const PropertyValueList &) = delete;
    PropertyValueList &operator=(const PropertyValueList &) = delete;
    // Deletes exactly the values whose auxiliary flag is set; the others belong elsewhere.
    ~PropertyValueList();

    bool deleteWhenDone() const { return m_deleteWhenDone; }
    // Appends the value unless a value of the same class object is already listed; a null
    // value or one without a class is refused with a warning. True when appended.
    bool appendUnique(PropertyValue *value);
    // Orders by the short texts of the classes, code unit by code unit.
    void sortByShortText();

private:
    bool m_deleteWhenDone;
};

// Implemented by the owner of shown values, so property windows can report changes.
class PropertyOperations {
public:
    virtual ~PropertyOperations() = default;
    virtual void valueChanged(PropertyValue *) {}
    virtual void listChanged(PropertyValue *) {}
};

// Mixed into an options page: the options dialog has it build its widgets before showing it.
class WidgetInitializer {
public:
    virtual ~WidgetInitializer() = default;
    virtual void initializeWidgets() = 0;
};

// Mixed into an editor widget: stores the widget's state into the bound value on accept.
class PropertyAcceptorInterface {
public:
    explicit PropertyAcceptorInterface(PropertyValue *value) : m_value(value) {}
    virtual ~PropertyAcceptorInterface() = default;
    virtual void accept() = 0;
    PropertyValue *value() const { return m_value; }

protected:
    PropertyValue *m_value;
};
