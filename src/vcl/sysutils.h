// The framework's 8-bit string and its exceptions. A String holds bytes:
// designed texts in Windows-1250, platform texts (file names, typed text)
// in the platform's own 8-bit form (UTF-8 on Linux, ANSI on Windows).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

using String = std::string;

// The framework's exception class: an error with a message for the user.
class Exception : public std::exception {
  public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    String Message;
};

// A file could not be opened: "Cannot open file <name>".
class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const String& fileName) : Exception("Cannot open file " + fileName) {}
};

// True when text is well-formed UTF-8 (ASCII included).
bool isValidUtf8(const String& text);

// How a backend shows a model text: as UTF-8 when it is valid UTF-8 (a
// Linux path, typed text), otherwise as Windows-1250 (designed texts,
// Windows ANSI text), converted to UTF-8.
std::string displayUtf8(const String& text);

// Bytes of a text typed on this platform as Windows-1250 (the bytes a Czech
// Windows gives): unchanged on Windows, where typed text is ANSI already;
// elsewhere UTF-8 -> Windows-1250. Empty when a character has no byte.
std::optional<String> platformTextToAnsi(const String& text);

// A text typed on this platform as UTF-8: unchanged on Linux; on Windows
// the ANSI text of a Czech system, read as Windows-1250.
String platformTextToUtf8(const String& text);

// The program's command line as the platform gave it (8-bit, as file names
// are): the program first, then its arguments. A backend's main sets it.
void setCommandLine(std::vector<String> arguments);
// The number of arguments after the program, and one of them (0: the
// program); "" past the last.
int ParamCount();
String ParamStr(int index);

// A file name made absolute against the current folder, with "." and ".."
// resolved by name; the file need not exist. Unchanged when the current
// folder cannot be found.
String ExpandFileName(const String& fileName);

} // namespace vcl
