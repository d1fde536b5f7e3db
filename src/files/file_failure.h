// Why a run could not open, read or write one of its files: which file it
// was, which call failed, and the system's code or the file layer's own
// refusal. The engines' statuses stay what they were; this is told beside
// them, for the messages that name the cause.
#pragma once

#include "files/system_code.h"

#include <cstdint>

// The calls the file layer makes, as far as a failure tells them apart.
enum class FileCall : uint8_t {
    None,
    Open,            // opening a file to read or to write, the checks of its name included
    OpenFolder,      // holding the folder a name is in
    Stat,            // asking what a name or a handle leads to
    ReadLink,        // reading where a link leads
    CreateTemporary, // making the output's temporary file beside it
    Create,          // making a new file in place (a secret key's)
    Read,
    Write,
    Sync,    // flushing to disk
    SetMode, // giving the output its permission bits or attributes
    Close,   // closing a written file, which may report a late write error
    Rename,  // giving the temporary file the output's name
    Remove,  // deleting a file
};
inline constexpr FileCall kLastFileCall = FileCall::Remove;

// What the file layer refuses on its own, where the system has no code.
enum class FileRefusal : uint8_t {
    None,
    Folder,     // a folder where a file is wanted
    NotRegular, // an output that is a device, a FIFO, a socket
    ReadOnly,   // an output whose mode or attribute is read-only
    BadName,    // a name with a zero byte in it, or none the system can take
    // A link that another user could have planted: at the output's name,
    // any link not the user's own, or one that leads to no file of the
    // user's own (another's file, or nothing); at the input's name, one in
    // a shared sticky folder that is neither the user's nor the folder's
    // owner's.
    ForeignLink,
    LinkToForeign,
    NotOwned, // another user's file in a sticky folder, which this user may not replace
    Replaced, // a name that no longer leads to the file that was read there
};
inline constexpr FileRefusal kLastFileRefusal = FileRefusal::Replaced;

// One failed call: the system's code, or the layer's refusal (code 0).
struct FileCause {
    FileCall call = FileCall::None;
    FileRefusal refusal = FileRefusal::None;
    SystemCode code = 0;

    static constexpr FileCause system(FileCall call, SystemCode code) {
        return {call, FileRefusal::None, code};
    }
    static constexpr FileCause refused(FileCall call, FileRefusal refusal) {
        return {call, refusal, 0};
    }
    explicit operator bool() const { return call != FileCall::None; }
    bool operator==(const FileCause&) const = default;
};

struct FileFailure {
    enum Which : uint8_t {
        None = 0,
        Input = 1,         // the file being read
        Output = 2,        // the file being written: its temporary file, its folder, the rename
        OutputIsInput = 3, // the output's name leads to the input itself
    };

    Which which = None;
    // Nothing when nothing tells more (OutputIsInput, a key that is no digest).
    FileCause cause;
    // POSIX: the uid that owns the link refused as ForeignLink; -1 otherwise.
    int64_t linkOwner = -1;

    explicit operator bool() const { return which != None; }
    bool operator==(const FileFailure&) const = default;
};
