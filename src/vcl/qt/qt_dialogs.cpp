// The modal windows of the Qt backend: the open-file dialog, the message
// boxes and the framework's error box.
#include "vcl/dialog_seam.h"
#include "vcl/dialogs.h"
#include "vcl/qt/qt_backend.h"
#include "vcl/qt/qt_text.h"

#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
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
} // namespace

QWidget* QtBackend::boxParent(const TForm* owner) const {
    const TForm* form = owner ? owner : Application ? Application->MainForm : nullptr;
    return form ? window(*form) : nullptr;
}

void QtBackend::execBox(QMessageBox& box) {
    if (hooks_.messageBox) {
        QTimer::singleShot(0, &box, [this, &box] { hooks_.messageBox(box); });
    } else if (DialogSeam::unattended()) {
        QTimer::singleShot(0, &box, [&box] { box.done(QMessageBox::Ok); });
    }
    box.exec();
}

void QtBackend::messageBox(const TForm* owner, const String& text, const String& caption,
                           unsigned flags) {
    QWidget* parent = boxParent(owner);
    QMessageBox box(iconOf(flags), toQt(caption), toQt(text), QMessageBox::Ok, parent);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.setProperty(kOwnerProperty, owner ? toQt(owner->Name) : QString());
    box.setProperty(kErrorBoxProperty, false);
    execBox(box);
}

void QtBackend::errorBox(const String& text, const String& caption) {
    QWidget* parent = boxParent(nullptr);
    QMessageBox box(QMessageBox::Critical, toQt(caption), toQt(text), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setProperty(kOwnerProperty, QString());
    box.setProperty(kErrorBoxProperty, true);
    execBox(box);
}

bool QtBackend::executeOpenDialog(TOpenDialog& dialog, const TForm* owner) {
    QFileDialog box(boxParent(owner));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode((dialog.Options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    box.setOption(QFileDialog::HideNameFilterDetails);
    if (hooks_.fileDialog) {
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
    if (hooks_.fileDialog) {
        QTimer::singleShot(0, &box, [this, &box] { hooks_.fileDialog(box); });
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

} // namespace vcl::qt
