// Ends a tool run from deep inside a library with a chosen exit status, after the message
// has been written; main catches it, so the libraries never call exit() themselves.
#pragma once

class ToolExit {
public:
    explicit ToolExit(int status) : m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};
