// The script seam's bodies: value conversions as the engine defines them for numbers and
// texts, and method lookup by name so that native methods can be exercised without the engine.
#include "target/ESClass.h"

#include <cmath>

QString ESValue::toString() const
{
    switch (kind) {
    case Undefined:
        return QStringLiteral("undefined");
    case Boolean:
        return boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Number:
        return QString::number(number, 'g', 17);
    case String:
        return text;
    case Array: {
        QStringList parts;
        for (double element : elements)
            parts << QString::number(element, 'g', 17);
        return parts.join(QLatin1Char(','));
    }
    }
    return QString();
}

int32_t ESValue::toInt32() const
{
    double value = 0;
    switch (kind) {
    case Boolean:
        value = boolean ? 1 : 0;
        break;
    case Number:
        value = number;
        break;
    case String: {
        bool ok = false;
        value = text.trimmed().toDouble(&ok);
        if (!ok) {
            const qlonglong integer = text.trimmed().toLongLong(&ok, 0);
            value = ok ? double(integer) : 0;
        }
        break;
    }
    default:
        return 0;
    }
    if (!std::isfinite(value))
        return 0;
    // Modulo 2^32 as the language's ToInt32 does.
    const double truncated = std::trunc(value);
    const double wrapped = std::fmod(truncated, 4294967296.0);
    const uint32_t bits = uint32_t(int64_t(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    return int32_t(bits);
}

const ESMethodSpec *ESObject::findMethod(const QString &name) const
{
    for (const ESMethodSpec &method : methods) {
        if (method.name == name)
            return &method;
    }
    return nullptr;
}

ESObject *ESContext::newObject(const QString &globalName)
{
    auto &slot = m_globals[globalName];
    slot = std::make_unique<ESObject>();
    return slot.get();
}

ESObject *ESContext::globalObject(const QString &name) const
{
    auto it = m_globals.find(name);
    return it == m_globals.end() ? nullptr : it->second.get();
}

bool ESContext::callMethod(ESClass *target, const QString &objectName, const QString &method,
                           const ESArguments &arguments, ESValue &result)
{
    ESObject *object = globalObject(objectName);
    const ESMethodSpec *entry = object ? object->findMethod(method) : nullptr;
    if (!entry || !target)
        return false;
    target->call(this, entry->id, arguments, result);
    return true;
}

ESClass::~ESClass() = default;

void ESClass::call(ESContext *, int, const ESArguments &, ESValue &)
{
}

ESObject *ESClass::install(ESContext *context)
{
    if (!context)
        return nullptr;
    ESObject *object = context->newObject(m_className);
    defineScriptMethods(context, object);
    return object;
}

ESMethodSpec ESClass::makeMethodSpec(const QString &prototypeName, const QString &name, int arity, int id,
                                     const QString &help)
{
    return ESMethodSpec{name, prototypeName + QStringLiteral(".prototype.") + name, arity, id, help};
}
