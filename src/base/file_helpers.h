// File-system helpers shared by every subsystem. Paths are internal
// (code page 932) strings with "/" separators. Failures are reported through
// the result only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

// A file time: Unix seconds (UTC). Linux has no settable creation time.
using FileTime = int64_t;

bool FileExists(std::string_view path);
bool IsDirectory(std::string_view path);
// Creates every missing directory of `path` (runs of "/" collapsed to one
// first), walking the "/" separators from the left; an absolute path starts
// at the root. Stops at the first level that cannot be made. True when the
// whole path is a directory afterwards; an existing directory is untouched.
bool MakeDirectories(std::string_view path);
// The file's length (INT_MAX for anything longer), or -1 if it cannot be
// opened for reading or is a directory.
int GetFileSizeOf(std::string_view path);
// Creates or truncates the file and writes the bytes; false for an empty
// path, null bytes, a length <= 0 or a failed write.
bool WriteWholeFile(std::string_view path, const void* bytes, int length);

// Either pointer may be null. Linux keeps no creation time: reading gives the
// modification time in its place, and setting it is ignored. False when the
// path does not exist or a time cannot be read or set.
bool GetFileTimes(std::string_view path, FileTime* creation, FileTime* lastWrite);
bool SetFileTimes(std::string_view path, const FileTime* creation, const FileTime* lastWrite);

// False for a year before 1980; otherwise clears the lowest bit of the
// seconds and converts the local calendar time to a file time.
bool LocalSystemTimeToFileTime(const platform::CalendarTime& local, FileTime& out);
platform::CalendarTime FileTimeToLocalTime(FileTime time);

// The update check's "is t1 older than t2", on local calendar times:
// year, month, day, hour and minute decide at the first difference; within
// the same minute a one-second difference counts as equal.
bool IsEarlier(const platform::CalendarTime& t1, const platform::CalendarTime& t2);

// base + suffix, or base + "1" + suffix, base + "2" + suffix ... : the first
// name that does not exist.
std::string UniqueName(std::string_view base, std::string_view suffix);
