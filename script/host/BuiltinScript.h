// The object every host installs under the two names "WScript" and "Script": Echo writes text
// to the host's output without a line break, and Arguments lists the host's argument texts.
// Hosts inject where Echo writes (the console window, standard output, the terminal).
#pragma once

#include "script/engine/ESClass.h"

#include <QStringList>

#include <functional>

class BuiltinScript : public ESClass {
public:
    enum Method { Echo = 1 };
    using EchoSink = std::function<void(const QString &text)>;

    BuiltinScript();
    // Puts the object on the global object as "Script" and "WScript", with Echo and the
    // Arguments array of the texts; returns the object.
    ESObject *installWScriptObject(ESContext *context, const QStringList &arguments = QStringList());
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Without a sink Echo's text is dropped.
    void setEchoSink(EchoSink sink) { m_echo = std::move(sink); }
    // The Arguments array of the context the object was last installed into.
    ESObject *argumentsArray() const { return m_arguments; }

private:
    EchoSink m_echo;
    ESObject *m_arguments = nullptr;
};
