// The one value type of the expression language, modelled on the target's C types: integers
// keep their byte size and bit-field width, and binary operations take their type from the left.
#pragma once

#include "core/MarkerType.h"
#include "core/ParserException.h"

#include <QString>
#include <cstdint>

class ExpressionValue {
public:
    // The numbers are part of the contract: windows and scripts store and compare them.
    enum Kind : int {
        Boolean = 0,
        Signed = 1,
        Unsigned = 2,
        String = 3,
        Marker = 4,
        Floating = 5,
        None = 6,
    };

    // Kind none, size 2.
    ExpressionValue();
    ExpressionValue(const ExpressionValue &other);
    ExpressionValue(ExpressionValue &&other) noexcept;
    ExpressionValue &operator=(const ExpressionValue &other);
    ExpressionValue &operator=(ExpressionValue &&other) noexcept;
    ~ExpressionValue();

    // Named makers instead of overloaded constructors: (int64, int, int) and (uint64, int, int)
    // would be ambiguous for plain int arguments.
    static ExpressionValue fromBool(bool value);
    static ExpressionValue fromSigned(int64_t value, int size, int bitSize = 0);
    static ExpressionValue fromUnsigned(uint64_t value, int size, int bitSize = 0);
    static ExpressionValue fromDouble(double value, int size = 8);
    // A new shared reference to marker (which may be null); the host keeps marker alive.
    static ExpressionValue fromMarker(MarkerType *marker);
    static ExpressionValue fromString(const QString &text, int size = 0);
    // At most count bytes of target memory, stopping at the first NUL. With escape, bytes that
    // are not printable ASCII become C escapes; with quote, the text is put in double quotes.
    static ExpressionValue fromTargetBytes(const uint8_t *bytes, int count, bool escape, bool quote);
    // Text typed by the user read as a value of pattern's kind, size and bit size. For a marker
    // pattern the shared location object itself is re-pointed (MarkerType::setFromText).
    static ExpressionValue fromText(const QString &text, const ExpressionValue &pattern);

    Kind kind() const { return m_kind; }
    int size() const { return m_size; }
    int bitSize() const { return m_bitSize; }
    // The raw 64 bits: an integer payload is kept unnarrowed, a floating one is the double's bits.
    uint64_t payload() const { return m_payload; }
    MarkerType *marker() const;
    bool isNumeric() const { return m_kind == Signed || m_kind == Unsigned || m_kind == Floating; }
    QString text() const { return m_text; }

    int64_t toInt64() const;
    uint64_t toUInt64() const;
    double toDouble() const;
    // Reinterprets, does not convert (a 4-byte integer becomes the float of its low 32 bits).
    void setKind(Kind kind);
    // A marker value becomes the value at its location; other kinds stay as they are.
    void resolve();

    // Identity for "has this value changed" checks, not the language's ==.
    bool operator==(const ExpressionValue &other) const;

    QString typeName(bool byteForChar = false) const;
    // radix 2..36 (or 1 with character); unsignedDecimal shows signed values unsigned in
    // radix 10; floatFormat is a printf conversion for a double, "%g" when null.
    QString toString(int radix = 10, bool unsignedDecimal = false, bool character = false,
                     const char *floatFormat = nullptr) const;

    // The C operators; each throws ParserException and leaves both operands unchanged.
    ExpressionValue add(ExpressionValue right) const;
    ExpressionValue subtract(ExpressionValue right) const;
    ExpressionValue multiply(ExpressionValue right) const;
    ExpressionValue divide(ExpressionValue right) const;
    ExpressionValue modulo(ExpressionValue right) const;
    ExpressionValue bitAnd(ExpressionValue right) const;
    ExpressionValue bitOr(ExpressionValue right) const;
    ExpressionValue bitXor(ExpressionValue right) const;
    ExpressionValue logicalAnd(ExpressionValue right) const;
    ExpressionValue logicalOr(ExpressionValue right) const;
    ExpressionValue shiftLeft(ExpressionValue right) const;
    ExpressionValue shiftRight(ExpressionValue right) const;
    ExpressionValue compareEqual(ExpressionValue right) const;
    ExpressionValue compareNotEqual(ExpressionValue right) const;
    ExpressionValue compareLess(ExpressionValue right) const;
    ExpressionValue compareLessEqual(ExpressionValue right) const;
    ExpressionValue compareGreater(ExpressionValue right) const;
    ExpressionValue compareGreaterEqual(ExpressionValue right) const;
    ExpressionValue negate() const;
    ExpressionValue bitNot() const;
    ExpressionValue logicalNot() const;

private:
    // Shared by every marker value made from one fromMarker call; deleted with the last one.
    struct MarkerReference {
        int count;
        MarkerType *marker;
    };

    enum class BinaryOp;
    enum class CompareOp;

    ExpressionValue(Kind kind, uint64_t payload, int size, int bitSize);
    void releaseMarker();
    ExpressionValue binary(BinaryOp op, ExpressionValue right) const;
    ExpressionValue shift(bool left, ExpressionValue right) const;
    ExpressionValue compare(CompareOp op, ExpressionValue right) const;
    double floatingValue() const;

    Kind m_kind = None;
    uint64_t m_payload = 0;
    int m_size = 2;
    int m_bitSize = 0;
    QString m_text;
    MarkerReference *m_marker = nullptr;
};
