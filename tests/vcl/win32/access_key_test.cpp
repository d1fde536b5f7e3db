// Alt with a button's underlined letter on the real windows, as a Czech
// keyboard delivers it to a wide window: WM_SYSCHAR with the letter in
// UTF-16, lower case unless Caps Lock is on (Alt+š is U+0161).
#include "win32_driver.h"

#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

namespace vcl::win32 {
namespace {

struct AccessKey {
    const char* name;
    wchar_t letter;
    const char* pressed; // "" for none
};

class Win32AccessKey : public ::testing::TestWithParam<AccessKey> {
  protected:
    void SetUp() override {
        ui.start();
        for (const char* name : {"EncryptBtn", "DecryptBtn", "OpenFileBtn", "Button1"}) {
            auto* button = dynamic_cast<TButton*>(modelForm("Form1")->FindComponent(name));
            ASSERT_NE(button, nullptr);
            button->OnClick = TNotifyEvent(this, &Win32AccessKey::onClick);
        }
    }
    void onClick(TObject* sender) { pressed_ = dynamic_cast<TComponent*>(sender)->Name; }

    Win32Driver ui;
    std::string pressed_;
};

// Wine's IsDialogMessage presses only the ASCII letters in either case
// and "&Šifrování" for Š alone; the form takes the rest from WM_MENUCHAR.
TEST_P(Win32AccessKey, PressesTheButtonWhoseLetterItIs) {
    HWND confirm = ui.hwnd("Form1", "ConfirmEdit");
    SetForegroundWindow(ui.hwnd("Form1"));
    SetFocus(confirm);
    PostMessageW(confirm, WM_SYSCHAR, GetParam().letter, 1 << 29);
    testBackend().processMessages();
    EXPECT_EQ(pressed_, GetParam().pressed);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32AccessKey,
                         ::testing::Values(AccessKey{"SmallSCaron", L'\u0161', "EncryptBtn"},
                                           AccessKey{"CapitalSCaron", L'\u0160', "EncryptBtn"},
                                           AccessKey{"SmallD", L'd', "DecryptBtn"},
                                           AccessKey{"CapitalP", L'P', "OpenFileBtn"},
                                           AccessKey{"NoButtonsLetter", L'x', ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vcl::win32
