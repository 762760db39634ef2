// Input widgets bound to one setting each, for the option pages: each shows the value when made
// and writes the widget's content back when the page is accepted (PropertyAcceptorInterface).
#pragma once

#include "kit/KestLineEdit.h"
#include "properties/PropertyValueList.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTextEdit>

class BooleanCheckBoxPropertyAcceptor : public QCheckBox, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    BooleanCheckBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);
    void accept() override;
};

class IntegerSpinBoxPropertyAcceptor : public QSpinBox, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    IntegerSpinBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);
    void accept() override;
};

class StringComboBoxPropertyAcceptor : public KestComboBox, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    StringComboBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);
    void accept() override;
};

class StringLineEditPropertyAcceptor : public KestLineEdit, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    StringLineEditPropertyAcceptor(QWidget *parent, PropertyValue *value);
    void accept() override;
};

class StringListEditPropertyAcceptor : public QTextEdit, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    StringListEditPropertyAcceptor(QWidget *parent, PropertyValue *value);
    void accept() override;
};
