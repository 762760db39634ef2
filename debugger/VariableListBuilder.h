// The callback interface through which a debugger reports the rows of an evaluation: the
// variable views build tree rows from it, the text view one line of text.
#pragma once

#include <QString>

class ExpressionValue;
class VariableViewItem;
class XMLElement;
struct EvaluationContext;

class VariableListBuilder {
public:
    // Display modes the builder answers to pointer and array questions.
    enum DisplayMode { Plain = 0, PointedTo = 1, Elements = 2, AsString = 3 };

    virtual ~VariableListBuilder() = default;

    virtual void setContext(const EvaluationContext &context) = 0;
    // How a pointer is to be shown; *count may receive an element count.
    virtual int pointerDisplayMode(const QString &expression, const QString &pointedType,
                                   const ExpressionValue &pointer, int *count);
    // How an array is to be shown; *count may be lowered.
    virtual int arrayDisplayMode(const QString &expression, const QString &typeName, int *count);
    virtual void addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                         const QString &typeName, const QString &addressText) = 0;
    // Each answers the parent to restore when the children are done.
    virtual VariableViewItem *beginChildren(const QString &name, const QString &expression,
                                            const ExpressionValue &value, const QString &typeName,
                                            const QString &addressText, int size) = 0;
    virtual void setCurrentParent(VariableViewItem *parent) = 0;
    virtual VariableViewItem *beginArrayChildren(const QString &name, const QString &expression,
                                                 const ExpressionValue &value, const QString &typeName,
                                                 const QString &addressText, int size) = 0;
    virtual void endArrayChildren(VariableViewItem *previous) = 0;
    virtual void clear();
    // The linked-list description of a row, null when it has none.
    virtual XMLElement *listSpecification(const QString &expression);
};
