#!/usr/bin/env python3
"""Runs tools/check-empty-bodies over a small tree that holds one case of each rule and checks
which bodies it reports."""
import os
import subprocess
import sys
import tempfile

HEADER = r'''
#include <QWidget>
class Hook {
public:
    virtual ~Hook();
    virtual void run() = 0;
    virtual bool ready() const { return true; }   // the interface's stated default
    virtual void unused();                        // a default nobody overrides
};

class Widget : public QWidget, public Hook {
    Q_OBJECT
public:
    explicit Widget(QWidget *parent) : QWidget(parent), m_count(0) {}
    bool isEmpty() const { return false; }        // an inline answer
    void run() override {}                        // an override of the suite's own virtual
    bool ready() const override { return false; } // the class's answer to its interface
    void refill();
    void start();
public slots:
    void print() {}                               // a slot written in its class
    void clear() { m_count = 0; }
protected:
    void paintEvent(QPaintEvent *) override {}    // the toolkit's virtual
private:
    int m_count;
};

class Outer {
    class Inner;
};
class Outer::Inner : public Hook {
public:
    explicit Inner(int value) : m_value(value) {}
    void run() override { m_value = 1; }
private:
    int m_value;
};
'''

SOURCE = r'''
#include "Widget.h"
void Widget::refill() {}
void Widget::start() { run(); }
void Hook::unused() {}
'''

EXPECTED = {'Widget::run', 'Widget::print', 'Widget::refill', 'Hook::unused'}


def main():
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'check-empty-bodies')
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'ide'))
        with open(os.path.join(tree, 'ide', 'Widget.h'), 'w') as f:
            f.write(HEADER)
        with open(os.path.join(tree, 'ide', 'Widget.cpp'), 'w') as f:
            f.write(SOURCE)
        allow = os.path.join(tree, 'allow.txt')
        with open(allow, 'w') as f:
            f.write('Widget::print  a slot meant to do nothing\nWidget::clear  stale: it has a body\n')
        listing = subprocess.run([sys.executable, script, tree, allow, '--list'], capture_output=True, text=True)
        found = {line.split(': ')[-1].replace('  (allowed)', '') for line in listing.stdout.splitlines()}
        failures = []
        if found != EXPECTED:
            failures.append(f'reported {sorted(found)}, expected {sorted(EXPECTED)}')
        check = subprocess.run([sys.executable, script, tree, allow], capture_output=True, text=True)
        if check.returncode == 0:
            failures.append('the check passed with unexplained bodies')
        for needed in ('Widget::run does nothing', 'Hook::unused does nothing', 'Widget::clear is no longer empty'):
            if needed not in check.stdout:
                failures.append(f'no "{needed}" in:\n{check.stdout}')
        if 'Widget::print does nothing' in check.stdout:
            failures.append('an allowed body was reported')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
