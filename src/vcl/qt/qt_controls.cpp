#include "vcl/qt/qt_controls.h"

#include "vcl/assets.h"
#include "vcl/extctrls.h"
#include "vcl/qt/qt_memo.h"
#include "vcl/qt/qt_text.h"
#include "vcl/stdctrls.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace vcl::qt {

namespace {

// A colour of the model, or none for a system colour (the palette's own).
std::optional<QColor> toQColor(TColor color) {
    if (static_cast<uint32_t>(color) & 0x80000000u) {
        return std::nullopt;
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void deliver(const std::function<void()>& event) {
    if (Application) {
        Application->deliver(event);
    }
}

// Enter presses the focused button, as the framework's buttons do on
// Windows; Qt's own do so only in a dialog. No button here is a default.
class Button : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !(event->modifiers() & Qt::AltModifier)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QWidget* buildButton(TButton& button, QWidget* client) {
    auto* widget = new Button(toQt(button.Caption), client);
    widget->setAutoDefault(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [&button] { deliver([&button] { button.Click(); }); });
    return widget;
}

QWidget* buildLabel(TLabel& label, QWidget* client) {
    auto* widget = new QLabel(labelText(label), client);
    widget->setTextFormat(Qt::PlainText);
    widget->setWordWrap(label.WordWrap);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (const auto color = toQColor(label.effectiveFont().Color)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, *color);
        widget->setPalette(palette);
    }
    return widget;
}

QWidget* buildEdit(TEdit& edit, QWidget* client) {
    auto* widget = new QLineEdit(toQt(edit.Text), client);
    if (edit.PasswordChar != 0) {
        widget->setEchoMode(QLineEdit::Password);
        widget->setStyleSheet(QStringLiteral("lineedit-password-character: %1")
                                  .arg(static_cast<unsigned char>(edit.PasswordChar)));
    }
    if (edit.MaxLength > 0) {
        widget->setMaxLength(edit.MaxLength);
    }
    QObject::connect(widget, &QLineEdit::textEdited, widget,
                     [&edit](const QString& text) { edit.Text.store(fromQt(text)); });
    return widget;
}

QWidget* buildBevel(const TBevel& bevel, QWidget* client) {
    auto* widget = new QFrame(client);
    widget->setFrameStyle(QFrame::Box |
                          (bevel.Style == bsLowered ? QFrame::Sunken : QFrame::Raised));
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* buildImage(const TImage& image, QWidget* client) {
    auto* widget = new QLabel(client);
    widget->setPixmap(loadPicture(image.Picture));
    widget->setScaledContents(image.Stretch);
    widget->setAlignment(image.Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    return widget;
}

QWidget* buildWidget(TControl& control, QWidget* client) {
    if (auto* button = dynamic_cast<TButton*>(&control)) {
        return buildButton(*button, client);
    }
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        return buildLabel(*label, client);
    }
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        return buildEdit(*edit, client);
    }
    if (auto* memo = dynamic_cast<TMemo*>(&control)) {
        return buildMemo(*memo, client);
    }
    if (auto* bevel = dynamic_cast<TBevel*>(&control)) {
        return buildBevel(*bevel, client);
    }
    if (auto* image = dynamic_cast<TImage*>(&control)) {
        return buildImage(*image, client);
    }
    return nullptr;
}

// A label sized to its text; a wrapping one keeps at least its designed
// width and wraps where the client area ends.
QSize labelSize(const TLabel& label, const QLabel& widget) {
    const QString text = withoutBreaks(widget.text());
    const QFontMetrics metrics(widget.font());
    if (!label.WordWrap) {
        return {std::max(1, metrics.horizontalAdvance(text)), metrics.height()};
    }
    if (text.isEmpty()) {
        return {label.Width, metrics.height()};
    }
    const TForm* form = label.ParentForm();
    const int room = form ? clientSize(*form).width() - label.Left - 4 : label.Width;
    const int width = std::clamp(metrics.horizontalAdvance(text) + 1, label.Width.get(),
                                 std::max(label.Width.get(), room));
    return {width, widget.heightForWidth(width)};
}

} // namespace

QString labelText(const TLabel& label) {
    const QString text = toQt(label.Caption);
    return label.WordWrap ? breakablePath(text) : text;
}

QWidget* buildControl(TControl& control, QWidget* client) {
    QWidget* widget = buildWidget(control, client);
    if (!widget) {
        return nullptr;
    }
    widget->setObjectName(toQt(control.Name));
    widget->setFont(toQFont(control.effectiveFont()));
    if (control.ShowHint) {
        widget->setToolTip(toQt(control.Hint));
    }
    placeControl(control, *widget);
    widget->setVisible(control.Visible);
    return widget;
}

void placeControl(const TControl& control, QWidget& widget) {
    QRect place(control.Left, control.Top, control.Width, control.Height);
    const auto* label = dynamic_cast<const TLabel*>(&control);
    auto* labelWidget = qobject_cast<QLabel*>(&widget);
    if (label && labelWidget && label->AutoSize) {
        place.setSize(labelSize(*label, *labelWidget));
    }
    const auto* image = dynamic_cast<const TImage*>(&control);
    if (image && labelWidget && image->AutoSize && !labelWidget->pixmap().isNull()) {
        place.setSize(labelWidget->pixmap().size());
    }
    widget.setGeometry(place);
}

QPixmap loadPicture(const TPicture& picture) {
    QPixmap pixmap;
    const String resource = pictureResource(picture.ResourceName);
    if (!resource.empty()) {
        pixmap.load(toQt(resource));
    }
    return pixmap;
}

QSize clientSize(const TForm& form) {
    if (form.ClientWidth > 0 && form.ClientHeight > 0) {
        return {form.ClientWidth, form.ClientHeight};
    }
    // Classic Windows: a 4-pixel sizing border (3 fixed) and a 19-pixel caption.
    const int border = form.BorderStyle == bsSizeable ? 4 : form.BorderStyle == bsNone ? 0 : 3;
    const int caption = form.BorderStyle == bsNone ? 0 : 19;
    return {std::max(0, form.Width - 2 * border), std::max(0, form.Height - 2 * border - caption)};
}

} // namespace vcl::qt
