// Helpers shared by the rule editor dialogs for turning what the user typed
// into list elements that the profile file can hold.
#pragma once

#include <QString>
#include <string>

#include "settings/settings.h"

// A list element of the profile file ends at the line end and its block at
// the first "}", so an element holding "}" would cut the list short when the
// profile is read again and lose every element after it. The rule editors
// therefore drop "}" (and any line break) from what they store.
std::string StorableElement(const QString& text);

// Every element followed by a line break, for a multi-line edit.
QString JoinLines(const StringList& list);
