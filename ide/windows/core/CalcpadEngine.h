// The calculator pad's reverse-Polish engine: a stack of 64-bit items that hold integers or the
// bit patterns of single and double floats, the words that work on it, number entry in every
// radix, and a typed line that is all or nothing. Numbers are read and written in the C locale,
// whatever the user's locale says.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

struct CalcpadState {
    // 8, 16, 32 or 64; only 32 and 64 choose a floating format, nothing is ever masked.
    int width = 32;
    // 16 hexadecimal, 10 decimal, 2 binary, 1 floating point.
    int mode = 16;
    // The first item is the top of the stack.
    QList<quint64> stack;
    double taxRate = 0.175;
};

class CalcpadEngine {
public:
    // What the words ":disp", ":nodisp", "new" and "cls" ask of the window; unset, nothing.
    std::function<void(bool shown)> showDisplay;
    std::function<void()> clearConsole;

    CalcpadState &state() { return m_state; }
    const CalcpadState &state() const { return m_state; }
    void setState(const CalcpadState &state) { m_state = state; }

    // One word, case-insensitive. Throws the error message as a QString.
    void process(const QString &word);
    // The words of a line in order; at the first error the state goes back to what it was
    // before the line and the error's message is answered. Empty when every word ran.
    QString processLine(const QString &line);

    quint64 pop();
    void push(quint64 item) { m_state.stack.prepend(item); }
    float popFloat();
    double popDouble();
    void pushFloat(float value);
    void pushDouble(double value);

    // An item as the display shows it in the state's mode and width: the float or double it
    // holds in floating mode at width 32 or 64 (7 or 13 significant digits), otherwise the
    // unsigned number in the mode's radix (decimal in floating mode at width 8 or 16), with
    // lower-case digits and no prefix.
    static QString itemText(const CalcpadState &state, quint64 item);

private:
    void binary(quint64 (*integer)(quint64, quint64), double (*floating)(double, double));
    void unary(quint64 (*integer)(quint64), double (*floating)(double));
    void floatingFunction(double (*function)(double));
    void floatingConstant(double value);
    void pushTaxFactor(double factor);
    void pushNumber(const QString &word);

    CalcpadState m_state;
};
