// Type descriptions written inside expressions (casts, sizeof, struct and register layouts).
// They only describe what the text said; the parser's host decides what they mean.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class Expression;

class BaseType {
public:
    BaseType() = default;
    BaseType(const BaseType &) = delete;
    BaseType &operator=(const BaseType &) = delete;
    virtual QString print() const = 0;
    virtual ~BaseType();

    // Nesting of the description, counted so the parser can refuse trees that would exhaust the
    // stack when printed or destroyed.
    int depth() const { return m_depth; }

protected:
    int m_depth = 1;
};

class SimpleType : public BaseType {
public:
    enum Code { Char = 0, Short = 1, Int = 2, Long = 3, LongLong = 4 };

    SimpleType(int code, bool isUnsigned) : m_code(code), m_unsigned(isUnsigned) {}
    QString print() const override;

    int code() const { return m_code; }
    bool isUnsigned() const { return m_unsigned; }

private:
    int m_code;
    bool m_unsigned;
};

// A type name that the host knows, or "struct " and a struct tag.
class UserType : public BaseType {
public:
    explicit UserType(QString name) : m_name(std::move(name)) {}
    QString print() const override { return m_name; }

    const QString &name() const { return m_name; }

private:
    QString m_name;
};

class PointerType : public BaseType {
public:
    explicit PointerType(std::unique_ptr<BaseType> target);
    QString print() const override;

    const BaseType &target() const { return *m_target; }

private:
    std::unique_ptr<BaseType> m_target;
};

class ArrayType : public BaseType {
public:
    ArrayType(std::unique_ptr<BaseType> element, std::unique_ptr<Expression> count);
    ~ArrayType() override;
    QString print() const override;

    const BaseType &element() const { return *m_element; }
    Expression &count() const { return *m_count; }

private:
    std::unique_ptr<BaseType> m_element;
    std::unique_ptr<Expression> m_count;
};

struct StructMember {
    QString name; // empty when the declaration has none
    std::unique_ptr<BaseType> type;
    int bits = 0; // 0 when the member is not a bit field
};

class StructType : public BaseType {
public:
    StructType() = default;
    QString print() const override;

    void append(QString name, std::unique_ptr<BaseType> type, int bits);
    const std::vector<StructMember> &members() const { return m_members; }

private:
    std::vector<StructMember> m_members;
};

struct RegisterField {
    QString name;
    int bitOffset = 0;
    int bitSize = 0;
};

class RegisterType : public BaseType {
public:
    explicit RegisterType(int size) : m_size(size) {}
    QString print() const override;

    void append(QString name, int bitOffset, int bitSize);
    int size() const { return m_size; }
    const std::vector<RegisterField> &fields() const { return m_fields; }

private:
    int m_size;
    std::vector<RegisterField> m_fields;
};
