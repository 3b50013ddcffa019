#pragma once

// The smallest program the kernel's ELF loaders take: a static image of one
// machine and layout that only ends with status 0. Started in a child, it
// asks the kernel whether it runs programs of that kind at all, without
// starting the program being judged. Built here as bytes, for any machine;
// only a machine without exit code below makes an image whose code is
// empty, which is fine for the question (the child is ended as soon as the
// start is known to have succeeded).

#include <string>

#include "platform/program/program_image.h"

// An ELF header, one PT_LOAD entry mapping the whole file read-and-execute
// at 0x400000, and the exit code, in the byte order given (the kernel reads
// every field in its own).
std::string ProbeImage(const ElfLoader& loader, bool littleEndian);
