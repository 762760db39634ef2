// The engine's one extension point: every object's class performs its property access, calls
// and construction. Natives and host objects subclass it and define their script functions
// as function objects carrying a method number that call() and construct() switch on.
#pragma once

#include "script/engine/ESObject.h"

#include <QString>

class ESContext;

class ESClass {
public:
    explicit ESClass(const QString &name) : m_name(name) {}
    ESClass(const ESClass &) = delete;
    ESClass &operator=(const ESClass &) = delete;
    virtual ~ESClass();

    const QString &name() const { return m_name; }

    // Prototype-chain get; Undefined when no object of the chain has the key.
    virtual ESValue getProperty(ESContext *context, ESObject *object, ESAtom *atom);
    // Own-property put: a ReadOnly entry stays unchanged, a new key is appended.
    virtual void putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value);
    // Spare hooks a class may give a meaning; the engine calls only indexRemoved (when an
    // array's length shrinks).
    virtual bool propertyHook(ESContext *, ESObject *, ESAtom *) { return false; }
    virtual bool putHook(ESContext *, ESObject *, ESAtom *) { return false; }
    virtual bool indexRemoved(ESContext *, ESObject *, ESAtom *) { return false; }
    virtual void defaultHook(ESContext *, ESObject *, ESAtom *, ESValue &value) { value = ESValue(); }
    // The arguments are contiguous (padded with Undefined up to the function's arity); the
    // result goes into arguments[0], which exists even when argumentCount is 0.
    virtual void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                      ESValue *arguments);
    // A new object, or null (the caller then reports that the constructor made none).
    virtual ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments);
    // Makes the script-visible object: by default a plain object on the global object under
    // the class name.
    virtual ESObject *install(ESContext *context);

    // What the native classes' installs made; a collection keeps both alive.
    ESObject *prototypeObject() const { return m_prototype; }
    ESObject *constructorObject() const { return m_constructor; }
    void setPrototypeObject(ESObject *object) { m_prototype = object; }
    void setConstructorObject(ESObject *object) { m_constructor = object; }

private:
    QString m_name;
    ESObject *m_prototype = nullptr;
    ESObject *m_constructor = nullptr;
};

// The class of the activation objects of function calls.
class ESActivation : public ESClass {
public:
    ESActivation() : ESClass(QStringLiteral("activation")) {}
};

struct ESMethodSpec {
    ESAtom *propertyAtom = nullptr;
    ESAtom *nameAtom = nullptr;
    int arity = 0;
    int methodNumber = 0;
    QString help; // HTML; empty for none
};

ESMethodSpec makeMethodSpec(const QString &property, const QString &name, int arity, int methodNumber,
                            const QString &help = QString());
// A native function object on the target: "length" = arity (flags 7), stored with flags 2,
// with "help" when the spec has one.
ESObject *defineNativeMethod(ESContext *context, ESObject *target, const ESMethodSpec &spec,
                             ESObject *functionPrototype, ESClass *esClass);
// A native constructor on the global object, linked both ways with its prototype object.
ESObject *defineConstructor(ESContext *context, const ESMethodSpec &spec, ESObject *prototypeObject,
                            ESClass *esClass);
