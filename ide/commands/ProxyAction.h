// The forwarder of commands that act on the window the user works in: it calls its slot on
// the context window or the focused widget, or the first of their parents that has the slot,
// else on the active editor.
#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class ProxyAction : public QObject {
    Q_OBJECT
public:
    // `slot` in the toolkit's coded form, as SLOT(...) gives it ("1cut()").
    ProxyAction(QObject *parent, const char *slot);

    QByteArray signature() const { return m_signature; }
    // The object on the chain that has the slot, or null; the chain starts at the context
    // window when one is set, else at the focus widget, and ends with the active editor.
    QObject *receiver() const;
    static bool hasSlot(const QObject *object, const QByteArray &signature);

    // Where the chain starts and where it falls back to; the main window installs both.
    static void setContextWindowProvider(std::function<QObject *()> provider);
    static void setActiveEditProvider(std::function<QObject *()> provider);

public slots:
    void activated();

private:
    QByteArray m_signature;
};
