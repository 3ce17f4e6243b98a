// SPDX-License-Identifier: MIT
#pragma once

// What a card file carries besides its bytes, on POSIX: the mode a new file gets, the
// previous card file's extended attributes (its access-control list among them), and the
// directory's default access-control list.

#include <sys/types.h>

#include <string>

namespace vyx::platform {

// The mode an ordinary new file gets: 0666 less the process's umask.
mode_t newFileMode();

// Copies every extended attribute of the file at `from` (not followed if a link) onto the
// open file `fd`: user attributes, the access-control list ("system.posix_acl_access") and
// whatever else the system lets this user set. One the file system or the system refuses is
// left out; the card file is written all the same.
void copyExtendedAttributes(const std::string& from, int fd);

// Gives the open file `fd`, created with mode 0600 in `directory`, the access-control list it
// would have inherited from the directory's default list had it been created with mode 0666,
// as any new file is; false, having done nothing, when the directory has no default list.
bool inheritDefaultAccessControlList(const std::string& directory, int fd);

// Whether the directory takes new names but lets none go (chattr +a): a file renamed over
// another, or a temporary name removed, is refused there.
bool appendOnlyDirectory(const std::string& directory);

}  // namespace vyx::platform
