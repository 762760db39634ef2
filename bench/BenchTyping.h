// What the narrowing benchmarks share: a name typed into a search field letter by letter and
// erased again, each keystroke's refill timed with the events it causes.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <chrono>

struct KeystrokeTimes {
    double mean = 0;
    double worst = 0;
};

inline KeystrokeTimes timeTypingAndErasing(QLineEdit *field, const QString &word, int rounds = 3)
{
    double total = 0;
    KeystrokeTimes times;
    int keystrokes = 0;
    for (int round = 0; round < rounds; ++round) {
        QStringList texts;
        for (int n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        for (int n = word.size() - 1; n >= 0; --n)
            texts << word.left(n);
        for (const QString &text : texts) {
            const auto start = std::chrono::steady_clock::now();
            field->setText(text);
            QApplication::processEvents();
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            total += elapsed.count();
            times.worst = std::max(times.worst, elapsed.count());
            ++keystrokes;
        }
    }
    times.mean = keystrokes ? total / keystrokes : 0;
    return times;
}
