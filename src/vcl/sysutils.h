// The framework's 8-bit string and its exceptions. A String holds bytes:
// designed texts in Windows-1250, platform texts (file names, typed text)
// in UTF-8 on every system; the Windows backend turns them into UTF-16.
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

// A list was asked for an item it does not hold: "List index out of
// bounds (<index>)".
class EListError : public Exception {
  public:
    explicit EListError(int index)
        : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};

// True when text is well-formed UTF-8 (ASCII included).
bool isValidUtf8(const String& text);

// How a backend shows a model text: as UTF-8 when it is valid UTF-8 (a
// path, typed text), otherwise as Windows-1250 (designed texts), converted
// to UTF-8.
std::string displayUtf8(const String& text);

// Bytes of a typed text as Windows-1250, the bytes a Czech Windows gives,
// whatever the system's code page. Empty when a character has no byte.
std::optional<String> platformTextToAnsi(const String& text);

// The program's command line as UTF-8, as file names are: the program
// first, then its arguments. A backend's main sets it.
void setCommandLine(std::vector<String> arguments);
// The number of arguments after the program, and one of them (0: the
// program); "" past the last.
int ParamCount();
String ParamStr(int index);

// A file name made absolute against the current folder, with "." and ".."
// resolved by name; the file need not exist. Unchanged when the current
// folder cannot be found.
String ExpandFileName(const String& fileName);

// The folder part of a file name, without a trailing separator (but the
// root's): "/home/jana/dopis.txt" -> "/home/jana"; "" for a bare name.
String ExtractFileDir(const String& fileName);

// An environment variable's value as UTF-8 (read wide on Windows); "" when
// it is not set.
String environmentVariable(const String& name);

} // namespace vcl
