// estest FILE.js: runs one script in a fresh engine context. print(...) writes its
// arguments, separated by spaces, as one line on standard output. An uncaught exception is
// reported on standard error as "FILE:LINE: NAME: MESSAGE", an internal error of the engine
// (the stack exhausted) as "FILE:LINE: fatal: MESSAGE"; the exit status is 1.
#include "script/engine/ESClass.h"
#include "script/engine/ESContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

class PrintClass : public ESClass {
public:
    PrintClass() : ESClass(QStringLiteral("print")) {}
    void call(ESContext *context, ESObject *, ESObject *, int argumentCount, ESValue *arguments) override
    {
        QString line;
        for (int i = 0; i < argumentCount; ++i) {
            if (i > 0)
                line += QLatin1Char(' ');
            line += context->toString(arguments[i]);
        }
        line += QLatin1Char('\n');
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        arguments[0] = ESValue();
    }
};

class TestContext : public ESContext {
public:
    TestContext() { createESContext(this); }
};

QString propertyText(ESContext *context, ESObject *object, ESAtom *atom)
{
    const ESValue value = context->getProperty(object, atom);
    return value.isUndefined() ? QString() : context->toString(value);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: estest FILE.js\n");
        return 2;
    }
    QFile file(arguments[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "estest: cannot read %s\n", qPrintable(arguments[1]));
        return 2;
    }
    const QString source = QString::fromUtf8(file.readAll());
    TestContext context;
    PrintClass printClass;
    defineNativeMethod(&context, context.globalObject(), makeMethodSpec(QStringLiteral("print"), QStringLiteral("print"), 1, 0),
                       context.functionPrototype(), &printClass);
    std::fflush(stdout);
    ESEvalResult result;
    try {
        result = context.evaluate(arguments[1], source);
    } catch (const ESFatalError &error) {
        std::fflush(stdout);
        const QString place = error.line() ? QStringLiteral("%1:%2").arg(arguments[1]).arg(error.line()) : arguments[1];
        std::fprintf(stderr, "%s: fatal: %s\n", qPrintable(place), qPrintable(error.message()));
        return 1;
    }
    std::fflush(stdout);
    if (result.kind == ESEvalResult::Exception) {
        QString text;
        if (ESObject *error = result.value.objectOrNull()) {
            const QString name = propertyText(&context, error, esAtoms().name);
            const QString message = propertyText(&context, error, esAtoms().message);
            const QString line = propertyText(&context, error, esAtoms().lineNumber);
            text = QStringLiteral("%1:%2: %3: %4").arg(arguments[1], line, name, message);
        } else {
            text = QStringLiteral("%1: uncaught %2").arg(arguments[1], context.toString(result.value));
        }
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    return 0;
}
