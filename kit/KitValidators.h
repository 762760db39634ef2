// The kit's input validators: integers in any radix from 2 to 36, file names without path
// separators, and an optional bounded column count.
#pragma once

#include <QIntValidator>
#include <QValidator>

// A radix outside 2 to 36 is stored as 16: a bad radix must not make every text invalid.
int kitRadix(int radix);

class BaseValidator : public QIntValidator {
    Q_OBJECT
public:
    explicit BaseValidator(QObject *parent = nullptr, const QString &name = QString(), int radix = 10);

    int radix() const { return m_radix; }
    void setRadix(int radix) { m_radix = kitRadix(radix); }
    // Empty: Intermediate; not a number in the radix: Invalid; out of bounds: Intermediate.
    State validate(QString &text, int &pos) const override;

private:
    int m_radix;
};

// Letters, decimal digits, space, '-', '.' and '_'; blank text is Intermediate.
class FileNameValidator : public QValidator {
    Q_OBJECT
public:
    explicit FileNameValidator(QObject *parent = nullptr, const QString &name = QString());
    State validate(QString &text, int &pos) const override;
};

// A bounded integer that may be left empty.
class ColumnValidator : public QIntValidator {
    Q_OBJECT
public:
    ColumnValidator(int bottom, int top, QObject *parent = nullptr);
    State validate(QString &text, int &pos) const override;
};
