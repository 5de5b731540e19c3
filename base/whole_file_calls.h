// SPDX-License-Identifier: MIT
// The system calls under whole_file.h, one set for each system; only its implementation includes this.
#pragma once

#include <cstddef>
#include <string>

namespace zuvo::calls {

// As read(2) and write(2): the count done, or -1 with errno telling why.
long readSome(int fd, char* bytes, std::size_t size);
long writeSome(int fd, const char* bytes, std::size_t size);
bool close(int fd);
// The permission bits of the file at path, as far as the system keeps them; fallback when there is none.
unsigned modeOf(const std::string& path, unsigned fallback);

}  // namespace zuvo::calls
