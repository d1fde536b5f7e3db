/*
 * Translates texts, shortcuts, fonts and dialog filters between the model's form and Qt's. Texts
 * pass through toQt() and fromQt(); the memo has its own pair, which also converts line ends and
 * takes a faster route for large Windows-1250 texts. The functions keep no state between calls
 * except two tables built on first use and then kept: the decoded Windows-1250 characters and the
 * system's font families.
 */
#include "vcl/qt/qt_text.h"

#include "codec/windows1250.h"

#include <QFontDatabase>

#include <array>
#include <cstring>

namespace vcl::qt {

QString toQt(const String& bytes) {
    return QString::fromStdString(displayUtf8(bytes));
}

// The result is UTF-8 even if the text was shown from Windows-1250 bytes, so storing an edited
// text changes its encoding.
String fromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

namespace {
// Windows-1250 as toQt() decodes it, a byte at a time through a table made
// from the codec itself.
QString fromWindows1250Bytes(std::string_view bytes) {
    // Built once, on the first call. Going through toQt() for each byte keeps the memo's
    // characters equal to those of other controls.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> chars{};
        for (size_t byte = 0; byte < chars.size(); ++byte) {
            const QString one = toQt(fromWindows1250(String(1, static_cast<char>(byte))));
            chars[byte] = one.isEmpty() ? u'\0' : one.front().unicode();
        }
        return chars;
    }();
    // The buffer may start uninitialized because the loop writes exactly one UTF-16 unit per byte.
    // The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        *out++ = table[static_cast<unsigned char>(byte)];
    }
    return text;
}

// Drops the CR of each CR LF in place, moving the runs between them.
void dropCrOfCrLf(QString& text) {
    const QStringView crlf(u"\r\n");
    qsizetype write = text.indexOf(crlf);
    if (write < 0) {
        return;
    }
    QChar* data = text.data();
    // Starting at the LF skips the CR. For "a\r\nb\r\nc", write is 1 and read 2: "\nb" moves to 1,
    // then "\nc" to 3, and the text is cut to 5 units. Writing stays behind reading, so the search
    // sees only unmoved text; the overlap calls for memmove.
    qsizetype read = write + 1;
    for (;;) {
        const qsizetype next = QStringView(text).indexOf(crlf, read);
        const qsizetype end = next < 0 ? text.size() : next;
        std::memmove(data + write, data + read, size_t(end - read) * sizeof(QChar));
        write += end - read;
        if (next < 0) {
            break;
        }
        read = next + 1;
    }
    text.truncate(write);
}
} // namespace

// Qt's UTF-8 check takes the same texts as the layer's, faster.
bool memoIsUtf8(std::string_view bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

// The caller passes the verdict on the whole text, since a piece may be valid UTF-8 by itself
// while another piece is not, and one text must not mix two decodings.
QString memoToQt(std::string_view bytes, bool utf8) {
    QString text =
        utf8 ? QString::fromUtf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))
             : fromWindows1250Bytes(bytes);
    dropCrOfCrLf(text);
    return text;
}

QString memoToQt(const String& bytes) {
    return memoToQt(bytes, memoIsUtf8(bytes));
}

String memoFromQt(const QString& text) {
    QString crlf = text;
    // Paragraph separators become LF first, so that the next step gives them a CR too. The text
    // must come with bare LFs: a CR LF would turn into CR CR LF.
    crlf.replace(QChar::ParagraphSeparator, QChar('\n'));
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromQt(crlf);
}

namespace {
const QChar zeroWidthSpace(0x200B);
}

// Puts a zero-width space after each separator, invisible but a place to wrap. The result is no
// longer a usable path until withoutBreaks() has removed them.
QString breakablePath(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        result += c;
        if (c == '/' || c == '\\') {
            result += zeroWidthSpace;
        }
    }
    return result;
}

QString withoutBreaks(const QString& text) {
    QString result = text;
    result.remove(zeroWidthSpace);
    return result;
}

namespace {
int qtKey(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return vk; // Qt::Key_0.. and Qt::Key_A.. share the codes
    }
    // Function keys run in sequence in both numberings: 0x74 is 4 past 0x70 and gives F5.
    if (vk >= 0x70 && vk <= 0x87) {
        return Qt::Key_F1 + (vk - 0x70);
    }
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}
} // namespace

QKeySequence toKeySequence(TShortCut shortCut) {
    // The low byte is the key, the flags lie above it. 0x4053 is 0x53, the letter S, with Ctrl. A
    // key that qtKey() does not know gives an empty sequence, whatever its modifiers.
    const int key = qtKey(shortCut & 0xFF);
    if (shortCut == 0 || key == 0) {
        return {};
    }
    int modifiers = 0;
    if (shortCut & scShift) {
        modifiers |= Qt::SHIFT;
    }
    if (shortCut & scCtrl) {
        modifiers |= Qt::CTRL;
    }
    if (shortCut & scAlt) {
        modifiers |= Qt::ALT;
    }
    return QKeySequence(key | modifiers);
}

QString fontFamily(const String& name) {
    // Read once, so fonts installed later are not noticed. Qt's font database needs the GUI
    // application to exist before the first call.
    static const QStringList families = QFontDatabase::families();
    // Closest first: Arial's metrics, then any common sans-serif.
    const QStringList wanted{toQt(name), QStringLiteral("Microsoft Sans Serif"),
                             QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                             QStringLiteral("DejaVu Sans")};
    for (const QString& family : wanted) {
        if (families.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
}

QFont toQFont(const TFont& font) {
    QFont result;
    const QString family = fontFamily(font.Name);
    // With no family found, Qt's default stays and the sans-serif hint guides the substitute.
    if (!family.isEmpty()) {
        result.setFamily(family);
    }
    result.setStyleHint(QFont::SansSerif);
    // Either sign gives its magnitude in pixels: -13 and 13 both give 13. Zero falls back to 11,
    // as Qt wants a size above zero.
    result.setPixelSize(font.Height < 0 ? -font.Height : font.Height > 0 ? font.Height : 11);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

namespace {
// Windows matches "*.*" against every name; Qt wants a dot in it.
QString qtPatterns(QString patterns) {
    // Qt separates patterns by spaces, the model by semicolons: "*.txt; *.*" becomes "*.txt *".
    QStringList list = patterns.split(';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == QStringLiteral("*.*")) {
            pattern = QStringLiteral("*");
        }
    }
    return list.join(' ');
}
} // namespace

QStringList nameFilters(const String& filter) {
    const QStringList parts = toQt(filter).split('|');
    QStringList result;
    // Takes the parts in pairs, so "Text|*.txt|All|*.*" gives "Text (*.txt)" and "All (*)". A last
    // part without a partner is dropped, and an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        result << parts[i] + QStringLiteral(" (") + qtPatterns(parts[i + 1]) + ')';
    }
    return result;
}

} // namespace vcl::qt
