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
// Creates every missing directory of `path` ("//" collapsed to "/" first);
// true when the whole path is a directory afterwards.
bool MakeDirectories(std::string_view path);
int GetFileSizeOf(std::string_view path);  // -1 if it cannot be opened for reading
bool WriteWholeFile(std::string_view path, const void* bytes, int length);

// Either pointer may be null. Linux keeps no creation time: reading gives the
// modification time in its place, and setting it is ignored.
bool GetFileTimes(std::string_view path, FileTime* creation, FileTime* lastWrite);
bool SetFileTimes(std::string_view path, const FileTime* creation, const FileTime* lastWrite);

// False for a year before 1980; otherwise clears the lowest bit of the
// seconds and converts the local calendar time to a file time.
bool LocalSystemTimeToFileTime(const platform::CalendarTime& local, FileTime& out);
platform::CalendarTime FileTimeToLocalTime(FileTime time);

// The update check's "is t1 older than t2", on local calendar times; a
// one-second difference counts as equal.
bool IsEarlier(const platform::CalendarTime& t1, const platform::CalendarTime& t2);

// base + suffix, or base + "1" + suffix, base + "2" + suffix ... : the first
// name that does not exist.
std::string UniqueName(std::string_view base, std::string_view suffix);
