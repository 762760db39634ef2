// The register set of a target, a debugger frame or the simulator, as the debugger sees it:
// registers by number or by name, with the program and stack pointers singled out.
#pragma once

#include <QString>

#include <cstdint>

class TargetRegisterInterface {
public:
    virtual ~TargetRegisterInterface() = default;
    virtual int count() const = 0;
    // Empty for a number outside the set.
    virtual QString name(int index) const = 0;
    // -1 for a name the set does not know.
    virtual int indexOf(const QString &text) const = 0;
    virtual int valueBytes(int flag) const = 0;
    virtual uint32_t get(int index) const = 0;
    virtual void set(int index, uint32_t value) = 0;
    virtual int frameRegister() const = 0;
    virtual uint32_t pc() const = 0;
    virtual uint32_t sp() const = 0;
    virtual void setPC(uint32_t value) = 0;
};
