// A spin box that shows and reads its value in any radix from 2 to 36 ("0x" before
// hexadecimal), for addresses and register values.
#pragma once

#include <QSpinBox>

class BaseValidator;

class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    SpinBox(int minimum, int maximum, int step, QWidget *parent = nullptr, const QString &name = QString(),
            int radix = 10);

    int radix() const { return m_radix; }
    // A radix outside 2 to 36 becomes 16.
    void setRadix(int radix);
    const BaseValidator *validator() const { return m_validator; }
    QValidator::State validate(QString &text, int &pos) const override;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;

private:
    QString withoutAffixes(const QString &text) const;

    int m_radix = 10;
    BaseValidator *m_validator = nullptr;
};
