// The memo's widget: the busy cursor while a file loads, and a long text
// going in piece by piece that ends as one setPlainText would leave it.
#include "qt_fixture.h"
#include "vcl/qt/qt_memo.h"
#include "vcl/qt/qt_text.h"

#include <QApplication>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Lines of 100 bytes, CR LF included, filling size bytes.
std::string lines(size_t size) {
    std::string text;
    while (text.size() < size) {
        text += std::string(98, 'x') + "\r\n";
    }
    return text;
}

struct Loaded {
    const char* name;
    const char* file; // under the temporary folder; "" for the folder itself
    std::string bytes;
};

class BusyCursor : public QtRealised, public ::testing::WithParamInterface<Loaded> {};

TEST_P(BusyCursor, ShowsWhileTheTextGoesInAndGoesAfter) {
    const fs::path folder = fs::temp_directory_path() / "zuno-qt-busy";
    fs::create_directories(folder);
    const fs::path file = *GetParam().file ? folder / GetParam().file : folder;
    if (!GetParam().bytes.empty()) {
        std::ofstream(file, std::ios::binary) << GetParam().bytes;
    }
    ui->startWith({file.string()});
    auto* memo = widget<QPlainTextEdit>("Form2", "Memo1");
    ASSERT_NE(memo, nullptr);
    std::optional<Qt::CursorShape> whileLoading;
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo, [&whileLoading] {
        const QCursor* cursor = QApplication::overrideCursor();
        whileLoading = cursor ? cursor->shape() : Qt::ArrowCursor;
    });
    ui->click("Form1", "Button1");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (GetParam().bytes.empty()) {
        EXPECT_FALSE(whileLoading.has_value()); // refused before the text changed
        EXPECT_EQ(vcl::DialogSeam::boxes().size(), 1u);
    } else {
        EXPECT_EQ(whileLoading, Qt::WaitCursor);
        EXPECT_TRUE(vcl::DialogSeam::boxes().empty());
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BusyCursor,
    ::testing::Values(Loaded{"Text", "a.txt", "obsah\r\n"},
                      Loaded{"LongerThanAPiece", "b.txt", lines(3 * vcl::qt::kMemoPiece)},
                      Loaded{"Missing", "neni.txt", ""}, Loaded{"Folder", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pieces {
    const char* name;
    std::string text; // the model's, CR LF lines
    size_t piece;
};

class MemoPieces : public ::testing::TestWithParam<Pieces> {};

// Against the widget's own setPlainText of the text as toQt() shows it.
TEST_P(MemoPieces, EndAsOneSetPlainText) {
    QPlainTextEdit reference;
    QString whole = vcl::qt::toQt(GetParam().text);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    reference.setPlainText(whole);

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("before"));
    memo.moveCursor(QTextCursor::End);
    vcl::qt::setMemoText(memo, GetParam().text, GetParam().piece);
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
    EXPECT_EQ(memo.document()->blockCount(), reference.document()->blockCount());
    EXPECT_EQ(memo.textCursor().position(), 0);
    EXPECT_FALSE(memo.document()->isModified());
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    EXPECT_TRUE(memo.document()->isUndoRedoEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoPieces,
    ::testing::Values(Pieces{"Short", "a\r\nb", 1024}, Pieces{"Empty", "", 4},
                      Pieces{"LinesAtPieceEnds", "abc\r\ndef\r\nghi\r\n", 5},
                      Pieces{"LineLongerThanAPiece", "abcdefghij\r\nk\r\nlmnopqrstuv", 3},
                      Pieces{"NoLineEndAtAll", "abcdefghijklmnopqrstuvwxyz", 4},
                      Pieces{"EmptyLines", "\r\n\r\n\r\nx\r\n\r\n", 2},
                      Pieces{"LoneCrAndCrCrLf", "a\rb\r\r\nc\rd\r\n", 3},
                      Pieces{"Utf8", "příliš\r\nžluťoučký\r\nkůň\r\núpěl", 7},
                      Pieces{"Windows1250", "P\xF8\xEDli\x9A\r\n\x9Elu\x9Dou\xE8k\xFD\r\nk\xF9\xF2",
                             4},
                      Pieces{"Windows1250AfterUtf8Pieces", "čistě\r\nutf8\r\nale \x9A", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// What an event sets while the pieces go in stands, and the text that was
// going in is not read again: it may be gone, as here.
TEST(MemoPiecesMeanwhile, AnotherTextSetByAnEventStands) {
    QPlainTextEdit memo;
    auto going = std::make_unique<std::string>(lines(1000));
    QTimer::singleShot(0, &memo, [&memo, &going] {
        vcl::qt::setMemoText(memo, "jiny\r\ntext");
        going.reset();
    });
    vcl::qt::setMemoText(memo, *going, 100);
    EXPECT_EQ(going, nullptr);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("jiny\ntext"));
}

} // namespace
