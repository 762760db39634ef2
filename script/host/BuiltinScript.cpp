// WScript's install and its one method.
#include "script/host/BuiltinScript.h"

#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"

#include <vector>

BuiltinScript::BuiltinScript() : ESClass(QStringLiteral("Object")) {}

ESObject *BuiltinScript::installWScriptObject(ESContext *context, const QStringList &arguments)
{
    ESObject *object = context->newPlainObject();
    ESObject *global = context->globalObject();
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("Script")), ESValue::fromObject(object));
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("WScript")), ESValue::fromObject(object));
    defineNativeMethod(context, object,
                       makeMethodSpec(QStringLiteral("Echo"), QStringLiteral("Script.prototype.Echo"), 0, Echo,
                                      QStringLiteral("<b>WScript.Echo(s)</b> echos string <i>s</i> to the output "
                                                     "terminal.")),
                       context->functionPrototype(), this);
    std::vector<ESValue> texts;
    texts.reserve(std::size_t(arguments.size()));
    for (const QString &argument : arguments)
        texts.push_back(ESValue::fromAtom(context->keyAtom(argument)));
    m_arguments = context->newArray(int(texts.size()), texts.data());
    object->esClass->putProperty(context, object, internAtom(QStringLiteral("Arguments")),
                                 ESValue::fromObject(m_arguments));
    return object;
}

void BuiltinScript::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != Echo) {
        arguments[0] = ESValue();
        context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in BuiltinScript::call"));
    }
    const QString text = context->toString(esArgument(argumentCount, arguments, 0));
    if (m_echo)
        m_echo(text);
    arguments[0] = ESValue();
}
