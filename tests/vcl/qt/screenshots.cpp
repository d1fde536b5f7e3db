// Takes the pictures of the three windows for the documentation: the main
// window with a chosen file, the viewer showing a Czech text, the About
// window. Usage: zuno_screenshots <output folder>
#include "app/app_assets.h"
#include "codec/windows1250.h"
#include "qt_driver.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {
// The letter as a Czech Windows would have saved it (Windows-1250).
const char kLetter[] = "Milý Honzo,\r\n\r\n"
                       "posílám Ti heslo k zašifrovanému archivu. Příliš žluťoučký kůň úpěl "
                       "ďábelské ódy; ten řádek je tu jen pro vyzkoušení všech písmen.\r\n\r\n"
                       "Zdraví Tě\r\nPetr\r\n";

bool save(QMainWindow* window, const fs::path& file) {
    QTest::qWait(200); // let the window system paint it first
    return window->grab().save(QString::fromStdString(file.string()));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zuno_screenshots <output folder>\n";
        return 2;
    }
    const fs::path out = argv[1];
    int one = 1;
    QApplication application(one, argv);
    const fs::path folder = fs::temp_directory_path() / "zuno-ukazka";
    fs::create_directories(folder);
    const fs::path letter = folder / "Dopis příteli.txt";
    const std::optional<std::string> bytes = toWindows1250(kLetter);
    std::ofstream(letter, std::ios::binary) << bytes.value_or(kLetter);

    bool saved = true;
    {
        registerProgramAssets();
        vcl::qt::QtBackend backend;
        vcl::setBackend(&backend);
        vcl::qt::QtDriver ui(backend);
        ui.start();
        ui.answerFileDialog(letter.string());
        ui.click("Form1", "OpenFileBtn");
        ui.type("PasswordEdit", "tajne");
        ui.type("ConfirmEdit", "tajne");
        saved &= save(ui.window("Form1"), out / "main-window.png");
        ui.click("Form1", "Button1");
        saved &= save(ui.window("Form2"), out / "viewer.png");
        ui.chooseMenu("Oprogramu1");
        saved &= save(ui.window("Form3"), out / "about.png");
        vcl::Application->reset();
        vcl::setBackend(nullptr);
    }
    fs::remove_all(folder);
    if (!saved) {
        std::cerr << "zuno_screenshots: could not write the pictures to " << out << "\n";
        return 1;
    }
    return 0;
}
