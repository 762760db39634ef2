// The dialogs and popups of the running IDE that the shell's commands open through its dialog
// set (ShellDialogs): made here, where the windows of every library are at hand.
#pragma once

#include "ide/shell/ShellDialogs.h"

#include <memory>

class KestWindow;
class SourceBrowserSymbols;

class IdeDialogs : public ShellDialogs {
public:
    explicit IdeDialogs(KestWindow *window);
    ~IdeDialogs() override;

    QWidget *createGotoSymbolPopup(QWidget *parent) override;

private:
    KestWindow *m_window;
    std::unique_ptr<SourceBrowserSymbols> m_symbols;
};
