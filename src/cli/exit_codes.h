// zuno-cli's exit statuses; --help lists them for scripts.
#pragma once

inline constexpr int exitOk = 0;
inline constexpr int exitCannotOpen = 1;
inline constexpr int exitWrongPassword =
    2; // or a .kry shorter than 16 bytes, or an age file for a key
inline constexpr int exitIncomplete = 3;
inline constexpr int exitWriteFailed = 4;
inline constexpr int exitDamaged = 5; // an age file malformed or altered
inline constexpr int exitRefused = 6; // .kry cannot hold the file: not text
inline constexpr int exitUsage = 64;
