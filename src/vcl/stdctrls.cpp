/*
 * Holds the model side of the buttons, edits, memo and list box, without any widget code. List
 * edits change the items first, then correct ItemIndex, and report Prop::Items last, so whoever is
 * told sees a selection that fits the list. Memo text from a file is brought to CR LF before it
 * replaces Text.
 */
#include "vcl/stdctrls.h"

#include "vcl/backend.h"

#include "crypto/secret_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vcl {

TButton::TButton(TComponent* owner) : TControl(owner) {}

void TButton::Click() {
    OnClick(this);
}

TEdit::TEdit(TComponent* owner) : TControl(owner) {
    Color = clWindow;
}

TMemo::TMemo(TComponent* owner) : TControl(owner) {
    Color = clWindow;
}

TListBox::TListBox(TComponent* owner) : TControl(owner) {
    Color = clWindow;
}

void TListBox::Click() {
    OnClick(this);
}

void TListBox::changed(Prop property) {
    // The correction comes before the base class passes the change on. With three items, index 3
    // becomes -1, while -1 itself is left alone.
    if (property == Prop::ItemIndex && (ItemIndex < -1 || ItemIndex >= Items->Count())) {
        ItemIndex.store(-1);
    }
    TControl::changed(property);
}

int TListBoxStrings::Add(const String& item) {
    items_.push_back(item);
    list_.changed(Prop::Items);
    return static_cast<int>(items_.size()) - 1;
}

// Strings() is called for its range check, which throws before anything changes. With item 2
// selected, deleting 0 moves the selection to 1, deleting 2 clears it and deleting 3 leaves it.
void TListBoxStrings::Delete(int index) {
    (void)Strings(index);
    items_.erase(items_.begin() + index);
    const int selected = list_.ItemIndex;
    if (selected == index) {
        list_.ItemIndex.store(-1);
    } else if (selected > index) {
        list_.ItemIndex.store(selected - 1);
    }
    list_.changed(Prop::Items);
}

void TListBoxStrings::Clear() {
    items_.clear();
    list_.ItemIndex.store(-1);
    list_.changed(Prop::Items);
}

int TListBoxStrings::Count() const {
    return static_cast<int>(items_.size());
}

const String& TListBoxStrings::Strings(int index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(index);
    }
    return items_[static_cast<size_t>(index)];
}

// Compares exact bytes and returns the first of equal items.
int TListBoxStrings::IndexOf(const String& item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

String TMemoLines::Text() const {
    return memo_.Text;
}

void TMemoLines::setText(const String& text) {
    memo_.Text.force(text);
}

void TMemoLines::Wipe() {
    // Has to precede the replacement, which could otherwise release the old buffer with the text
    // still in it.
    wipeString(memo_.Text.raw());
    memo_.Text.force(String());
}

// Copies the runs between line ends whole rather than byte by byte: a
// file may be tens of megabytes.
String memoTextFromBytes(std::string_view bytes) {
    const size_t end = std::min(bytes.find('\0'), bytes.size());
    String text;
    // Room for one added CR per 16 bytes: 1600 bytes reserve 1700, enough for 100 lone LFs.
    // Shorter lines merely make the string grow.
    text.reserve(end + end / 16);
    size_t run = 0;
    for (size_t i = 0; i < end; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        // For "a\r\nb\rc" the CR at 1 adds "a" and a line end and skips the LF, so run is 3; the
        // CR at 4 adds "b" and a line end, and the tail "c" follows after the loop.
        text.append(bytes, run, i - run).append("\r\n");
        if (c == '\r' && i + 1 < end && bytes[i + 1] == '\n') {
            ++i;
        }
        run = i + 1;
    }
    text.append(bytes, run, end - run);
    return text;
}

namespace {
// The name is UTF-8; on Windows a narrow name would be read in the ANSI
// code page, so it goes to the stream as a wide path. Empty for bytes that
// are not UTF-8, which no Windows name can be.
std::filesystem::path nativeName(const String& fileName) {
#ifdef _WIN32
    if (!isValidUtf8(fileName)) {
        return {};
    }
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
#else
    return std::filesystem::path(fileName);
#endif
}

bool isFolder(const String& fileName) {
#ifdef _WIN32
    // Windows refuses to open a folder as a file stream by itself.
    (void)fileName;
    return false;
#else
    // The error_code overload does not throw; a failed query counts as no folder, and opening the
    // file then decides.
    std::error_code error;
    return std::filesystem::is_directory(fileName, error);
#endif
}
} // namespace

void TMemoLines::LoadFromFile(const String& fileName) {
    const BusyCursor busy;
    std::ifstream file;
    if (!isFolder(fileName)) {
        // Binary mode keeps the byte count equal to the measured size, which the check after the
        // read relies on. An empty path fails to open and ends as EFOpenError.
        file.open(nativeName(fileName), std::ios::binary);
    }
    if (!file.is_open()) {
        throw EFOpenError(fileName);
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) {
        throw EFOpenError(fileName);
    }
    // The limit applies to the file's bytes, and a file of exactly that size passes. The converted
    // text can be longer, up to double for a file of lone LFs.
    if (size > TMemo::kMemoCapacity) {
        throw Exception("Text exceeds memo capacity");
    }
    file.seekg(0, std::ios::beg);
    String bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), size);
    // A short read, as when the file shrank meanwhile, throws while the memo still has its old
    // text.
    if (file.gcount() != size) {
        throw EFOpenError(fileName);
    }
    memo_.Text.force(memoTextFromBytes(bytes));
}

} // namespace vcl
