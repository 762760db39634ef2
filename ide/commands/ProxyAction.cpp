#include "ide/commands/ProxyAction.h"

#include <QApplication>
#include <QMetaMethod>
#include <QWidget>

namespace {

std::function<QObject *()> &contextWindowProvider()
{
    static std::function<QObject *()> provider;
    return provider;
}

std::function<QObject *()> &activeEditProvider()
{
    static std::function<QObject *()> provider;
    return provider;
}

} // namespace

ProxyAction::ProxyAction(QObject *parent, const char *slot) : QObject(parent)
{
    QByteArray text(slot ? slot : "");
    // The code character of SLOT() and SIGNAL() is a digit before the signature.
    if (!text.isEmpty() && text.at(0) >= '0' && text.at(0) <= '9')
        text.remove(0, 1);
    m_signature = QMetaObject::normalizedSignature(text.constData());
}

void ProxyAction::setContextWindowProvider(std::function<QObject *()> provider)
{
    contextWindowProvider() = std::move(provider);
}

void ProxyAction::setActiveEditProvider(std::function<QObject *()> provider)
{
    activeEditProvider() = std::move(provider);
}

bool ProxyAction::hasSlot(const QObject *object, const QByteArray &signature)
{
    return object && object->metaObject()->indexOfSlot(signature.constData()) >= 0;
}

QObject *ProxyAction::receiver() const
{
    QObject *start = contextWindowProvider() ? contextWindowProvider()() : nullptr;
    if (!start)
        start = QApplication::focusWidget();
    for (QObject *object = start; object; object = object->parent()) {
        if (hasSlot(object, m_signature))
            return object;
    }
    QObject *edit = activeEditProvider() ? activeEditProvider()() : nullptr;
    return hasSlot(edit, m_signature) ? edit : nullptr;
}

void ProxyAction::activated()
{
    QObject *target = receiver();
    if (!target)
        return;
    const QMetaObject *meta = target->metaObject();
    meta->method(meta->indexOfSlot(m_signature.constData())).invoke(target, Qt::DirectConnection);
}
