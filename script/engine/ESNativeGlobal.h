// The class of the global object: the global constants and functions, among them load,
// which runs script files found directly or in a list of directories.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

#include <QStringList>

struct ESEvalResult;

class ESNativeGlobal : public ESBuiltinClass {
public:
    ESNativeGlobal() : ESBuiltinClass(QStringLiteral("global")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // None of the global functions is a constructor.
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;

    // Hosts add the directories after creating the context; they are searched in that order.
    void setLoadDirectory(const QString &directory) { m_loadDirectories.append(directory); }
    const QStringList &loadDirectories() const { return m_loadDirectories; }
    // False when the file cannot be opened; otherwise it is evaluated under the path opened.
    bool loadFile(ESContext *context, const QString &fileName, ESEvalResult &result);
    // The name as given, then each load directory in order; false when none opened.
    bool loadFromPath(ESContext *context, const QString &fileName, ESEvalResult &result);

private:
    QStringList m_loadDirectories;
};

// The text of a script file: UTF-8, or the encoding its byte-order mark names; bytes that
// are not valid UTF-8 are read as Latin-1.
QString decodeScriptText(const QByteArray &bytes);
// The language's parseInt and parseFloat of a text.
double parseIntText(const QString &text, int32_t radix);
double parseFloatText(const QString &text);
