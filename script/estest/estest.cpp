// estest FILE.js: runs one script in a fresh engine context. print(...) writes its
// arguments, separated by spaces, as one line on standard output. An uncaught exception is
// reported on standard error as "FILE:LINE: NAME: MESSAGE", an internal error of the engine
// (the stack exhausted) as "FILE:LINE: fatal: MESSAGE"; the exit status is 1.
//
// The shell makes no QCoreApplication and no QFile: the engine needs neither, and the two
// bring about a megabyte of QtCore's pages (and the process locale) into every run, more than
// most scripts use themselves. Its peak memory is what the speed suite compares with other
// engines' shells.
#include "script/engine/ESClass.h"
#include "script/engine/ESContext.h"

#include "core/LeakChecker.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The whole file, or false when it cannot be opened or read (a directory among them).
bool readFile(const char *path, QByteArray &bytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path, "rb"), std::fclose);
    if (!file)
        return false;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, qsizetype(count));
    return !std::ferror(file.get());
}

int run(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: estest FILE.js\n");
        return 2;
    }
    // The file is opened by the bytes it was named with; its name in messages is their text.
    QByteArray bytes;
    if (!readFile(argv[1], bytes)) {
        std::fprintf(stderr, "estest: cannot read %s\n", argv[1]);
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromUtf8(bytes);
    TestContext context;
    PrintClass printClass;
    defineNativeMethod(&context, context.globalObject(), makeMethodSpec(QStringLiteral("print"), QStringLiteral("print"), 1, 0),
                       context.functionPrototype(), &printClass);
    std::fflush(stdout);
    ESEvalResult result;
    try {
        result = context.evaluate(fileName, source);
    } catch (const ESFatalError &error) {
        std::fflush(stdout);
        const QString place = error.line() ? QStringLiteral("%1:%2").arg(fileName).arg(error.line()) : fileName;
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
            text = QStringLiteral("%1:%2: %3: %4").arg(fileName, line, name, message);
        } else {
            text = QStringLiteral("%1: uncaught %2").arg(fileName, context.toString(result.value));
        }
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }
    return 0;
}

} // namespace

// The engine's context is gone when run returns; what is left are the libraries' own
// finalisers, which would page in a few hundred kilobytes of their code and data only to tidy
// memory the process is about to give back. The sanitizer builds end normally, so that
// LeakSanitizer still checks the run.
int main(int argc, char **argv)
{
    const int status = run(argc, argv);
#ifdef TARVEX_LEAK_CHECKER
    return status;
#else
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#endif
}
