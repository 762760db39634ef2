// What the IDE editor's tests share: the application, the settings over an empty user directory,
// the shipped command set and texts, and the main window's test flavour that makes the editors.
#pragma once

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"
#include "testing/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The main window of the tests: real IDE editors, and a debugger the test may set.
class KestEditTestWindow : public TestKestWindow, public KestEditorWindowsHost {
public:
    // The windows the test hands its editors.
    KestEditorWindows windows;
    KestEditorWindows editorWindows() const override { return windows; }

    KestEditTestWindow() { editorController().setEditorKinds(std::make_unique<KestEditKinds>(*this)); }
    class KestEditKinds final : public TestEditorKinds {
    public:
        using TestEditorKinds::TestEditorKinds;
        CodeEdit *createCodeEditor(QWidget *window) override
        {
            auto *editor = new KestCodeEdit(window);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            return editor;
        }
    };
    SymbolicDebuggerInterface *currentDebugger() override { return session; }

    SymbolicDebuggerInterface *session = nullptr;
};

struct KestEditApp {
    KestEditApp() { kitTestApp(); }
};

class KestEditTest : public ::testing::Test {
protected:
    // The texts of the settings come from the description, so it is read before they are made.
    KestEditTest()
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        window = std::make_unique<KestEditTestWindow>();
    }
    ~KestEditTest() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }

    void setSetting(const QString &key, const QString &text)
    {
        PropertyValue *value = env->settings->findSetting(key);
        if (!value)
            value = env->settings->catalogueSetting(key);
        ASSERT_NE(value, nullptr) << qPrintable(key);
        value->setValue(text);
    }

    // A new editor of the window, shown at a fixed size.
    KestCodeEdit *makeEditor()
    {
        auto *editor = static_cast<KestCodeEdit *>(window->editorController().createCodeEditor());
        editor->resize(600, 400);
        return editor;
    }

    KestEditApp app;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<KestEditTestWindow> window;
    QTemporaryDir files;
};
