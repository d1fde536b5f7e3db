/*
 * Builds the Qt widgets for a form's controls and keeps them in step with the model. makeControl()
 * picks a wrapper by the control's kind, whose constructor creates the widget, and then applies
 * the settings common to the kinds. Later model changes enter at ControlWidget::changed(), which
 * handles the common properties itself and leaves the content to the wrapper's showText(). User
 * input goes the other way: edits and selections are stored in the model, and clicks reach it
 * through Application->deliver(). A wrapper owns neither its control nor its widget, which belongs
 * to its Qt parent.
 */
#include "vcl/qt/qt_controls.h"

#include "vcl/assets.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/qt/qt_memo.h"
#include "vcl/qt/qt_text.h"
#include "vcl/stdctrls.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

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
    // Red is the lowest byte and blue the third: 0xFF0000 gives QColor(0, 0, 255), a pure blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Runs a model event by way of the application object; with no Application the event is dropped.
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
        // click() emits clicked, so Enter takes the same path to the model as the mouse. Alt+Enter
        // and the other keys keep Qt's handling.
        if (enter && !(event->modifiers() & Qt::AltModifier)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QString labelText(const TLabel& label) {
    const QString text = toQt(label.Caption);
    return label.WordWrap ? breakablePath(text) : text;
}

// A label sized to its text; a wrapping one keeps at least its designed
// width and wraps where the client area ends.
QSize labelSize(const TLabel& label, const QLabel& widget) {
    const QString text = withoutBreaks(widget.text());
    const QFontMetrics metrics(widget.font());
    if (!label.WordWrap) {
        // At least one pixel wide, so an empty caption still gives a valid size of one line's
        // height.
        return {std::max(1, metrics.horizontalAdvance(text)), metrics.height()};
    }
    if (text.isEmpty()) {
        return {label.Width, metrics.height()};
    }
    const TForm* form = label.ParentForm();
    // Without a form the room equals the designed width, so the clamp below can give nothing else.
    const int room = form ? clientSize(*form).width() - label.Left - 4 : label.Width;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With a designed width of 100, Left 10 and a client width of 250, the room is 236: a text of
    // 150 pixels gives 151, one of 300 gives 236 and wraps. A designed width of 240 would stay
    // 240.
    const int width = std::clamp(metrics.horizontalAdvance(text) + 1, label.Width.get(),
                                 std::max(label.Width.get(), room));
    return {width, widget.heightForWidth(width)};
}

// The program's asset for the picture's resource name (an empty pixmap
// when the program registered none).
QPixmap loadPicture(const TPicture& picture) {
    QPixmap pixmap;
    const String resource = pictureResource(picture.ResourceName);
    if (!resource.empty()) {
        pixmap.load(toQt(resource));
    }
    return pixmap;
}

// Each kind's widget: T the model's control, W the widget.
template <class T, class W> class Kind : public ControlWidget {
  protected:
    // view_ is the same widget with its own type, but unlike widget_ it does not turn null when Qt
    // deletes the widget. The overrides use it unchecked because changed() and place() test
    // widget_ before calling them.
    Kind(T& control, W* widget) : ControlWidget(control, widget), model_(control), view_(widget) {}
    T& model_;
    W* view_; // lives as long as widget()
};

class ButtonControl : public Kind<TButton, Button> {
  public:
    ButtonControl(TButton& button, QWidget* client)
        : Kind(button, new Button(toQt(button.Caption), client)) {
        view_->setAutoDefault(false);
        view_->setFocusPolicy(Qt::StrongFocus);
        // The connection ends with the widget, but the lambda holds the model's button by
        // reference, so the button has to outlive the widget.
        QObject::connect(view_, &QPushButton::clicked, view_,
                         [&button] { deliver([&button] { button.Click(); }); });
    }

  protected:
    void showText() override { view_->setText(toQt(model_.Caption)); }
};

class LabelControl : public Kind<TLabel, QLabel> {
  public:
    LabelControl(TLabel& label, QWidget* client)
        : Kind(label, new QLabel(labelText(label), client)) {
        // Plain text keeps a caption with "<" or "&lt;" in it from being read as markup.
        view_->setTextFormat(Qt::PlainText);
        view_->setWordWrap(label.WordWrap);
        view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A system colour yields none here and leaves the palette as Qt set it. The colour is
        // applied only at construction; showText() does not renew it.
        if (const auto color = toQColor(label.effectiveFont().Color)) {
            QPalette palette = view_->palette();
            palette.setColor(QPalette::WindowText, *color);
            view_->setPalette(palette);
        }
    }

  protected:
    // An auto-sized label is measured from the widget's text, so the new text has to be set before
    // place() asks for the size.
    void showText() override {
        view_->setText(labelText(model_));
        place();
    }
    QSize size() const override {
        return model_.AutoSize ? labelSize(model_, *view_) : ControlWidget::size();
    }
};

class EditControl : public Kind<TEdit, QLineEdit> {
  public:
    EditControl(TEdit& edit, QWidget* client) : Kind(edit, new QLineEdit(toQt(edit.Text), client)) {
        if (edit.PasswordChar != 0) {
            view_->setEchoMode(QLineEdit::Password);
            // The style property takes the character's code as a number: '*' gives 42. The cast to
            // unsigned char makes arg() write digits rather than the character, and keeps bytes
            // above 127 positive.
            view_->setStyleSheet(QStringLiteral("lineedit-password-character: %1")
                                     .arg(static_cast<unsigned char>(edit.PasswordChar)));
        }
        // A MaxLength of 0 leaves the widget's own limit in force.
        if (edit.MaxLength > 0) {
            view_->setMaxLength(edit.MaxLength);
        }
        view_->setReadOnly(edit.ReadOnly);
        // textEdited comes only from the user's editing, not from setText(), so text shown from
        // the model is not stored back into it.
        QObject::connect(view_, &QLineEdit::textEdited, view_,
                         [&edit](const QString& text) { edit.Text.store(fromQt(text)); });
    }

  protected:
    // The user's own typing is in the model already.
    void showText() override {
        // Setting an equal text again would still move the cursor to the end and drop the undo
        // history while the user types.
        if (fromQt(view_->text()) != model_.Text.get()) {
            view_->setText(toQt(model_.Text));
        }
        // A change of ReadOnly arrives through showText() as well, so it is applied even when the
        // text is the same.
        view_->setReadOnly(model_.ReadOnly);
    }
};

// The user's choice, by mouse or keys, goes to ItemIndex and OnClick; the
// model's own changes are shown with the widget's signals held.
class ListBoxControl : public Kind<TListBox, QListWidget> {
  public:
    ListBoxControl(TListBox& list, QWidget* client) : Kind(list, new QListWidget(client)) {
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->setFocusPolicy(Qt::StrongFocus);
        // Filled before the signal is connected, so the designed selection does not count as a
        // click.
        showText();
        // The selection, not the current row: focus alone moves that.
        QObject::connect(view_, &QListWidget::itemSelectionChanged, view_, [&list, view = view_] {
            const QList<QListWidgetItem*> selected = view->selectedItems();
            // The index is stored before the click is delivered, so the OnClick handler already
            // reads the new ItemIndex; -1 means that nothing is selected.
            list.ItemIndex.store(selected.isEmpty() ? -1 : view->row(selected.constFirst()));
            deliver([&list] { list.Click(); });
        });
    }

  protected:
    void showText() override {
        // Held to the end of the function. Otherwise clear() could report an empty selection,
        // which would store -1 in ItemIndex before it is read below and click the list.
        const QSignalBlocker held(view_);
        QStringList items;
        for (int i = 0; i < model_.Items->Count(); ++i) {
            items << toQt(model_.Items->Strings(i));
        }
        // The rows are rebuilt only when their texts differ, so a change of ItemIndex alone leaves
        // the list and its items in place.
        if (shownItems() != items) {
            view_->clear();
            view_->addItems(items);
        }
        view_->setCurrentRow(model_.ItemIndex);
        // Qt keeps the current row and the selection apart, so the highlight is removed explicitly
        // when the model has no choice.
        if (model_.ItemIndex < 0) {
            view_->clearSelection();
        }
    }

  private:
    QStringList shownItems() const {
        QStringList shown;
        for (int i = 0; i < view_->count(); ++i) {
            shown << view_->item(i)->text();
        }
        return shown;
    }
};

class MemoControl : public Kind<TMemo, QPlainTextEdit> {
  public:
    MemoControl(TMemo& memo, QWidget* client) : Kind(memo, buildMemo(memo, client)) {}

  protected:
    void showText() override { setMemoText(*view_, model_.Text); }
};

class ProgressControl : public Kind<TProgressBar, QProgressBar> {
  public:
    ProgressControl(TProgressBar& bar, QWidget* client) : Kind(bar, new QProgressBar(client)) {
        // The range goes first because QProgressBar ignores a value outside it: with Max 1000, a
        // position of 500 would be lost against the default range of 0 to 100. Later changes renew
        // only the position.
        view_->setRange(bar.Min, bar.Max);
        // As the system's bar shows it: no figure beside it.
        view_->setTextVisible(false);
        showText();
    }

  protected:
    void showText() override { view_->setValue(model_.Position); }
};

class BevelControl : public Kind<TBevel, QFrame> {
  public:
    BevelControl(TBevel& bevel, QWidget* client) : Kind(bevel, new QFrame(client)) {
        view_->setFrameStyle(QFrame::Box |
                             (bevel.Style == bsLowered ? QFrame::Sunken : QFrame::Raised));
        // Mouse events pass through to what lies beneath, so a bevel drawn over other controls
        // does not block them.
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

class ImageControl : public Kind<TImage, QLabel> {
  public:
    ImageControl(TImage& image, QWidget* client) : Kind(image, new QLabel(client)) {
        view_->setPixmap(loadPicture(image.Picture));
        view_->setScaledContents(image.Stretch);
        view_->setAlignment(image.Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }

  protected:
    QSize size() const override {
        // Only a picture that really loaded sets the size; with an empty pixmap the designed size
        // stands, as the control would otherwise shrink to nothing.
        const bool sized = model_.AutoSize && !view_->pixmap().isNull();
        return sized ? view_->pixmap().size() : ControlWidget::size();
    }
};

template <class C, class T> std::unique_ptr<ControlWidget> make(T* control, QWidget* client) {
    return std::make_unique<C>(*control, client);
}

// The one choice by the control's kind.
std::unique_ptr<ControlWidget> makeKind(TControl& control, QWidget* client) {
    // The first match wins, so a kind derived from one of these classes has to be tested before
    // its base to get a widget of its own.
    if (auto* button = dynamic_cast<TButton*>(&control)) {
        return make<ButtonControl>(button, client);
    }
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        return make<LabelControl>(label, client);
    }
    if (auto* edit = dynamic_cast<TEdit*>(&control)) {
        return make<EditControl>(edit, client);
    }
    if (auto* memo = dynamic_cast<TMemo*>(&control)) {
        return make<MemoControl>(memo, client);
    }
    if (auto* list = dynamic_cast<TListBox*>(&control)) {
        return make<ListBoxControl>(list, client);
    }
    if (auto* bar = dynamic_cast<TProgressBar*>(&control)) {
        return make<ProgressControl>(bar, client);
    }
    if (auto* bevel = dynamic_cast<TBevel*>(&control)) {
        return make<BevelControl>(bevel, client);
    }
    if (auto* image = dynamic_cast<TImage*>(&control)) {
        return make<ImageControl>(image, client);
    }
    return nullptr;
}

} // namespace

// widget_ is a guarded pointer that turns null when the parent deletes the widget. Destroying this
// object does not remove the widget.
ControlWidget::ControlWidget(TControl& control, QWidget* widget)
    : control_(control), widget_(widget) {}

QSize ControlWidget::size() const {
    return {control_.Width, control_.Height};
}

void ControlWidget::place() {
    if (widget_) {
        // size() is virtual, so placing has to wait until the derived wrapper is constructed;
        // makeControl() therefore does it, not this class's constructor.
        widget_->setGeometry(QRect(QPoint(control_.Left, control_.Top), size()));
    }
}

void ControlWidget::changed(Prop property) {
    if (!widget_) {
        return;
    }
    switch (property) {
    case Prop::Bounds:
        place();
        break;
    case Prop::Visible:
        widget_->setVisible(control_.Visible);
        break;
    case Prop::Hint:
        // An empty tooltip is how a hint is switched off.
        widget_->setToolTip(control_.ShowHint ? toQt(control_.Hint) : QString());
        break;
    case Prop::Enabled:
        widget_->setEnabled(control_.Enabled);
        break;
    case Prop::Caption:
    case Prop::Text:
    case Prop::Position:
    case Prop::Items:
    case Prop::ItemIndex:
    case Prop::ReadOnly:
        // The wrapper is not told which of these changed: showText() reads what it needs from the
        // model again, so it must be harmless to repeat.
        showText();
        break;
    case Prop::TabOrder:
    case Prop::Checked:
        break;
    }
}

std::unique_ptr<ControlWidget> makeControl(TControl& control, QWidget* client) {
    std::unique_ptr<ControlWidget> made = makeKind(control, client);
    if (!made) {
        return nullptr;
    }
    QWidget* widget = made->widget();
    widget->setObjectName(toQt(control.Name));
    // The font has to be set before place(), because an auto-sized label is measured in the
    // widget's font.
    widget->setFont(toQFont(control.effectiveFont()));
    if (control.ShowHint) {
        widget->setToolTip(toQt(control.Hint));
    }
    made->place();
    widget->setEnabled(control.Enabled);
    // Set explicitly even when true: Qt keeps a child hidden if it is added to a parent already on
    // screen.
    widget->setVisible(control.Visible);
    return made;
}

QSize clientSize(const TForm& form) {
    // Both client sizes must be given; with only one of them the area is worked out from the whole
    // window's size.
    if (form.ClientWidth > 0 && form.ClientHeight > 0) {
        return {form.ClientWidth, form.ClientHeight};
    }
    // Classic Windows: a 4-pixel sizing border (3 fixed) and a 19-pixel caption.
    const int border = form.BorderStyle == bsSizeable ? 4 : form.BorderStyle == bsNone ? 0 : 3;
    const int caption = form.BorderStyle == bsNone ? 0 : 19;
    // A sizeable form of 400 by 300 gives 392 by 273, a fixed one 394 by 275, and one without a
    // border keeps its full size. A window smaller than its frame gives 0, not a negative size.
    return {std::max(0, form.Width - 2 * border), std::max(0, form.Height - 2 * border - caption)};
}

} // namespace vcl::qt
