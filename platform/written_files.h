#pragma once
// What the program itself last wrote into the files it saved, so that Save
// never replaces unasked what somebody else put into a file: a file it may
// replace at once does not exist, is empty (every document the program saves
// is), or is still as the program left it.
namespace platform {

// Notes that path now holds what the program wrote there.
void note_written(const char* path);

// True when path holds nothing that replacing it would lose unasked: it does
// not exist or is no regular file (the saving then fails as it would
// anyway), is empty, or is still as note_written found it.
bool replaceable_unasked(const char* path);

}  // namespace platform
