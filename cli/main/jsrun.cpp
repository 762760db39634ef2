// jsrun: runs the suite's JavaScript from the command line. Global string variables are
// defined first, then the script files are loaded in order, then the command-line text runs,
// with WScript, TzSys (and TzSys.exit) and BinaryFile available.
#include "core/ApplicationPaths.h"
#include "core/ArgParse.h"
#include "core/Banner.h"
#include "core/HException.h"
#include "core/ToolDiagnostics.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeGlobal.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/BuiltinScript.h"
#include "script/host/TzSysESClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class JsrunArgParse : public ArgParse {
public:
    JsrunArgParse()
    {
        const int next = ArgParseOption::NextWord;
        addOption("-verbose", ArgParseOption::Switch, &verbose);
        addOption("-help", ArgParseOption::Switch, &help);
        addOption("-define", next, [this](const char *, const char *value) {
            definitions.append(QString::fromLocal8Bit(value));
        });
        addOption("-load", next, [this](const char *, const char *value) {
            scriptFiles.append(QString::fromLocal8Bit(value));
        });
    }
    void plainArgument(const char *word) override { textPieces.append(QString::fromLocal8Bit(word)); }

    bool verbose = false;
    bool help = false;
    QStringList definitions;
    QStringList scriptFiles;
    QStringList textPieces;
};

// TzSys with exit, which ends jsrun at once with the script's status.
class JsrunTzSysESClass : public TzSysESClass {
public:
    enum { Exit = 19 };
    ESObject *install(ESContext *context) override
    {
        ESObject *object = TzSysESClass::install(context);
        defineNativeMethod(context, object,
                           makeMethodSpec(QStringLiteral("exit"), QStringLiteral("TzSys.prototype.exit"), 1, Exit,
                                          QStringLiteral("<b>TzSys.exit(status)</b> terminates Jsrun with exit code "
                                                         "<i>status</i>.")),
                           context->functionPrototype(), this);
        return object;
    }
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override
    {
        if (function->nativeMethodId != Exit) {
            TzSysESClass::call(context, function, thisObject, argumentCount, arguments);
            return;
        }
        const int status = context->toInt32(argumentCount > 0 ? arguments[0] : ESValue());
        std::fflush(nullptr);
        // At once: the interpreter is in the middle of a call, so nothing may be torn down.
        std::_Exit(status);
    }
};

class JsrunContext : public ESContext {
public:
    JsrunContext() { createESContext(this); }
};

void printJsrunUsage()
{
    printBanner("Jsrun");
    for (const char *line : {"\n", "Usage: jsrun [options] script\n", "\n",
                             "  -define 'variable'='value'  Define a global variable\n",
                             "  -help                       Print options help\n",
                             "  -load 'file'                Load a script file\n",
                             "  -verbose                    Produce verbose output\n", "\n"})
        std::fputs(line, stderr);
    std::fflush(stderr);
}

std::string local(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

// An uncaught exception ends the run with its message.
void checkResult(ESContext &context, const ESEvalResult &result)
{
    if (result.kind != ESEvalResult::Exception)
        return;
    ESObject *errorPrototype = context.nativeClass(ESContext::ErrorClass)->prototypeObject();
    if (errorPrototype && ESContext::isInstanceOf(errorPrototype, result.value)) {
        ESObject *error = result.value.object();
        throw HException(local(context.toString(error->esClass->getProperty(&context, error, esAtoms().message))));
    }
    throw HException("uncaught exception - " + local(context.toString(result.value)));
}

int runScripts(const JsrunArgParse &parser)
{
    JsrunContext context;
    auto *global = static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass));
    global->setLoadDirectory(installationDirectory() + QStringLiteral("/bin"));
    global->setLoadDirectory(installationDirectory());
    BuiltinScript wscript;
    wscript.setEchoSink([](const QString &text) {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    });
    wscript.installWScriptObject(&context);
    JsrunTzSysESClass tzSys;
    tzSys.setPopupHandler([](const QString &text) {
        std::printf("%s [y/n] ", text.toLocal8Bit().constData());
        std::fflush(stdout);
        char answer[64] = {};
        return std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    });
    tzSys.install(&context);
    BinaryFileESClass binaryFile;
    binaryFile.install(&context);
    std::srand(unsigned(std::time(nullptr)));

    for (const QString &definition : parser.definitions) {
        const QStringList pieces = definition.split(u'=', Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            continue;
        const QString value = pieces.size() > 1 ? pieces[1] : QString();
        if (parser.verbose)
            std::printf("defining: %s=%s\n", local(pieces[0]).c_str(), local(value).c_str());
        context.putProperty(context.globalObject(), 0, internAtom(pieces[0]), context.newString(value));
    }
    for (const QString &file : parser.scriptFiles) {
        if (parser.verbose)
            std::printf("loading: %s\n", local(file).c_str());
        ESEvalResult result;
        if (!global->loadFromPath(&context, file, result))
            throw HException("cannot load " + local(file));
        checkResult(context, result);
    }
    const QString text = parser.textPieces.join(u'\n');
    if (!text.isEmpty()) {
        if (parser.verbose)
            std::printf("executing: %s\n", local(text).c_str());
        checkResult(context, context.evaluate(QString(), text));
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "jsrun");
    if (argc <= 1) {
        printJsrunUsage();
        return 0;
    }
    JsrunArgParse parser;
    parser.parse(argc - 1, argv + 1, 1);
    if (diagnostics.errorCount() != 0)
        return 1;
    if (parser.help) {
        printJsrunUsage();
        return 0;
    }
    try {
        return runScripts(parser);
    } catch (const HException &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", e.message().c_str());
    } catch (const ESFatalError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", local(e.placedMessage()).c_str());
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "Internal error detected\n");
    }
    return 1;
}
