// The least of the script engine that targets need before the engine exists: a class that
// can be installed under a name, carries native method descriptions and dispatches calls.
// The engine replaces this seam; until then nothing runs scripts.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

// A script value as the native methods see it.
struct ESValue {
    enum Kind { Undefined, Boolean, Number, String, Array };
    Kind kind = Undefined;
    bool boolean = false;
    double number = 0;
    QString text;
    std::vector<double> elements;

    static ESValue fromNumber(double value)
    {
        ESValue v;
        v.kind = Number;
        v.number = value;
        return v;
    }
    static ESValue fromString(const QString &value)
    {
        ESValue v;
        v.kind = String;
        v.text = value;
        return v;
    }
    static ESValue fromBoolean(bool value)
    {
        ESValue v;
        v.kind = Boolean;
        v.boolean = value;
        return v;
    }
    QString toString() const;
    int32_t toInt32() const;
};

using ESArguments = std::vector<ESValue>;

struct ESMethodSpec {
    QString name;
    QString qualifiedName;
    int arity = 0;
    int id = 0;
    QString help;
};

// A script object: here only the native methods defined on it.
struct ESObject {
    std::vector<ESMethodSpec> methods;
    const ESMethodSpec *findMethod(const QString &name) const;
};

class ESClass;

// The global object of one interpreter: the objects installed under their names.
class ESContext {
public:
    ESObject *newObject(const QString &globalName);
    ESObject *globalObject(const QString &name) const;
    // Calls a native method of an installed object by name; false when there is none.
    bool callMethod(ESClass *target, const QString &objectName, const QString &method, const ESArguments &arguments,
                    ESValue &result);

private:
    std::map<QString, std::unique_ptr<ESObject>> m_globals;
};

class ESClass {
public:
    explicit ESClass(const QString &className) : m_className(className) {}
    ESClass(const ESClass &) = delete;
    ESClass &operator=(const ESClass &) = delete;
    virtual ~ESClass();

    const QString &className() const { return m_className; }

    // Runs the native method with the id; the result stays untouched for an id it does not know.
    virtual void call(ESContext *context, int methodId, const ESArguments &arguments, ESValue &result);
    // Scripts cannot construct instances.
    virtual ESClass *construct(ESContext *) { return nullptr; }
    // Makes the script object under the class name and defines its methods on it.
    virtual ESObject *install(ESContext *context);

protected:
    static ESMethodSpec makeMethodSpec(const QString &prototypeName, const QString &name, int arity, int id,
                                       const QString &help);
    virtual void defineScriptMethods(ESContext *, ESObject *) {}

private:
    QString m_className;
};
