// Quotes and dashes for messages: windows get typographic characters, plain-text outputs
// the ASCII forms, and the same message code serves both by asking a provider.
#pragma once

#include <QString>

class PunctuationProvider {
public:
    explicit PunctuationProvider(int typographic = 0) : m_typographic(typographic) {}
    // Virtual so that a builder deleted through this base is destroyed whole.
    virtual ~PunctuationProvider() = default;

    virtual QString openSingleQuote() const;
    virtual QString closeSingleQuote() const;
    virtual QString openDoubleQuote() const;
    virtual QString closeDoubleQuote() const;
    virtual QString joinWithDash(const QString &first, const QString &second) const;
    virtual QString dash() const;
    virtual QString doubleQuoted(const QString &text) const;
    virtual QString singleQuoted(const QString &text) const;
    virtual QString quoted(const QString &text) const;

    int typographic() const { return m_typographic; }
    void setTypographic(int typographic) { m_typographic = typographic; }

private:
    int m_typographic;
};

// The program's provider for its messages: plain until the start-up makes it typographic.
PunctuationProvider &sharedPunctuationProvider();
