// A debugger evaluation collected as a script value: scalars become numbers, booleans and
// strings, structures objects keyed by member name, arrays script arrays, character arrays and
// character pointers the text they hold. A closed structure or array gets a "length" that
// for-in does not list. Script hosts return it from Debug.evaluate.
#pragma once

#include "debugger/VariableListBuilder.h"
#include "script/engine/ESValue.h"

#include <vector>

class ESContext;
class ESObject;

class JavaScriptVariableView : public VariableListBuilder {
public:
    // The objects are made in the context, during the native call that evaluates: no
    // collection runs until the call has returned its result.
    explicit JavaScriptVariableView(ESContext *context = nullptr) : m_context(context) {}

    // Forgets the value and any open structure or array; values are made in the context from
    // now on.
    void reset(ESContext *context);

    // The first top-level value; undefined when none was reported.
    ESValue currentValue() const { return m_value; }

    void setContext(const EvaluationContext &) override {}
    int pointerDisplayMode(const QString &expression, const QString &pointedType, const ExpressionValue &pointer,
                           int *count) override;
    int arrayDisplayMode(const QString &expression, const QString &typeName, int *count) override;
    void addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                 const QString &typeName, const QString &addressText) override;
    VariableViewItem *beginChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                    const QString &typeName, const QString &addressText, int size) override;
    void setCurrentParent(VariableViewItem *parent) override;
    VariableViewItem *beginArrayChildren(const QString &name, const QString &expression,
                                         const ExpressionValue &value, const QString &typeName,
                                         const QString &addressText, int size) override;
    void endArrayChildren(VariableViewItem *previous) override;

private:
    struct Level {
        ESObject *object;
        bool array;
        int next; // the index of an array's next element, the count of a structure's members
    };
    ESValue scalar(const ExpressionValue &value);
    void store(const QString &name, const ESValue &value);
    VariableViewItem *begin(const QString &name, bool array);
    void end();

    ESContext *m_context;
    std::vector<Level> m_levels;
    ESValue m_value;
    bool m_haveValue = false;
};
