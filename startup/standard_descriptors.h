#pragma once
// The three standard descriptors of a program that was started without some of
// them (`prog >&-`, a daemon's closed stdin). The first file the program opens
// would otherwise get descriptor 0, 1 or 2, and every line meant for standard
// output or standard error would land inside it.

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (read-only
// for 0, write-only for 1 and 2); open ones are left as they are. Called first
// thing in main(), before anything else is opened.
void open_closed_standard_descriptors();
