#include "vcl/qt/qt_dialogs.h"

#include "vcl/dialog_seam.h"
#include "vcl/qt/qt_text.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace vcl::qt {

namespace {
QMessageBox::Icon iconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString fromLocal(const String& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Which of the filters the dialog reports, shown or full: 1-based, or 0.
int filterIndexOf(const QStringList& filters, const QString& selected) {
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The seam's queued answer, given inside the real dialog as the user would
// give it; with none queued, an unattended dialog is cancelled.
void answerFromSeam(QFileDialog& box, const QStringList& filters) {
    const std::optional<FileDialogAnswer> answer = DialogSeam::takeFileDialogAnswer();
    if (!answer) {
        if (DialogSeam::unattended()) {
            box.reject();
        }
        return;
    }
    const QString name = fromLocal(answer->fileName);
    // A missing file that must exist would stop on Qt's own warning box.
    const bool missing = box.fileMode() == QFileDialog::ExistingFile && !QFileInfo::exists(name);
    if (!answer->confirmed || missing) {
        box.reject();
        return;
    }
    // The queued answer stands for the user's yes to replacing a file too.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    if (answer->filterIndex > 0 && answer->filterIndex <= filters.size()) {
        box.selectNameFilter(filters[answer->filterIndex - 1]);
    }
    // selectFile() drops the name the dialog opened with from the list;
    // the path typed in full then stands even in a folder that does not
    // exist, which selectFile() alone reads as relative to the one shown.
    box.selectFile(name);
    if (auto* typed = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        typed->setText(name);
    }
    // Public as QDialog's; QFileDialog's own checks the name as Open does.
    static_cast<QDialog&>(box).accept();
    // A name it does not take (a folder opens instead) ends as a cancel.
    if (box.isVisible()) {
        box.reject();
    }
}
// The window manager elides a title wider than its window (" Chyba
// souboru!" read "Chyb… uboru!"): the box is made as wide as its caption
// in a bold face, with room for the title bar's icon and buttons.
constexpr int kTitleBarAllowance = 150;
// Beside the text: the icon, its spacing and the box's margins.
constexpr int kIconAllowance = 110;

// A row of the box's grid at least width wide.
void widen(QMessageBox& box, int width) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void fitCaption(QMessageBox& box, const QString& caption) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    widen(box, QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarAllowance);
}

// Qt keeps a box narrow on a small or scaled screen and wraps its lines
// anywhere after a hyphen, a command's among them: the box is as wide as
// its longest line, as far as the screen has room.
void fitLines(QMessageBox& box, const QString& text) {
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString& line : text.split('\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QScreen* screen = box.screen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : widest;
    widen(box, std::min(widest + kIconAllowance, room));
}
} // namespace

// Once the box is on screen the seam learns what it shows.
void runMessageBox(QWidget* parent, const String& text, const String& caption, unsigned flags,
                   Qt::WindowModality modality) {
    QMessageBox box(iconOf(flags), toQt(caption), toQt(text), QMessageBox::Ok, parent);
    box.setWindowModality(modality);
    fitCaption(box, box.windowTitle());
    fitLines(box, box.text());
    QTimer::singleShot(0, &box, [&box] {
        DialogSeam::noteOnScreen(box.text().toStdString(), box.windowTitle().toStdString());
        if (DialogSeam::unattended()) {
            box.done(QMessageBox::Ok);
        }
    });
    box.exec();
}

namespace {
bool runFileDialog(TOpenDialog& dialog, QWidget* parent, bool save) {
    QFileDialog box(parent);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = !save && (dialog.Options & ofFileMustExist);
    box.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    // A native dialog has no widgets to answer in.
    const bool answerHere = DialogSeam::answersInRealDialogs();
    if (answerHere) {
        box.setOption(QFileDialog::DontUseNativeDialog);
    }
    const QStringList filters = nameFilters(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        const int index = std::clamp(dialog.FilterIndex, 1, static_cast<int>(filters.size()));
        box.selectNameFilter(filters[index - 1]);
    }
    if (!dialog.Title.empty()) {
        box.setWindowTitle(toQt(dialog.Title));
    }
    if (!dialog.InitialDir.empty()) {
        box.setDirectory(fromLocal(dialog.InitialDir));
    }
    if (!dialog.DefaultExt.empty()) {
        box.setDefaultSuffix(toQt(dialog.DefaultExt));
    }
    if (!dialog.FileName.empty()) {
        box.selectFile(fromLocal(dialog.FileName));
    }
    if (answerHere) {
        QTimer::singleShot(0, &box, [&box, &filters] { answerFromSeam(box, filters); });
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = QFile::encodeName(box.selectedFiles().constFirst()).toStdString();
    if (const int index = filterIndexOf(filters, box.selectedNameFilter()); index > 0) {
        dialog.FilterIndex = index;
    }
    return true;
}
} // namespace

bool runOpenDialog(TOpenDialog& dialog, QWidget* parent) {
    return runFileDialog(dialog, parent, false);
}

bool runSaveDialog(TSaveDialog& dialog, QWidget* parent) {
    return runFileDialog(dialog, parent, true);
}

} // namespace vcl::qt
