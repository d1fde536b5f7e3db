// A program started on real widgets, for the backend's own checks.
#pragma once

#include "qt_driver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

// Each test gets its own driver and a newly started program, while the backend is shared by them
// all.
class QtRealised : public ::testing::Test {
  protected:
    void SetUp() override {
        ui = std::make_unique<vcl::qt::QtDriver>(vcl::qt::testBackend());
        ui->start();
    }
    void TearDown() override { ui.reset(); }

    template <class W> W* widget(const std::string& form, const std::string& control) {
        auto* found = qobject_cast<W*>(ui->widget(form, control));
        // A wrong kind fails the test but doesn't stop it, so null comes back to the caller. A
        // missing control throws earlier, in ui->widget.
        if (!found) {
            ADD_FAILURE() << form << "." << control << " is not of the expected kind";
        }
        return found;
    }

    std::unique_ptr<vcl::qt::QtDriver> ui;
};
