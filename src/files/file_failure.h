// Why a run could not open, read or write one of its files: which file it
// was, and the system's reason. The engines' statuses stay what they were;
// this is told beside them, for the messages that name the cause.
#pragma once

#include <cstdint>

struct FileFailure {
    enum Which : uint8_t {
        None = 0,
        Input = 1,         // the file being read
        Output = 2,        // the file being written: its temporary file, its folder, the rename
        OutputIsInput = 3, // the output's name leads to the input itself
    };

    // The engine's own refusals, where the system has no code to give.
    static constexpr int kFolder = -1;     // a folder where a file is wanted
    static constexpr int kNotRegular = -2; // an output that is a device, a FIFO, a socket
    static constexpr int kReadOnly = -3;   // an output whose mode or attribute is read-only
    static constexpr int kBadName = -4;    // a name with a zero byte in it
    // A link that another user could have planted: at the output's name,
    // any link not the user's own, or one that leads to no file of the
    // user's own (another's file, or nothing); at the input's name, one in
    // a shared sticky folder that is neither the user's nor the folder's
    // owner's.
    static constexpr int kForeignLink = -5;
    static constexpr int kLinkToForeign = -6;
    // Another user's file in a sticky folder, which this user may not replace.
    static constexpr int kNotOwned = -7;
    // A name that no longer leads to the file that was read there.
    static constexpr int kReplaced = -8;

    Which which = None;
    // errno on POSIX, GetLastError() on Windows, or one of the codes above;
    // 0 when nothing tells more (OutputIsInput, a key that is no digest).
    int error = 0;
    // POSIX: the uid that owns the link refused with kForeignLink; -1 otherwise.
    int64_t linkOwner = -1;

    explicit operator bool() const { return which != None; }
    bool operator==(const FileFailure&) const = default;
};
