// SPDX-License-Identifier: GPL-3.0-or-later
// The module has no files and asks its host for nothing. The C library's formatting keeps a
// standard error stream for messages it never prints here; these stand in for that stream's
// system calls, so that linking it brings in no import of the system interface.

#include <cstddef>
#include <cstdio>

extern "C" {

std::size_t __stdio_write(FILE*, const unsigned char*, std::size_t length) { return length; }
long long __stdio_seek(FILE*, long long, int) { return -1; }
int __stdio_close(FILE*) { return 0; }

}  // extern "C"
