// Alt with a button's underlined letter, as the X11 plugin delivers it on
// a Czech keyboard: the key is the upper-case letter's code (U+0160 for
// š and Š alike), the text the letter typed.
#include "qt_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct AccessKey {
    const char* name;
    int key;
    const char16_t* text;
    const char* button;
};

class QtAccessKey : public QtRealised, public ::testing::WithParamInterface<AccessKey> {};

TEST_P(QtAccessKey, PressesItsButton) {
    const AccessKey& press = GetParam();
    auto* button = widget<QPushButton>("Form1", press.button);
    ASSERT_NE(button, nullptr);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::sendKeyEvent(QTest::Click, ui->window("Form1"), Qt::Key(press.key),
                        QString::fromUtf16(press.text), Qt::AltModifier);
    // A mnemonic clicks the button after showing it pressed for a moment.
    EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked.count() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Keys, QtAccessKey,
                         ::testing::Values(AccessKey{"SmallSCaron", 0x160, u"š", "EncryptBtn"},
                                           AccessKey{"CapitalSCaron", 0x160, u"Š", "EncryptBtn"},
                                           AccessKey{"SmallD", Qt::Key_D, u"d", "DecryptBtn"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
