// Builder callbacks turned into text: items joined by ", " (or line feeds at the top level),
// structures in braces, arrays in brackets with ",..." when cut at the maximum.
#include "debugger/TextVariableView.h"

#include "debugger/DisplayFormat.h"

TextVariableView::TextVariableView(int radix, unsigned maximumArrayElements, bool showType, bool showName,
                                   bool showValue, bool charPointerAsString, const QString &floatingPointFormat,
                                   bool expandMembers, bool showAggregateAddress, bool multiLine)
    : m_radix(radix), m_maximum(maximumArrayElements), m_showType(showType), m_showName(showName),
      m_showValue(showValue), m_charPointerAsString(charPointerAsString),
      m_floatFormat(floatingPointFormat.toUtf8()), m_expandMembers(expandMembers),
      m_showAggregateAddress(showAggregateAddress), m_multiLine(multiLine)
{
}

bool TextVariableView::lastValue(ExpressionValue &value) const
{
    if (m_haveLastValue)
        value = m_lastValue;
    return m_haveLastValue;
}

void TextVariableView::setContext(const EvaluationContext &) {}

int TextVariableView::pointerDisplayMode(const QString &, const QString &pointedType, const ExpressionValue &, int *)
{
    if (m_charPointerAsString && (pointedType == QLatin1String("char") || pointedType == QLatin1String("const char")))
        return AsString;
    return Plain;
}

int TextVariableView::arrayDisplayMode(const QString &, const QString &, int *count)
{
    m_truncated = false;
    if (count && *count >= 0 && m_maximum < unsigned(*count)) {
        *count = int(m_maximum);
        m_truncated = true;
    }
    return Elements;
}

QString TextVariableView::valueText(const ExpressionValue &value) const
{
    int radix = m_radix;
    if (radix == FormatDefault)
        radix = value.kind() == ExpressionValue::Floating ? FormatDecimal : defaultDisplayRadix();
    if (radix == FormatUnsignedDecimal)
        return value.toString(10, true, false, m_floatFormat.constData());
    return value.toString(radix, false, radix == FormatCharacter, m_floatFormat.constData());
}

void TextVariableView::append(const QString &name, const QString &typeName, const QString &value)
{
    if (!m_first)
        m_text += m_multiLine && m_depth == 0 ? QStringLiteral("\n") : QStringLiteral(", ");
    if (m_showType) {
        m_text += typeName + QLatin1Char(' ');
        m_first = false;
    }
    if (m_showName) {
        m_text += name;
        m_first = false;
    }
    if (m_showValue) {
        if (m_showName)
            m_text += QLatin1Char('=');
        m_text += value;
        m_first = false;
    }
}

void TextVariableView::addItem(const QString &name, const QString &, const ExpressionValue &value,
                               const QString &typeName, const QString &)
{
    if (m_depth > 0 && !m_expandMembers)
        return;
    append(name, typeName, valueText(value));
    if (m_depth == 0) {
        m_lastValue = value;
        m_haveLastValue = true;
    }
}

VariableViewItem *TextVariableView::beginAggregate(const QString &name, const ExpressionValue &value,
                                                   const QString &typeName, const char *open, const char *closed,
                                                   bool memberNames)
{
    // Members of an aggregate that is itself folded away print nothing.
    if (m_depth == 0 || m_expandMembers) {
        QString text;
        if (m_showAggregateAddress)
            text = value.toString(16);
        text += QLatin1String(m_expandMembers ? open : closed);
        append(name, typeName, text);
    }
    ++m_depth;
    m_first = true;
    m_savedShowName.push_back(m_showName);
    m_showName = memberNames;
    return nullptr;
}

void TextVariableView::endAggregate(const char *close)
{
    if (m_expandMembers)
        m_text += QLatin1String(close);
    if (m_depth > 0)
        --m_depth;
    m_first = false;
    if (!m_savedShowName.empty()) {
        m_showName = m_savedShowName.back();
        m_savedShowName.pop_back();
    }
}

VariableViewItem *TextVariableView::beginChildren(const QString &name, const QString &, const ExpressionValue &value,
                                                  const QString &typeName, const QString &, int)
{
    return beginAggregate(name, value, typeName, "{", "{...}", true);
}

void TextVariableView::setCurrentParent(VariableViewItem *)
{
    endAggregate("}");
}

VariableViewItem *TextVariableView::beginArrayChildren(const QString &name, const QString &,
                                                       const ExpressionValue &value, const QString &typeName,
                                                       const QString &, int)
{
    // Nested arrays ask their own question; each end needs the answer of its own array.
    m_truncatedArrays.push_back(m_truncated);
    return beginAggregate(name, value, typeName, "[", "[...]", false);
}

void TextVariableView::endArrayChildren(VariableViewItem *)
{
    bool truncated = m_truncated;
    if (!m_truncatedArrays.empty()) {
        truncated = m_truncatedArrays.back();
        m_truncatedArrays.pop_back();
    }
    endAggregate(truncated ? ",...]" : "]");
}

void TextVariableView::clear() {}

XMLElement *TextVariableView::listSpecification(const QString &)
{
    return nullptr;
}
