#pragma once

// Asks the kernel whether it starts ELF images of a machine and layout: a
// probe image of that kind (probe_image.h) is started in a child. Only the
// answer of execve counts: ENOEXEC is a refusal; once the start succeeded
// the child is killed, whatever its code would do.

#include <string>

#include "platform/program/program_image.h"

// kCannotTell with the system's message (`reason`) where the question could
// not be asked: no child, no file the system executes.
LoaderAnswer AskKernelForLoader(const ElfLoader& loader, bool littleEndian, std::string* reason);
