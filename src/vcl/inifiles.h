// A small settings file of sections and keys, as the framework's TIniFile:
// "[Section]" lines, then "Key=Value" lines. It is read whole when made and
// written whole on each change, through the engine's atomic output, so a
// failed write leaves the old file as it was. A file that is missing,
// unreadable, too large or not of this shape reads as empty: every read
// gives its default, and nothing is shown.
#pragma once

#include "vcl/sysutils.h"

#include <utility>
#include <vector>

namespace vcl {

class TIniFile {
  public:
    // fileName is UTF-8; its folder is made on the first write if missing.
    explicit TIniFile(const String& fileName);

    String ReadString(const String& section, const String& key, const String& defaultValue) const;
    // The default also for a value that is not a whole decimal number.
    int ReadInteger(const String& section, const String& key, int defaultValue) const;
    // False when the file could not be written; the file is as it was then.
    bool WriteString(const String& section, const String& key, const String& value);
    bool WriteInteger(const String& section, const String& key, int value);
    // Every key of the section goes; false as for a write.
    bool EraseSection(const String& section);

    const String FileName;

  private:
    struct Entry {
        String section, key, value;
    };
    const Entry* find(const String& section, const String& key) const;
    bool save() const;

    std::vector<Entry> entries_; // in the file's order
};

// A larger file is not a settings file of ours.
inline constexpr size_t kIniFileLimit = 64 * 1024;

} // namespace vcl
