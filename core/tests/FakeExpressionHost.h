// A stand-in for the debugger's evaluator: a few named 2-byte variables in a map of memory,
// registers R0 to R15 and known type names, with a log of the host calls the tree makes.
#pragma once

#include "core/DebugExpressionParser.h"
#include "core/DebugMarkerType.h"
#include "core/Lexer.h"

#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <set>

class FakeExpressionHost;

class FakeMarker : public DebugMarkerType {
public:
    FakeMarker(FakeExpressionHost *host, int kind, uint64_t address, int byteSize,
               int bitOffset = 0, int bitSize = 0)
        : DebugMarkerType(kind, false, 2, address, 0, byteSize, bitOffset, bitSize), m_host(host)
    {
    }

    ExpressionValue value() override;
    void setFromText(const QString &text) override
    {
        m_locationKind = RegisterLocation;
        m_address = text.mid(1).toULongLong();
    }
    QString registerName() const override { return QStringLiteral("R%1").arg(m_address); }

private:
    FakeExpressionHost *m_host;
};

// The lexer has to exist before the parser base is given it.
struct FakeLexerHolder {
    CStyleLexer ownLexer;
};

class FakeExpressionHost : private FakeLexerHolder, public DebugExpressionParser {
public:
    FakeExpressionHost() : DebugExpressionParser(&ownLexer) {}

    // A 2-byte signed variable at the next free address.
    FakeMarker *define(const QString &name, int64_t value)
    {
        const uint64_t address = 0x200 + 2 * uint64_t(m_symbols.size());
        FakeMarker *marker = newMarker(0, address, 2);
        m_symbols[name] = marker;
        memory[address] = value;
        return marker;
    }
    FakeMarker *newMarker(int kind, uint64_t address, int byteSize)
    {
        m_markers.push_back(std::make_unique<FakeMarker>(this, kind, address, byteSize));
        return m_markers.back().get();
    }
    int64_t valueAt(const QString &name) { return memory.at(m_symbols.at(name)->address()); }

    MarkerType *lookupScopedSymbol(const QStringList &names) override
    {
        return lookup(names.join(QStringLiteral("::")));
    }
    MarkerType *lookupSymbol(const QByteArray &name) override
    {
        return lookup(QString::fromUtf8(name));
    }
    MarkerType *lookupRegister(const QByteArray &name) override
    {
        log << QStringLiteral("register ") + QString::fromUtf8(name);
        return newMarker(DebugMarkerType::RegisterLocation, name.mid(1).toULongLong(), 2);
    }
    bool isTypeName(const QByteArray &name) override
    {
        return typeNames.count(QString::fromUtf8(name)) != 0;
    }
    ExpressionValue cast(const BaseType &type, const ExpressionValue &value) override
    {
        log << QStringLiteral("cast ") + type.print();
        ExpressionValue result = value;
        result.resolve();
        return result;
    }
    ExpressionValue scopedMember(MarkerType *marker, const QStringList &names) override
    {
        return member(marker, names.join(QStringLiteral("::")).toUtf8());
    }
    ExpressionValue member(MarkerType *marker, const QByteArray &name) override
    {
        log << QStringLiteral("member ") + QString::fromUtf8(name);
        auto *location = static_cast<FakeMarker *>(marker);
        return ExpressionValue::fromMarker(newMarker(0, location->address() + 0x10, 2));
    }
    ExpressionValue index(MarkerType *marker, int index) override
    {
        log << QStringLiteral("index %1").arg(index);
        auto *location = static_cast<FakeMarker *>(marker);
        return ExpressionValue::fromMarker(
            newMarker(0, location->address() + 2 * uint64_t(uint32_t(index)), 2));
    }
    ExpressionValue addressOf(MarkerType *marker) override
    {
        return ExpressionValue::fromUnsigned(static_cast<FakeMarker *>(marker)->address(), 2);
    }
    ExpressionValue sizeOf(MarkerType *marker) override
    {
        return ExpressionValue::fromUnsigned(uint64_t(static_cast<FakeMarker *>(marker)->byteSize()), 4);
    }
    ExpressionValue assign(MarkerType *marker, const ExpressionValue &value) override
    {
        auto *location = static_cast<FakeMarker *>(marker);
        log << QStringLiteral("assign 0x%1 = %2")
                   .arg(location->address(), 0, 16)
                   .arg(value.toInt64());
        memory[location->address()] = value.toInt64();
        return valueOf(marker);
    }
    ExpressionValue valueOf(MarkerType *marker) override
    {
        auto *location = static_cast<FakeMarker *>(marker);
        return ExpressionValue::fromSigned(memory[location->address()], location->byteSize());
    }
    ExpressionValue call(MarkerType *, const QList<ExpressionValue> &arguments) override
    {
        int64_t sum = 0;
        for (ExpressionValue argument : arguments) {
            argument.resolve();
            sum += argument.toInt64();
        }
        log << QStringLiteral("call %1").arg(arguments.size());
        return ExpressionValue::fromSigned(sum, 2);
    }

    void readMemorySpace3(uint32_t, int, uint8_t *) override {}
    void writeMemorySpace3(uint32_t, int, const uint8_t *) override {}
    void readMemorySpace2(uint32_t, int, uint8_t *) override {}
    void writeMemorySpace2(uint32_t, int, const uint8_t *) override {}
    void readMemorySpace1(uint32_t, int, uint8_t *) override {}
    void writeMemorySpace1(uint32_t, int, const uint8_t *) override {}
    void readMemorySpace0(uint32_t, int, uint8_t *) override {}
    void writeMemorySpace0(uint32_t, int, const uint8_t *) override {}
    void readRegisterBytes(int, int, uint8_t *) override {}
    void writeRegisterBytes(int, int, const uint8_t *) override {}

    std::map<uint64_t, int64_t> memory;
    std::set<QString> typeNames{QStringLiteral("T"), QStringLiteral("struct s"),
                                QStringLiteral("ns::Type"), QStringLiteral("list<int>")};
    QStringList log;

private:
    MarkerType *lookup(const QString &name)
    {
        auto it = m_symbols.find(name);
        if (it == m_symbols.end())
            throw ParserException(name + QStringLiteral(" symbol not found"));
        return it->second;
    }

    std::map<QString, FakeMarker *> m_symbols;
    std::deque<std::unique_ptr<FakeMarker>> m_markers;
};

inline ExpressionValue FakeMarker::value()
{
    return m_host->valueOf(this);
}
