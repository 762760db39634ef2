// One line of text from a debugger evaluation: the immediate window's results, a frame's
// parameters in the call stack and the editor's expression tips.
#pragma once

#include "core/ExpressionValue.h"
#include "debugger/VariableListBuilder.h"

#include <vector>

class TextVariableView : public VariableListBuilder {
public:
    TextVariableView(int radix, unsigned maximumArrayElements, bool showType, bool showName, bool showValue,
                     bool charPointerAsString, const QString &floatingPointFormat, bool expandMembers,
                     bool showAggregateAddress, bool multiLine);

    const QString &text() const { return m_text; }
    // The last top-level value; false before any was seen.
    bool lastValue(ExpressionValue &value) const;

    void setContext(const EvaluationContext &context) override;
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
    void clear() override;
    XMLElement *listSpecification(const QString &expression) override;

private:
    QString valueText(const ExpressionValue &value) const;
    void append(const QString &name, const QString &typeName, const QString &value);
    VariableViewItem *beginAggregate(const QString &name, const ExpressionValue &value, const QString &typeName,
                                     const char *open, const char *closed, bool memberNames);
    void endAggregate(const char *close);

    int m_radix;
    unsigned m_maximum;
    bool m_showType;
    bool m_showName;
    bool m_showValue;
    bool m_charPointerAsString;
    QByteArray m_floatFormat;
    bool m_expandMembers;
    bool m_showAggregateAddress;
    bool m_multiLine;

    QString m_text;
    bool m_first = true;
    int m_depth = 0;
    std::vector<bool> m_savedShowName;
    bool m_truncated = false;
    std::vector<bool> m_truncatedArrays;
    ExpressionValue m_lastValue;
    bool m_haveLastValue = false;
};
