#pragma once

// The kernel's own file systems: /proc, /sys, mqueue and their kin, which
// store no files (kernel_files_posix.cpp lists them). Their files
// look like regular files, but the kernel makes their bytes as they are
// read: a read may wait for ever (/proc/kmsg waits for the next kernel
// message) or take away what it reads, and no program writes them as a
// configuration file. Inside platform/ only; POSIX builds.

// True when the open file `file` lies on one of them.
bool IsKernelFile(int file);

// True when what `path` names (links followed) lies on one of them: asked
// before an open, which on some of them acts already.
bool IsKernelFilePath(const char* path);
