// The builder callbacks of an evaluation, nested as script objects and arrays.
#include "debugger/JavaScriptVariableView.h"

#include "core/ExpressionValue.h"
#include "script/engine/ESContext.h"

namespace {

// Large arrays are cut: a script that wants more reads the elements one by one.
constexpr int maximumElements = 4096;

} // namespace

int JavaScriptVariableView::pointerDisplayMode(const QString &, const QString &pointedType, const ExpressionValue &,
                                               int *)
{
    // A character pointer is read as the text it points at.
    if (pointedType == QLatin1String("char") || pointedType == QLatin1String("const char"))
        return AsString;
    return Plain;
}

void JavaScriptVariableView::reset(ESContext *context)
{
    m_context = context;
    m_levels.clear();
    m_value = ESValue();
    m_haveValue = false;
}

int JavaScriptVariableView::arrayDisplayMode(const QString &, const QString &typeName, int *count)
{
    // A character array is read as the text it holds.
    if (typeName == QLatin1String("char") || typeName == QLatin1String("const char"))
        return AsString;
    if (count && *count > maximumElements)
        *count = maximumElements;
    return Elements;
}

ESValue JavaScriptVariableView::scalar(const ExpressionValue &value)
{
    ExpressionValue resolved = value;
    resolved.resolve();
    switch (resolved.kind()) {
    case ExpressionValue::Boolean:
        return ESValue::fromBoolean(resolved.toUInt64() != 0);
    case ExpressionValue::Signed:
        return ESValue::fromNumber(double(resolved.toInt64()));
    case ExpressionValue::Unsigned:
        return ESValue::fromNumber(double(resolved.toUInt64()));
    case ExpressionValue::Floating:
        return ESValue::fromNumber(resolved.toDouble());
    case ExpressionValue::String: {
        // Strings read from the target come quoted for display; a script wants the text.
        QString text = resolved.text();
        if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
            text = text.mid(1, text.size() - 2);
        return m_context->newString(text);
    }
    case ExpressionValue::Marker:
        return m_context->newString(resolved.toString(16));
    default:
        return ESValue();
    }
}

void JavaScriptVariableView::store(const QString &name, const ESValue &value)
{
    if (m_levels.empty()) {
        if (!m_haveValue) {
            m_value = value;
            m_haveValue = true;
        }
        return;
    }
    Level &level = m_levels.back();
    // Through the object's class, so an array keeps its length.
    ESAtom *key = level.array ? m_context->indexKey(level.next) : m_context->keyAtom(name);
    ++level.next;
    level.object->esClass->putProperty(m_context, level.object, key, value);
}

void JavaScriptVariableView::addItem(const QString &name, const QString &, const ExpressionValue &value,
                                     const QString &, const QString &)
{
    store(name, scalar(value));
}

VariableViewItem *JavaScriptVariableView::begin(const QString &name, bool array)
{
    ESObject *object = array ? m_context->newArray(0, nullptr) : m_context->newPlainObject();
    store(name, ESValue::fromObject(object));
    m_levels.push_back({object, array, 0});
    return nullptr;
}

void JavaScriptVariableView::end()
{
    if (m_levels.empty())
        return;
    const Level &level = m_levels.back();
    m_context->putProperty(level.object, DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(level.next));
    m_levels.pop_back();
}

VariableViewItem *JavaScriptVariableView::beginChildren(const QString &name, const QString &, const ExpressionValue &,
                                                        const QString &, const QString &, int)
{
    return begin(name, false);
}

void JavaScriptVariableView::setCurrentParent(VariableViewItem *)
{
    end();
}

VariableViewItem *JavaScriptVariableView::beginArrayChildren(const QString &name, const QString &,
                                                             const ExpressionValue &, const QString &,
                                                             const QString &, int)
{
    return begin(name, true);
}

void JavaScriptVariableView::endArrayChildren(VariableViewItem *)
{
    end();
}
