// The C header of a device's registers, made from its memory map: an access macro per
// register with optional aliases, offsets and group base addresses, and mask, value and
// bit-number definitions for the bit fields. regdefgen writes it; projects may generate it too.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <string>

class MemoryMapElement;

struct RegisterHeaderOptions {
    bool registerOffsets = false;       // offsets and group base addresses
    bool noBitFields = false;
    bool noPrependRegister = false;     // bit-field symbols without the register name
    bool fixDefinitions = false;        // make symbols valid C identifiers
    bool prependRegisterGroup = false;
    bool singleBitFieldNames = false;   // a one-bit field's plain define is its bit number
    QString prefix;                     // in front of every generated symbol
    QString registerSuffix;
    QString offsetSuffix = QStringLiteral("_OFFSET");
    QString baseSuffix = QStringLiteral("_BASE");
    QRegularExpression excludeBitField; // fields whose name it matches from the first character
    QStringList excludeBitFieldsOf;     // registers whose fields are left out
    bool bitBand = false;
    std::uint32_t bitBandBase = 0xFFFFFFFFu;
};

class RegisterHeaderWriter {
public:
    // Bit-band alias region: one word per bit of the peripheral region behind it.
    static constexpr std::uint32_t bitBandAliasOffset = 0x2000000;

    explicit RegisterHeaderWriter(const RegisterHeaderOptions &options) : m_options(options) {}

    // The whole header: the optional target line, the fixed comment block, the include guard
    // named after `outputPath`, the definitions from `root`, and the guard's end. Lines end in
    // a line feed. Warnings about symbols defined twice go to standard error.
    QByteArray header(MemoryMapElement *root, const QString &outputPath, const QString *targetName);

    // The guard's name: the file name up to its first '.', then "_h".
    static QString guardName(const QString &outputPath);
    // The symbol as a C identifier, when fixing is asked for (otherwise unchanged).
    QString fixed(const QString &text) const;

private:
    void walk(MemoryMapElement *first);
    void registerDefinitions(MemoryMapElement *reg);
    void bitFields(MemoryMapElement *reg, const QString &symbol);
    void line(const QString &text);
    bool addSymbol(std::set<QString> &set, const QString &symbol);

    const RegisterHeaderOptions &m_options;
    QByteArray m_out;
    std::set<QString> m_registers;
    std::set<QString> m_bitFields;
    std::map<QString, std::pair<std::uint32_t, std::uint32_t>> m_fieldPlaces; // bit position and width
};
